// The characters of the synthetic disc's first minutes: the heroine's model,
// motions, accessories and sound bank, and the first room's ghost; and the
// screens play opens over them: the story menu's layouts, the area music
// stream and the sky movie.
#pragma once

#include "support/model_writer.h"
#include "tools/gamedata/data_set.h"

#include <array>
#include <functional>

#include <cstdint>

namespace SynthDisc {

// The heroine (character 0) in her first costume.
constexpr uint32_t kPlayerModel = 6539;      // body of costume 0
constexpr uint32_t kPlayerShapes = 6526;     // the shape pack her body entries share
constexpr uint32_t kPlayerMotions[] = {6809, 6808};  // motion types 0 and 1
constexpr uint32_t kPlayerBank = 6815;       // + 1: her sound bank's body and header
constexpr uint32_t kAccessories = 3797;      // + 0..2: the held accessory models
constexpr int kAccessoryCount = 3;
// Her skeleton: the character joints name coordinates 0 to 25.
constexpr int kPlayerBones = 27;

// The first room's ghost: a story ghost (kind 0, record 0) whose model and
// motions are files of the disc. Its data record is static data of the game,
// not a disc file: a program that shows it installs the record itself.
constexpr uint32_t kGhostModel = 3300;
constexpr uint32_t kGhostMotions = 3301;
constexpr int kGhostKind = 0;
constexpr int kGhostId = 0;
constexpr int kGhostModelNo = 1;  // the character kind of its model
constexpr int kGhostType = 0;     // its row of the ghosts' action scripts
constexpr int kGhostBones = 27;

// The story menu: its backdrop (4549 in the waking world) with the
// backdrop's two pictures, the top page (+ language), the menu window and
// the menu's music (body; + 1 its header).
constexpr uint32_t kStoryMenuBackdrops[] = {4548, 4549};
constexpr uint32_t kStoryMenuPictures[] = {4546, 4547};
constexpr uint32_t kStoryMenuMusic = 4011;
constexpr uint32_t kStoryMenuTop = 4550;
constexpr uint32_t kMenuWindow = 4840;
// The area music of the first room (body; + 1 its header).
constexpr uint32_t kFirstAreaMusic = 3901;
// The movie behind the title's menus, the sky and the story backdrops.
constexpr uint32_t kSkyMovie = 2634;

// A motion file over the tests' star skeleton of `bones` bones, every bone
// held at the standing figure's chest: `count` motions holding their pose;
// those `walks` names walk, their root moving forward.
TestData::Bytes FigureMotions(int bones, int count, const std::function<bool(int)>& walks);

// A standing figure of boxes (legs, body, arms, head) about as tall as the
// characters' bounds, feet on the model's origin and, as drawn, up along the
// world's -Y, hung on the model's own placement so that it stands wherever
// the character stands and faces where she faces (+Z), in one colour.
TestData::BoxBody StandingFigure(const std::array<float, 3>& colour);

void AddPlayer(TestData::DataSet& set);
void AddGhost(TestData::DataSet& set);
void AddStoryMenu(TestData::DataSet& set);
void AddMusicAndMovie(TestData::DataSet& set);

}  // namespace SynthDisc
