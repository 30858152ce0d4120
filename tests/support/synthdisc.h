// The synthetic disc generator built with the tests, and what a run of the
// program on its disc goes through.
#pragma once

#include "support/program_stages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace TestSynthDisc {

// Writes the disc's MURA3.FHD and IMG_BD.BIN into `folder` and, when `iso`
// is not empty, its ISO 9660 image. True on success.
bool Generate(const std::filesystem::path& folder, const std::filesystem::path& iso = {});

// A disc of this test process: written on first use into `name`/disc-<pid>
// under the working folder and removed when the process ends; empty when it
// could not be written. The child processes it starts are handed its folder.
const std::filesystem::path& ProcessDisc(const char* name);

// Makes `work` afresh for a run of the program as a player starts it: the
// disc in "disc", a settings file asking for a 640x448 window and an empty
// "shots" folder. False when the disc could not be written.
bool PrepareRun(const std::filesystem::path& work);

// The boot from the game entry to the title request, by the phase changes
// the log shows.
const std::vector<TestProgram::Stage>& BootStages();

// Scripted presses (VANTOR_AUTOPAD) through the boot's two choices: a
// decide at read first / 2 takes the language choice's first language; then
// the automatic load's question when the card holds no system data: decide
// opens the question, left picks "go on without loading", decide takes it.
// Alternating them from `first` works whenever the question opens; with
// `count` 3 nothing is pressed after the answer, so the logos play out.
std::string AnswerPresses(int first, int count, int every);

}  // namespace TestSynthDisc
