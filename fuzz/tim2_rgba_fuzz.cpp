// Feeds arbitrary bytes to the save slot pictures: the TIM2 decoder, whose
// headers, sizes and colour tables must all be checked against the input's
// length, and the room table walk over the same bytes as an ECB file. A
// decoded picture is width x height x 4 bytes within the size limits.
//
// The target compiles vantor/vantor_ui_save_picture.cpp alone. Seeds:
// fuzz/corpus/tim2_rgba_fuzz/. Run with -max_len=8192.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vantor/vantor_ui_save_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    int width = -1, height = -1;
    std::vector<uint8_t> pixels;
    if (VantorUiSavePreview::Decode(bytes, width, height, pixels)) {
        if (width < 1 || width > 1024 || height < 1 || height > 1024) std::abort();
        if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) std::abort();
        for (size_t i = 3; i < pixels.size(); i += 4) {
            if (pixels[i] != 255) std::abort();
        }
    } else if (width != -1 || height != -1 || !pixels.empty()) {
        std::abort();
    }
    // The room and chapter a slot asks for come from the input's first bytes.
    const int32_t room = size > 16 ? data[16] : 0;
    const uint32_t chapter = size > 17 ? static_cast<uint32_t>(static_cast<int8_t>(data[17])) : 0;
    const int index = VantorUiSavePreview::RoomPicture(bytes, room, chapter);
    if (index < -1 || index > 32767) std::abort();
    return 0;
}
