/*
 * Reads a directory into a list of entries and sorts them into matching files and subdirectories.
 * Scan stores the directory and cuts the specification text at its bars, then ScanDirectory reads
 * the entries, tests the files with IsMatchSpec and orders the matches by name. The directory and
 * specifications persist between scans, so the Scan without arguments can repeat one, while the
 * result lists are rebuilt. Error text stays until another error replaces it or Clear is called.
 */
#include "game/debug/eeFindFile.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/debug/eeFile.h"

namespace {

std::string SpecUpper(std::string text) {
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 127 can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool SpecIsDots(const std::string& upper) { return upper == "." || upper == ".."; }

}  // namespace

bool IsDirentNameLess(const sce_dirent& a, const sce_dirent& b) {
    // The bound stops the comparison at the end of the name field should a name lack its
    // terminator.
    return std::strncmp(a.d_name, b.d_name, sizeof a.d_name) < 0;
}

void CFindFile::SetDirectory(const char* path) { m_directory = path ? path : ""; }

bool CFindFile::SetFileSpec(const char* spec) { return AnalyzeSpec(spec); }

bool CFindFile::AnalyzeSpec(const char* spec) {
    if (!spec) return false;
    m_specs.clear();
    const char* p = spec;
    // strspn below skips a whole run of bars, so the second test matters just at the start: a text
    // beginning with "|" gives an empty list and still succeeds.
    while (*p && *p != '|') {
        const size_t length = std::strcspn(p, "|");
        if (length >= static_cast<size_t>(EE_FILE_PART_MAX)) {
            // Specifications gathered before the overlong one are dropped too, so no partial list
            // stays behind.
            m_specs.clear();
            return OnError("file specification too long (%zu characters, at most %d)", length,
                           EE_FILE_PART_MAX - 1);
        }
        m_specs.emplace_back(p, length);
        p += length;
        p += std::strspn(p, "|");
    }
    return true;
}

bool CFindFile::Scan(const char* dir, const char* spec) {
    SetDirectory(dir);
    // A null specification keeps the earlier list and the scan goes on; a text that was refused
    // stops it, with the new directory already stored.
    if (!SetFileSpec(spec) && spec) return false;
    return ScanDirectory();
}

bool CFindFile::Scan() { return ScanDirectory(); }

void CFindFile::Clear() {
    m_error.clear();
    m_directory.clear();
    m_specs.clear();
    m_entries.clear();
    m_files.clear();
    m_subdirs.clear();
    m_dirs.clear();
}

// Cuts the specification at its first dot but the name at its last, then tries the accepted forms
// in turn. "." and ".." match nothing, not even "*".
bool CFindFile::IsMatchSpec(const char* name, const char* spec) {
    if (!name || !spec) return false;
    const size_t name_length = std::strlen(name);
    const size_t spec_length = std::strlen(spec);
    // This limit also ensures that the parts of the name fit the buffers given to FileSplitPath,
    // whose result is not looked at.
    if (name_length >= static_cast<size_t>(EE_FILE_PART_MAX) || spec_length >= static_cast<size_t>(EE_FILE_PART_MAX)) {
        return false;
    }
    const std::string upper_name = SpecUpper(name);
    if (SpecIsDots(upper_name)) return false;

    // The specification's title, dots and extension (up to white space).
    const std::string text(spec);
    std::string spec_title, spec_ext;
    // A specification that starts with a dot leaves both parts empty.
    if (text.empty() || text[0] != '.') {
        const size_t dot = text.find('.');
        spec_title = text.substr(0, dot);
        if (dot != std::string::npos) {
            // A run of dots counts as one, so "a..b" has the title "a" and the extension "b".
            // "*.tar.gz" has the extension "tar.gz".
            const size_t ext_begin = text.find_first_not_of('.', dot);
            if (ext_begin != std::string::npos) {
                const size_t ext_end = text.find_first_of(" \t\r\n\v\f", ext_begin);
                spec_ext = text.substr(ext_begin, ext_end == std::string::npos ? std::string::npos : ext_end - ext_begin);
            }
        }
    }

    char title_buffer[EE_FILE_PART_MAX], ext_buffer[EE_FILE_PART_MAX];
    FileSplitPath(name, nullptr, nullptr, title_buffer, ext_buffer);
    const std::string name_title = title_buffer;
    std::string name_ext = ext_buffer;
    // Drops the leading dot, since the specification's extension is held without one. A name such
    // as "a." ends up with an empty extension.
    name_ext.erase(0, name_ext.find_first_not_of('.') == std::string::npos ? name_ext.size()
                                                                           : name_ext.find_first_not_of('.'));

    // "*.*" is accepted outright, so it also takes names without a dot.
    if (SpecUpper(text) == upper_name || text == "*" || text == "*.*") return true;
    const std::string upper_spec_ext = SpecUpper(spec_ext);
    // "data.*" takes "DATA.BIN" and "data" but not "data.tar.gz", whose title is "data.tar".
    if (spec_ext == "*" && SpecUpper(spec_title) == SpecUpper(name_title)) return true;
    if (spec_title == "*") {
        if (upper_spec_ext == SpecUpper(name_ext)) return true;
        // A specification of several extensions ("*.tar.gz") matches the
        // name's whole tail after one of its dots.
        const std::string tail = "." + upper_spec_ext;
        // The strict comparison asks for at least one character before the tail: "x.tar.gz" passes
        // for "*.tar.gz" and ".tar.gz" does not.
        if (!spec_ext.empty() && upper_name.size() > tail.size() &&
            upper_name.compare(upper_name.size() - tail.size(), tail.size(), tail) == 0) {
            return true;
        }
    }
    if (text.find("*." + spec_ext) != std::string::npos && upper_spec_ext == SpecUpper(name_ext)) {
        // For "map*.bin" the text before the star, "map", is looked up in the title with its case
        // kept, after the extension has matched in either case.
        const std::string prefix = text.substr(0, text.find_first_of("(.|*)"));
        if (name_title.find(prefix) != std::string::npos) return true;
    }
    return false;
}

// Just the four bits under the mask decide: a mode of 0x11FF is a directory, 0x21FF is not.
bool CFindFile::IsDirectory(const sce_dirent& entry) { return (entry.d_stat.st_mode & 0xF000) == 0x1000; }

bool CFindFile::OnError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FileFormatError(m_error, format, args);
    va_end(args);
    return false;
}

