// Staged transfers: prove that neither side changed since the review, build
// the batch, and write it: a card or archive to a new file published without
// replacing anything, a save folder staged beside the old one, verified and
// exchanged with it.
#include "vantor/vantor_save_transfer.h"

#include "vantor/vantor_save_region.h"
#include "vantor/vantor_save_transfer_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace VantorSave {

namespace fs = std::filesystem;

namespace {

// Making the path absolute first gives even a bare filename a parent directory to stage in;
// symbolic links are not resolved.
fs::path Normal(const fs::path& path) { return fs::absolute(path).lexically_normal(); }

// Errors that mean the kernel or file system lacks a rename flag, so a fallback is worth trying;
// other errors are real failures.
bool Refused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

Bytes FileContents(const Storage& target, const Folder& batch, bool ecc, SaveArchiveFormat format) {
    Bytes out;
    std::string error;
    const std::string directory = RegionFolder(batch.region);
    const bool done = static_cast<int>(format) == 0
                          ? WriteMemoryCard(target.bytes, batch.files, out, error, ecc, directory)
                          : WriteSaveArchive(directory, batch.files, format, out, error);
    if (!done) Fail(error);
    return out;
}

// Makes `temp` the file `output` without replacing anything there.
void Publish(const fs::path& temp, const fs::path& output) {
    // The kernel checks and renames in one step, so a file that appears after WriteFile's own
    // check is still not replaced.
    if (Rename(temp, output, RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) Fail("Choose a new output filename; existing cards are never overwritten.");
    if (!Refused(errno)) throw fs::filesystem_error("rename", temp, output, std::error_code(errno, std::generic_category()));
    // A hard link also fails with EEXIST on a taken name, which keeps the no-replace rule where
    // the rename flag is unsupported.
    if (Link(temp, output) != 0) {
        if (errno == EEXIST) Fail("Choose a new output filename; existing cards are never overwritten.");
        throw fs::filesystem_error("link", temp, output, std::error_code(errno, std::generic_category()));
    }
    // The result is not checked here; WriteFile looks for a leftover temporary name afterwards.
    Unlink(temp);
}

void WriteFile(const Storage& source, const Storage& target, const Folder& batch, bool exporting,
               const fs::path& output_path, bool ecc, SaveArchiveFormat format) {
    const Bytes contents = FileContents(target, batch, ecc, format);
    std::string error;
    // The contents were built in memory from these storages, so both are compared again before
    // anything reaches the disk. The target's flag can be a plain false because Transfer lets a
    // file be the target only when exporting.
    if (!SameStorage(source, exporting, error) || !SameStorage(target, false, error)) {
        Fail("Save files changed while preparing the card; refresh before exporting.");
    }
    std::error_code ec;
    // Using symlink_status makes a dangling link count as an existing entry too.
    if (output_path.empty() || fs::exists(fs::symlink_status(output_path, ec))) {
        Fail("Choose a new output filename; existing cards are never overwritten.");
    }
    const fs::path output = Normal(output_path);
    const fs::path parent = output.parent_path();
    MakeParents(parent);
    // Staged in the output's own directory because neither rename nor link can cross file systems.
    const fs::path temp = parent / (".vantor-card-" + Unique());
    bool published = false;
    try {
        Write(temp, contents, true);
        // Reads the file back and compares every byte before it gets its final name.
        if (Read(temp, kCardFileLimit) != contents) Fail("Writing save data failed; original files were retained.");
        Publish(temp, output);
        published = true;
        std::error_code gone;
        // After a successful rename the temporary name is gone; after the link fallback it may
        // remain and must be removed.
        if (fs::exists(fs::symlink_status(temp, gone)) && Unlink(temp) != 0) {
            throw fs::filesystem_error("remove", temp, std::error_code(errno, std::generic_category()));
        }
        SyncDirectory(parent);
    } catch (...) {
        // Calls the system directly, past the seam, and ignores errors so that the first failure
        // is the one rethrown. The output is removed only once `published` is set, since before
        // that the name may belong to another file.
        unlink(temp.c_str());
        if (published) unlink(output.c_str());
        throw;
    }
}

// Puts the previous folder back after a failure; throws the restoration's
// sentence when that fails.
struct Swap {
    fs::path destination;
    fs::path staging;
    fs::path rollback;
    bool existed = false;
    bool exchanged = false;  // new folder at destination, old at staging
    bool renamed = false;    // old folder at rollback (two-rename swap)
    bool placed = false;     // new folder at destination

    void Restore() {
        // The old folder sits in staging here, so a failed exchange must throw before RemoveAll
        // below would delete it.
        if (exchanged) {
            if (Rename(staging, destination, RENAME_EXCHANGE) != 0) {
                Fail("Could not roll back the transfer; previous folder remains at " + PathUtf8(staging));
            }
        } else {
            // The new folder has to leave the destination first, or the old one could not be
            // renamed back to it.
            if (placed && Rename(destination, staging, 0) != 0) {
                Fail("Could not roll back the transfer; previous folder remains at " + PathUtf8(rollback));
            }
            if (renamed && Rename(rollback, destination, 0) != 0) {
                Fail("Could not restore the previous folder; it remains at " + PathUtf8(rollback));
            }
        }
        RemoveAll(staging);
    }
};

std::string WriteFolder(const Storage& target, const Folder& batch, bool exporting) {
    const fs::path destination = Normal(target.path);
    std::error_code ec;
    // Rename acts on a link itself, not on the folder it points to, so a linked destination is
    // refused.
    if (fs::is_symlink(fs::symlink_status(destination, ec))) Fail("Destination cannot be a symbolic link.");
    const fs::path parent = destination.parent_path();
    MakeParents(parent);
    Swap swap;
    swap.destination = destination;
    swap.staging = parent / (".vantor-transfer-" + Unique());
    swap.rollback = parent / (".vantor-rollback-" + Unique());
    swap.existed = target.exists;
    if (MakeDirectory(swap.staging) != 0) Fail("Cannot create staging directory.");
    try {
        // Starting from a copy carries over entries the batch does not name; batch files then
        // replace their copies, as Write removes an existing name when `exclusive` is false.
        if (swap.existed) CopyTree(destination, swap.staging);
        for (const auto& [name, bytes] : batch.files) Write(swap.staging / name, bytes, false);
        SyncDirectory(swap.staging);
        SyncDirectory(parent);
        Folder staged;
        std::string error;
        // Inspects what actually landed on disk and requires the same file set and bytes as the
        // batch, while the destination is still untouched.
        if (!Inspect(swap.staging, !exporting, staged, error) || staged.files != batch.files) {
            Fail("Staged save verification failed. " + error);
        }
        // Checked as late as possible, after the slow copying, to keep the time between check and
        // swap short.
        if (!SameStorage(target, !exporting, error)) Fail("Destination changed; refresh before transferring.");
        if (swap.existed) {
            // The exchange swaps both folders in one step, so the destination name never goes
            // missing; the two-rename path below leaves a short gap.
            if (Rename(swap.staging, destination, RENAME_EXCHANGE) == 0) {
                swap.exchanged = true;
            } else {
                if (!Refused(errno)) throw fs::filesystem_error("rename", destination, std::error_code(errno, std::generic_category()));
                if (Rename(destination, swap.rollback, 0) != 0) {
                    throw fs::filesystem_error("rename", destination, swap.rollback, std::error_code(errno, std::generic_category()));
                }
                // Each flag is set right after its rename succeeds, because Restore undoes exactly
                // the steps the flags record.
                swap.renamed = true;
            }
        }
        // Reached for a new destination, or when the old folder has been moved to rollback.
        if (!swap.exchanged) {
            int moved = Rename(swap.staging, destination, RENAME_NOREPLACE);
            // Without the flag, renaming a directory still fails if a non-empty one has appeared
            // at the destination.
            if (moved != 0 && Refused(errno)) moved = Rename(swap.staging, destination, 0);
            if (moved != 0) throw fs::filesystem_error("rename", swap.staging, destination, std::error_code(errno, std::generic_category()));
            swap.placed = true;
        }
        // Still inside the try, so a failed sync also rolls the swap back.
        SyncDirectory(parent);
    } catch (...) {
        swap.Restore();
        throw;
    }
    const fs::path previous = swap.exchanged ? swap.staging : swap.rollback;
    // The new saves are already in place, so a failed cleanup becomes a returned warning, not an
    // exception that would report the transfer as failed.
    if (swap.existed && !RemoveAll(previous)) {
        return "Transfer complete; could not remove temporary folder " + PathUtf8(previous);
    }
    return std::string();
}

std::string Transfer(const Storage& source, const Storage& target, const std::vector<SlotMapping>& mappings,
                     bool exporting, const fs::path& output, bool ecc, SaveArchiveFormat format,
                     const RegionOptions& options) {
    if (source.kind == StorageKind::NewFile || !source.found) {
        Fail("Source contains no supported Nocturne Lens III saves.");
    }
    // The PC side must be a folder, so an import always ends in WriteFolder and only an export can
    // reach WriteFile.
    const Storage& pc = exporting ? source : target;
    if (pc.kind != StorageKind::Directory) Fail("Choose PC saves on the PC side of the transfer.");
    // Canonical paths expose the same folder reached through links or dots, and the weak form
    // accepts a destination that does not exist yet.
    if (source.kind == StorageKind::Directory && target.kind == StorageKind::Directory &&
        fs::weakly_canonical(source.path) == fs::weakly_canonical(target.path)) {
        Fail("Source and destination must be different folders.");
    }
    std::string error;
    // The mappings were chosen against these snapshots, so a change on either side since then
    // stops the transfer before the batch is built.
    if (!SameStorage(source, exporting, error) || !SameStorage(target, !exporting, error)) {
        Fail("Source or destination changed; refresh and review the slots again. " + error);
    }
    Folder batch;
    if (!BuildBatch(source.folder, target.found ? &target.folder : nullptr, mappings, exporting, batch, error,
                    options)) {
        Fail(error);
    }
    if (target.kind != StorageKind::Directory) {
        WriteFile(source, target, batch, exporting, output, ecc, format);
        return std::string();
    }
    return WriteFolder(target, batch, exporting);
}

}  // namespace

bool TransferBatch(const Storage& source, const Storage& target, const std::vector<SlotMapping>& mappings,
                   bool exporting, const fs::path& output, std::string& error, bool ecc, SaveArchiveFormat format,
                   const RegionOptions& options) {
    // Turns every std::exception from the steps below, including TransferError and file-system
    // errors, into false with its text; on success `error` takes Transfer's warning, or is
    // emptied.
    try {
        error = Transfer(source, target, mappings, exporting, output, ecc, format, options);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace VantorSave
