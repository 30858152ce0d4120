/*
 * Splits console paths into parts and wraps one host file descriptor in an object. The path is
 * measured and cut into fixed buffers, which CFileName turns into strings, and CFile takes its
 * file name and title from those. Open, Read and Write record a failure as text through OnError,
 * while Seek and GetLength just hand back the negative result. Open has to succeed before reading,
 * writing or seeking, and the destructor closes a file that is still open.
 */
#include "game/debug/eeFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ps2/sifdev.h"

namespace {

// Copies [begin, end) of text into out (when given); false when it would
// not fit a part buffer.
bool SplitPutPart(char* out, const char* begin, size_t length, const char* tail) {
    const size_t tail_length = tail ? std::strlen(tail) : 0;
    // One byte is kept for the terminator: 255 characters with the tail pass, 256 do not.
    if (length + tail_length >= static_cast<size_t>(EE_FILE_PART_MAX)) return false;
    // The length is tested before this, so an overlong part fails the split even when the caller
    // did not ask for that part.
    if (!out) return true;
    std::memcpy(out, begin, length);
    if (tail_length) std::memcpy(out + length, tail, tail_length);
    out[length + tail_length] = '\0';
    return true;
}

void SplitEmptyAll(char* drive, char* dir, char* title, char* ext) {
    for (char* out : {drive, dir, title, ext}) {
        if (out) out[0] = '\0';
    }
}

}  // namespace

// For "host0:data\a.bin" the drive is "host0:", the directory "data/", the title "a" and the
// extension ".bin".
bool FileSplitPath(const char* path, char* drive, char* dir, char* title, char* ext) {
    // Clearing first means that the early returns, and parts the path lacks, leave empty strings.
    SplitEmptyAll(drive, dir, title, ext);
    if (!path) return false;
    const size_t length = std::strlen(path);
    if (length >= static_cast<size_t>(EE_FILE_PATH_MAX)) return false;
    const char* colon = std::strrchr(path, ':');
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    // Both separators are accepted, and whichever comes last in the path ends the directory.
    const char* sep = slash > backslash ? slash : backslash;
    const char* dot = std::strrchr(path, '.');
    const char* end = path + length;

    bool fits = true;
    if (colon) fits = fits && SplitPutPart(drive, path, colon + 1 - path, nullptr);
    const char* dir_begin = colon ? colon + 1 : path;
    if (sep && sep > dir_begin) fits = fits && SplitPutPart(dir, dir_begin, sep - dir_begin, "/");
    const char* title_begin = sep ? sep + 1 : path;
    if (!dot) {
        fits = fits && SplitPutPart(title, title_begin, end - title_begin, nullptr);
    } else if (dot > title_begin) {
        fits = fits && SplitPutPart(title, title_begin, dot - title_begin, nullptr);
    }
    if (dot) fits = fits && SplitPutPart(ext, dot, end - dot, nullptr);
    // Parts copied before the one that failed are wiped again, so a caller does not see half a
    // split.
    if (!fits) SplitEmptyAll(drive, dir, title, ext);
    return fits;
}

CFileName::CFileName(const char* path) : m_path(path ? path : "") {}

bool CFileName::Split() {
    char drive[EE_FILE_PART_MAX], dir[EE_FILE_PART_MAX], title[EE_FILE_PART_MAX], ext[EE_FILE_PART_MAX];
    const bool ok = FileSplitPath(m_path.c_str(), drive, dir, title, ext);
    // The buffers are terminated even when the split fails, so these copies are valid and then
    // simply empty.
    m_drive = drive;
    m_dir = dir;
    m_title = title;
    m_ext = ext;
    m_drive_dir = m_drive + m_dir;
    m_title_ext = m_title + m_ext;
    return ok;
}

CFile::CFile() = default;

CFile::~CFile() { Close(); }

std::string CFile::GetFileName() const {
    CFileName name(m_path);
    name.Split();
    return name.m_title_ext;
}

std::string CFile::GetFileTitle() const {
    CFileName name(m_path);
    name.Split();
    return name.m_title;
}

std::string CFile::GetFilePath() const { return m_path; }

bool CFile::Open(const char* path, int flags) {
    // The refusals come before Close, so a bad path or access value leaves a file that is already
    // open untouched.
    if (!path) return OnError("no path to open");
    if (std::strlen(path) >= static_cast<size_t>(EE_FILE_PATH_MAX)) {
        return OnError("path too long (%zu characters, at most %d)", std::strlen(path), EE_FILE_PATH_MAX - 1);
    }
    int console = 0;
    // Access values 2 and 3 reach the default case and are refused.
    switch (flags & 3) {
        case EE_FILE_READ: console = SCE_RDONLY; break;
        case EE_FILE_WRITE: console = SCE_WRONLY; break;
        default: return OnError("unsupported access %d for %s", flags & 3, path);
    }
    if (flags & EE_FILE_CREATE) console |= SCE_CREAT;
    Close();
    // The previous file is closed by now, so a failure here leaves the object closed with its old
    // path still stored.
    const int fd = sceOpen(path, console);
    // A negative result is taken as a negated error number: -2 is looked up as error 2.
    if (fd < 0) return OnError("%s", std::strerror(-fd));
    m_fd = fd;
    std::snprintf(m_path, sizeof m_path, "%s", path);
    return true;
}

// Resetting the descriptor makes a second call harmless, which the destructor relies on. The path
// is kept, so the name getters still answer afterwards.
void CFile::Close() {
    if (m_fd < 0) return;
    sceClose(m_fd);
    m_fd = -1;
}

int CFile::Read(void* buffer, int count) {
    const int n = sceRead(m_fd, buffer, count);
    if (n < 0) OnError("%s", std::strerror(-n));
    return n;
}

bool CFile::Write(const void* buffer, int count) {
    const int n = sceWrite(m_fd, buffer, count);
    if (n < 0) return OnError("%s", std::strerror(-n));
    // A short write still counts as success, and writing zero bytes gives false without touching
    // the error text.
    return n > 0;
}

int CFile::Seek(int offset, int origin) { return sceLseek(m_fd, offset, origin); }

// Moves to the end to learn the length, then back to the saved position. When the position can't
// be read, nothing is moved and the error is returned.
int CFile::GetLength() {
    const int position = Seek(0, SCE_SEEK_CUR);
    if (position < 0) return position;
    const int length = Seek(0, SCE_SEEK_END);
    Seek(position, SCE_SEEK_SET);
    return length;
}

// The text is built in a local buffer before `out` is assigned, so an argument may point into the
// old error text. A null format gives an empty text.
void FileFormatError(std::string& out, const char* format, va_list args) {
    char text[256] = "";
    if (format) std::vsnprintf(text, sizeof text, format, args);
    out = text;
}

// The constant false lets callers report and fail in one return statement.
bool CFile::OnError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FileFormatError(m_error, format, args);
    va_end(args);
    return false;
}

void CStdioFile::WriteString(const char* /*text*/) {}

char* CStdioFile::ReadString(char* /*buffer*/, int /*size*/) { return nullptr; }
