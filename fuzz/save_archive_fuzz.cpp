// Feeds arbitrary bytes to the save archive reader. What it reads is written
// back in every archive format and read again: each write either succeeds
// and reads back as the same directory, or refuses a directory too large for
// that format. No input may make the reader or the writers read or write
// outside their buffers or throw out of an operation.
//
// Each directory read is also inspected, as a console save and as the PC
// save folder, and imported slot for slot into a new PC save folder.
//
// The target compiles the save archive unit with its LZARI coder, the save
// clock, the storage inspection and transfer batches with what they use. Seeds: fuzz/corpus/save_archive_fuzz/ (made by
// fuzz/corpus/make_save_archive_seeds.py). Run with -max_len=65536.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vantor/vantor_save_archive.h"
#include "vantor/vantor_save_transfer.h"

namespace {

void Expect(bool ok) {
    if (!ok) std::abort();
}

// Inspects the directory both ways and builds an import of its usable slots.
void Inspect(const VantorSave::FileMap& files) {
    for (const bool native : {false, true}) {
        VantorSave::Folder folder;
        std::string error;
        if (!VantorSave::InspectFiles(files, native, folder, error)) {
            Expect(!error.empty());
            continue;
        }
        std::vector<VantorSave::SlotMapping> mappings;
        for (int slot = 0; slot < VantorSave::kSaveSlots; ++slot) {
            const VantorSave::SlotInfo& info = folder.slots[static_cast<size_t>(slot)];
            if (info.used && info.problem.empty()) mappings.push_back({slot, VantorSave::kSaveSlots - 1 - slot});
        }
        if (mappings.empty()) mappings.push_back({0, 0});
        VantorSave::Folder out;
        if (VantorSave::BuildBatch(folder, nullptr, mappings, false, out, error, {})) {
            Expect(error.empty() && out.problem.empty());
        } else {
            Expect(!error.empty());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const VantorSave::Bytes bytes(data, data + size);
    std::string name, error;
    VantorSave::FileMap files;
    if (!VantorSave::ReadSaveArchive(bytes, name, files, error)) {
        Expect(!error.empty() && files.empty() && name.empty());
        return 0;
    }
    Expect(error.empty() && !files.empty() && files.size() <= VantorSave::kArchiveMaxFiles);
    Inspect(files);
    for (int format = 1; format <= 4; ++format) {
        VantorSave::Bytes out;
        if (!VantorSave::WriteSaveArchive(name, files, static_cast<VantorSave::SaveArchiveFormat>(format), out,
                                          error)) {
            Expect(error == "Save archive is too large.");
            continue;
        }
        std::string again_name;
        VantorSave::FileMap again;
        Expect(VantorSave::ReadSaveArchive(out, again_name, again, error));
        Expect(again_name == name && again == files);
    }
    return 0;
}
