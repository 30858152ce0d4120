// What the mission screens share: their text groups, colours and the
// placing of text at a hooked item. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

// The screens' own texts and the missions' texts (six per mission).
constexpr int MISSION_SCR_TEXT = 100;
constexpr int MISSION_SCR_NAMES = 111;
// Every list of these screens: rows 34 pixels apart in these colours.
constexpr int MISSION_SCR_ROW_STEP = 34;
constexpr uint8_t MISSION_SCR_ROW_ON[3] = {241, 214, 155};
constexpr uint8_t MISSION_SCR_ROW_OFF[3] = {42, 44, 58};

// The text position of the hooked item being drawn (its name's alignment
// applied over the layout of `file`); false when the item is no text item.
bool MissionScrHookPos(const B2D_HOOK_ARGS* args, int file, int32_t pos[2], int* align);
// Message `number` of `group` at pos in the current text colour.
void MissionScrPrint(int group, int number, const int32_t pos[2], int alpha, int align);
// Numbers padded to `digits` with leading zeros, in the current colour.
void MissionScrNumber(int value, int digits, const int32_t pos[2], int alpha);
// One second of frames at the video mode in use.
int MissionScrSecond();
