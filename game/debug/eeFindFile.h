// Scans a console directory for files that match wildcard specifications
// ("*.bin|*.dat"). The host's file interface lists no directories, so here
// every scan ends with the directory's open error.
#pragma once

#include <string>
#include <vector>

#include "ps2/sifdev.h"

// Byte order of the entries' names.
bool IsDirentNameLess(const sce_dirent& a, const sce_dirent& b);

class CFindFile {
public:
    virtual ~CFindFile() = default;

    void SetDirectory(const char* path);
    // As AnalyzeSpec.
    bool SetFileSpec(const char* spec);
    // Splits "a|b||c" into its specifications. A null text is refused and
    // keeps the list; a part of EE_FILE_PART_MAX or more characters is
    // refused with an error text and an empty list.
    bool AnalyzeSpec(const char* spec);
    // Sets the directory and the specifications and scans.
    bool Scan(const char* dir, const char* spec);
    // Scans with the current directory and specifications.
    bool Scan();
    // Forgets the error, directory, specifications and results.
    void Clear();

    // Whether a name matches one specification: "*", "*.*", "title.*",
    // "*.ext", "prefix*.ext" or the whole name, letters of either case
    // (except the prefix). Names and specifications of EE_FILE_PART_MAX or
    // more characters never match.
    static bool IsMatchSpec(const char* name, const char* spec);
    static bool IsDirectory(const sce_dirent& entry);
    // Keeps the text (at most 255 characters) as the error; false.
    bool OnError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const std::string& Error() const { return m_error; }
    const std::string& Directory() const { return m_directory; }
    const std::vector<std::string>& Specs() const { return m_specs; }
    // Every entry read; the matching files, sorted; the subdirectories
    // other than "." and ".."; every directory entry.
    const std::vector<sce_dirent>& Entries() const { return m_entries; }
    const std::vector<sce_dirent>& Files() const { return m_files; }
    const std::vector<sce_dirent>& Subdirectories() const { return m_subdirs; }
    const std::vector<sce_dirent>& Directories() const { return m_dirs; }

private:
    bool ScanDirectory();

    std::string m_error;
    std::string m_directory;
    std::vector<std::string> m_specs;
    std::vector<sce_dirent> m_entries;
    std::vector<sce_dirent> m_files;
    std::vector<sce_dirent> m_subdirs;
    std::vector<sce_dirent> m_dirs;
};
