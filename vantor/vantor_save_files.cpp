// The file operations of save transfers: exclusive durable writes, directory
// syncs, unique names, and the seam each operation passes first.
#include "vantor/vantor_save_transfer_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace VantorSave {

namespace fs = std::filesystem;

namespace {

std::atomic<FileSeam> g_seam{nullptr};
std::atomic<uint64_t> g_counter{0};

}  // namespace

void SetFileSeam(FileSeam seam) { g_seam.store(seam); }

// Gives 0 to let the operation go ahead, or the error number it should fail with.
int SeamStep(const char* operation, const fs::path& path) {
    const FileSeam seam = g_seam.load();
    return seam ? seam(operation, path) : 0;
}

std::string Unique() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    // The counter keeps two names apart within this process even when the clock gives the same
    // nanosecond twice.
    return std::to_string(ns) + "-" + std::to_string(g_counter.fetch_add(1));
}

namespace {

// Runs a system call behind the seam; -1 with errno set when either refuses.
template <typename Call>
int Step(const char* operation, const fs::path& path, Call call) {
    // A refusal looks like a failed system call, so callers handle both through the same errno
    // tests.
    if (const int refused = SeamStep(operation, path)) {
        errno = refused;
        return -1;
    }
    return call();
}

}  // namespace

int Unlink(const fs::path& path) {
    return Step("unlink", path, [&] { return unlink(path.c_str()); });
}

// With exclusive set, an existing file makes the open fail. Without it, the old entry is unlinked
// first and a missing one is no error.
void Write(const fs::path& path, const Bytes& bytes, bool exclusive) {
    const std::string name = PathUtf8(path.filename());
    // A staged name may hold a copied entry (a link among them): it is removed,
    // never followed.
    if (!exclusive && Unlink(path) != 0 && errno != ENOENT) Fail("Cannot create staged file: " + name);
    const int fd = Step("open", path, [&] {
        return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    });
    if (fd < 0) Fail("Cannot create staged file: " + name);
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t wrote = Step("write", path, [&] {
            // Chunks of at most 1 MiB keep the byte count within the int that Step returns.
            return static_cast<int>(write(fd, bytes.data() + done, std::min<size_t>(bytes.size() - done, 1 << 20)));
        });
        // An interrupted write is tried again from the same position, since done has not moved.
        if (wrote < 0 && errno == EINTR) continue;
        // Zero counts as failure too; otherwise the loop could repeat without progress.
        if (wrote <= 0) ok = false;
        else done += static_cast<size_t>(wrote);
    }
    if (ok && Step("fsync", path, [&] { return fsync(fd); }) != 0) ok = false;
    // The seam is asked separately so that the descriptor is really closed even when the seam
    // refuses.
    const int closed = Step("close", path, [&] { return 0; });
    if (close(fd) != 0 || closed != 0) ok = false;
    if (!ok) {
        // Calls unlink directly, past the seam, so a refusing seam cannot keep the partial file in
        // place.
        unlink(path.c_str());
        Fail("Writing save data failed; original files were retained.");
    }
}

void SyncDirectory(const fs::path& path) {
    const int fd = Step("opendir", path, [&] { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) Fail("Cannot sync save directory.");
    const int synced = Step("fsyncdir", path, [&] { return fsync(fd); });
    // Saved at once because close may change errno.
    const int why = errno;
    close(fd);
    // Some file systems cannot sync a directory and answer with one of these two codes, which is
    // accepted.
    if (synced != 0 && why != EINVAL && why != EOPNOTSUPP) Fail("Cannot sync save directory.");
}

int Rename(const fs::path& from, const fs::path& to, unsigned flags) {
    return Step(flags ? "rename2" : "rename", from, [&] {
        // Plain rename takes no flags, so renameat2 is used only when there are some.
        return flags ? renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) : rename(from.c_str(), to.c_str());
    });
}

int Link(const fs::path& from, const fs::path& to) {
    return Step("link", from, [&] { return link(from.c_str(), to.c_str()); });
}

int MakeDirectory(const fs::path& path) {
    return Step("mkdir", path, [&] { return mkdir(path.c_str(), 0755); });
}

void MakeParents(const fs::path& path) {
    if (const int refused = SeamStep("mkdirs", path)) throw fs::filesystem_error("create_directories", path, std::error_code(refused, std::generic_category()));
    fs::create_directories(path);
}

bool RemoveAll(const fs::path& path) {
    // Reports a refusal as false, while MakeParents and CopyTree throw. A path that does not exist
    // counts as removed.
    if (SeamStep("remove", path) != 0) return false;
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

void CopyTree(const fs::path& from, const fs::path& to) {
    if (const int refused = SeamStep("copy", from)) {
        throw fs::filesystem_error("copy", from, to, std::error_code(refused, std::generic_category()));
    }
    // Links are copied as links; without copy_symlinks the copy would follow them and duplicate
    // what they point to.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

}  // namespace VantorSave
