// A temporary folder for the files a benchmark writes (a synthetic disc, a
// user folder), removed with everything in it when the object goes: never
// the working directory, which may be the checkout.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace BenchData {

class Folder {
public:
    explicit Folder(const char* name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string("vantor-") + name + "-XXXXXX")).string();
        if (const char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~Folder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace BenchData