bool CFindFile::ScanDirectory() {
    // The old results go before anything can fail, so a failed open leaves the lists empty.
    m_entries.clear();
    m_files.clear();
    m_subdirs.clear();
    m_dirs.clear();
    if (m_directory.size() >= static_cast<size_t>(EE_FILE_PATH_MAX)) {
        return OnError("directory path too long (%zu characters, at most %d)", m_directory.size(),
                       EE_FILE_PATH_MAX - 1);
    }
    const int fd = sceDopen(m_directory.c_str());
    if (fd < 0) return OnError("%s:%s", std::strerror(-fd), m_directory.c_str());
    bool ok = true;
    for (;;) {
        sce_dirent entry{};
        const int result = sceDread(fd, &entry);
        if (result == 0) break;
        // A read error ends the loop but not the scan: the entries read so far are still matched
        // and sorted, and the result is false.
        if (result < 0) {
            ok = OnError("%s", std::strerror(-result));
            break;
        }
        // The name is used as a C string from here on, so its last byte is forced to zero.
        entry.d_name[sizeof entry.d_name - 1] = '\0';
        m_entries.push_back(entry);
    }
    sceDclose(fd);
    // A file matching two specifications is listed twice, and with no specifications no file is
    // listed, though directories still are.
    for (const std::string& spec : m_specs) {
        for (const sce_dirent& entry : m_entries) {
            if (!IsDirectory(entry) && IsMatchSpec(entry.d_name, spec.c_str())) m_files.push_back(entry);
        }
    }
    std::stable_sort(m_files.begin(), m_files.end(), IsDirentNameLess);
    for (const sce_dirent& entry : m_entries) {
        if (!IsDirectory(entry)) continue;
        m_dirs.push_back(entry);
        if (!SpecIsDots(SpecUpper(entry.d_name))) m_subdirs.push_back(entry);
    }
    return ok;
}
