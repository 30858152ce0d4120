// The game-files screen: when no game data is found at start, the game
// thread shows this document on the menu host instead of starting the game.
// It explains what is missing and lets the player pick a disc image or an
// IMG_BD.BIN with the system's file dialog; a pick that passes the data
// check is adopted (and written to the settings file), the screen fades out
// and the game starts.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

extern "C" {

// One frame of the screen (game thread), paced to 60 a second: 1 while it is
// still asking, 0 once the game may start (data present, a pick accepted, or
// the screen unavailable).
int Vantor_RmlGameFilesTick(void);
// 1 while the screen has not finished.
int Vantor_RmlGameFilesAsking(void);

}  // extern "C"

namespace VantorRmlGameFilesTest {

// Back to the first tick's state (closing a document still open).
void Reset();
// Replaces showing the system dialog (run on the main thread) with `open`;
// null restores the dialog.
void SetDialogOpener(void (*open)());
// The dialog's answer exactly as the system dialog hands it over: null for a
// failure (the error in SDL_GetError), an empty list for a cancel.
void DialogResult(const char* const* files);
// Replaces the nanosecond clock and the sleep that paces the ticks.
void SetClock(uint64_t (*now_ns)(), void (*sleep_ns)(uint64_t));
// Loads this markup instead of the document file; null restores the file.
void SetDocumentText(const char* rml);

}  // namespace VantorRmlGameFilesTest
