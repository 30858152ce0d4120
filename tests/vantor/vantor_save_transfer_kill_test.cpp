// A process killed at any file operation of a transfer leaves the destination
// with exactly the old saves or the new ones, no cut output, the source as it
// was, and nothing in the way of the next transfer.
#include "vantor/vantor_save_transfer.h"

#include "support/gamedata.h"
#include "support/save_dir.h"
#include "vantor/vantor_save_region.h"
#include "vantor/vantor_save_transfer_internal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace VantorSaveTransferKillCases {

namespace fs = std::filesystem;
using namespace VantorSave;
using VantorSave::Bytes;
using VantorSave::FileMap;
using VantorSave::Folder;
using VantorSave::Storage;
using TestData::TempDir;
using TestSaveDir::Directory;
using TestSaveDir::Open;
using TestSaveDir::ReadBytes;
using TestSaveDir::WriteBytes;

// A temporary folder in memory where the system has one: a kill test runs a
// transfer for every operation, and syncs to a disk would make that slow.
struct ScratchDir {
    fs::path dir;
    ScratchDir() {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array,
        // and dir is set after the call has succeeded.
        char memory[] = "/dev/shm/vantor-kill-XXXXXX";
        if (fs::is_directory("/dev/shm") && mkdtemp(memory)) dir = memory;
    }
    ~ScratchDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path path() const { return dir.empty() ? fallback.path() : dir; }
    TempDir fallback;
};

// Both counters are set in the child after the fork, so the parent's own transfers are neither
// counted nor killed.
int g_kill_at = 0;
int g_seen = 0;
int KillAt(const char*, const fs::path&) {
    // The count is raised first, so operation numbers start at 1. SIGKILL cannot be caught, which
    // means no cleanup code runs, unlike a failure returned as an errno.
    if (++g_seen == g_kill_at) raise(SIGKILL);
    return 0;
}

// Runs the transfer in a child killed at its n-th file operation; true when
// the child was killed, false when it finished first.
bool KilledAt(int n, const std::function<bool()>& transfer) {
    // Pending output would be copied into the child with its buffers and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        g_kill_at = n;
        g_seen = 0;
        SetFileSeam(KillAt);
        // _exit keeps the child from returning into the test, where ScratchDir's destructor would
        // delete the folder that the parent is about to examine.
        _exit(transfer() ? 0 : 2);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return true;
    }
    // A child that ends by itself must also have succeeded. Otherwise a failing transfer would
    // look like the end of the loop.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "transfer failed at n = " << n;
    return false;
}

TEST(SaveTransferKill, ImportIntoExistingPcFolder) {
    const FileMap card_files = Directory(kUsa, {0, 2});
    Bytes image;
    std::string error;
    ASSERT_TRUE(WriteSaveArchive(RegionFolder(kUsa), card_files, SaveArchiveFormat::Psu, image, error)) << error;
    const FileMap old_files = Directory(kEurope, {1}, true, 3);
    const std::vector<SlotMapping> mappings = {{2, 1}, {0, 3}};
    int n = 1;
    // Each turn kills one operation later, in fresh folders, until n exceeds the number of
    // operations and the child finishes.
    for (;; ++n) {
        ScratchDir dir;
        const fs::path card = dir.path() / "us.psu";
        const fs::path pc = dir.path() / "mc0-0" / "BESLES-71942MURA-BD";
        WriteBytes(card, image);
        TestSaveDir::WriteFolder(pc, old_files);
        WriteBytes(pc / "notes.txt", Bytes{1});
        const Storage source = Open(card, StorageKind::ExistingFile, false);
        const Storage target = Open(pc, StorageKind::Directory, true);
        Folder batch;
        // The expected new content is worked out before the kill, so the folder afterwards can be
        // compared with two known states and a mixture of them fails.
        ASSERT_TRUE(BuildBatch(source.folder, &target.folder, mappings, false, batch, error, {})) << error;
        const bool killed = KilledAt(n, [&] {
            std::string e;
            return TransferBatch(source, target, mappings, false, {}, e, false, SaveArchiveFormat{}, {});
        });
        const FileMap now = Open(pc, StorageKind::Directory, true).folder.files;
        EXPECT_TRUE(now == old_files || now == batch.files) << "n = " << n;
        EXPECT_EQ(ReadBytes(pc / "notes.txt"), Bytes{1}) << "n = " << n;
        EXPECT_EQ(ReadBytes(card), image) << "n = " << n;
        if (!killed) {
            EXPECT_EQ(now, batch.files);
            break;
        }
        // The folder has to be opened again: after a kill late in the transfer it already holds
        // the new files, and the earlier target would be refused as changed.
        const Storage again = Open(pc, StorageKind::Directory, true);
        EXPECT_TRUE(TransferBatch(source, again, mappings, false, {}, error, false, SaveArchiveFormat{}, {}))
            << "n = " << n << ": " << error;
        EXPECT_EQ(Open(pc, StorageKind::Directory, true).folder.files, batch.files) << "n = " << n;
    }
    // Without calls to the seam the first child would finish and the loop would end with nothing
    // tested. This demands at least 20 killed runs.
    EXPECT_GT(n, 20);
}

TEST(SaveTransferKill, ExportToNewCard) {
    // Built as a console directory, which brings its own icons, although it is opened below as the
    // PC side.
    const FileMap pc_files = Directory(kEurope, {0, 1}, false, 4);
    RegionOptions options;
    options.region = kUsa;
    int n = 1;
    for (;; ++n) {
        ScratchDir dir;
        const fs::path pc = dir.path() / "pc";
        TestSaveDir::WriteFolder(pc, pc_files);
        const fs::path out = dir.path() / "cards" / "new.ps2";
        const Storage source = Open(pc, StorageKind::Directory, true);
        Storage fresh;
        fresh.kind = StorageKind::NewFile;
        const bool killed = KilledAt(n, [&] {
            std::string e;
            return TransferBatch(source, fresh, {{1, 2}}, true, out, e, false, SaveArchiveFormat{}, options);
        });
        EXPECT_EQ(TestSaveDir::ReadFolder(pc), pc_files) << "n = " << n;
        std::error_code ec;
        // The output may be absent after a kill, but if its name exists it must open as a complete
        // card with the exported slot.
        if (fs::exists(out, ec)) {
            const Storage card = Open(out, StorageKind::ExistingFile, false);
            EXPECT_TRUE(card.found && card.folder.slots[2].used) << "n = " << n;
        }
        if (!killed) {
            EXPECT_TRUE(fs::exists(out));
            break;
        }
        std::string error;
        // The retry uses another name because a late kill can leave a finished new.ps2, and an
        // existing output is not overwritten.
        const fs::path next = dir.path() / "cards" / "next.ps2";
        EXPECT_TRUE(TransferBatch(source, fresh, {{1, 2}}, true, next, error, false, SaveArchiveFormat{}, options))
            << "n = " << n << ": " << error;
    }
    EXPECT_GT(n, 5);
}

}  // namespace VantorSaveTransferKillCases
