// Feeds arbitrary bytes to the save layer's slot codec and regional
// conversion as a gameplay slot, as it is and resealed (so that the checks
// past the checksum see it), and as the event script a converted save is
// checked against. No input may make them read or write outside their
// buffers, throw out of an operation, or report success with an output of
// the wrong size.
//
// The target compiles the save layer's codec, its load check, the regional
// tables and the regional conversion. Seeds: fuzz/corpus/save_slot_fuzz/
// (made by fuzz/corpus/make_save_slot_seeds.py). Run with -max_len=70000.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vantor/vantor_save_codec.h"
#include "vantor/vantor_save_region.h"

namespace {

using VantorSave::Bytes;

void Expect(bool ok) {
    if (!ok) std::abort();
}

void AsSlot(const Bytes& slot) {
    std::string error;
    Bytes out;
    VantorSave::Validate(slot, error);
    if (VantorSave::ToNative(slot, out, error)) Expect(out.size() == VantorSave::NativeSize());
    if (VantorSave::ToPs2(slot, out, error)) Expect(out.size() == VantorSave::kConsoleSlotSize);
    for (int region = 0; region < 3; ++region) {
        for (int rate : {25, 30}) {
            if (VantorSave::ExportRegion(slot, region, out, error, rate))
                Expect(out.size() == VantorSave::RegionalSize(region));
            if (VantorSave::ImportRegion(slot, region, out, error, rate))
                Expect(out.size() == VantorSave::NativeSize());
        }
    }
}

// A valid native slot with a running event and a condition watch.
Bytes Native() {
    Bytes slot(VantorSave::NativeSize(), 0);
    VantorSave::PutU32(slot, VantorSave::BlockOffset(34, true), 1);
    VantorSave::PutI32(slot, VantorSave::BlockOffset(7, true) + 32, 5);
    VantorSave::PutU64(slot, VantorSave::BlockOffset(7, true) + 32 + 8, 16);
    VantorSave::PutU16(slot, VantorSave::BlockOffset(8, true) + 2, 9);
    VantorSave::PutU64(slot, VantorSave::BlockOffset(8, true) + 8, 4);
    VantorSave::Seal(slot);
    return slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes input(data, data + size);
    AsSlot(input);
    if (size >= 4) {
        Bytes sealed = input;
        VantorSave::Seal(sealed);
        AsSlot(sealed);
    }
    static const Bytes native = Native();
    Bytes slot = native;
    std::string error;
    // The script is read in place: a copy of exactly its bytes lets the
    // sanitizer see any read past them.
    auto* script = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::copy(data, data + size, script);
    const bool ok = VantorSave::PrepareLoaded(slot, script, size, error);
    std::free(script);
    Expect(ok ? slot.size() == native.size() : slot == native);
    return 0;
}
