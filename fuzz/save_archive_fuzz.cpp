// Feeds arbitrary bytes to the save archive reader. What it reads is written
// back in every archive format and read again: each write either succeeds
// and reads back as the same directory, or refuses a directory too large for
// that format. No input may make the reader or the writers read or write
// outside their buffers or throw out of an operation.
//
// The target compiles the save archive unit with its LZARI coder and the
// save clock. Seeds: fuzz/corpus/save_archive_fuzz/ (made by
// fuzz/corpus/make_save_archive_seeds.py). Run with -max_len=65536.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vantor/vantor_save_archive.h"

namespace {

void Expect(bool ok) {
    if (!ok) std::abort();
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
