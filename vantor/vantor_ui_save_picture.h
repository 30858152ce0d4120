// The pictures of save slot cards, apart from the GPU: the TIM2 decoder and
// the walk of the 2D map's room table, both over outside bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace VantorUiSavePreview {

// The first picture of a TIM2 file as RGBA8 (alpha 255); false leaves the
// outputs as they were.
bool Decode(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& pixels);

// The picture index of the first record of a room table (an ECB file) for
// the area `room` and the saved chapter; -1 for none, a negative index or a
// table that does not hold its records.
int RoomPicture(const std::vector<uint8_t>& table, int32_t room, uint32_t chapter);

}  // namespace VantorUiSavePreview
