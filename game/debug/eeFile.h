// Files through the console's host-file interface (sceOpen and its family),
// and the splitting of console paths into drive, directory, title and
// extension. Errors are kept as text in the object; nothing throws.
#pragma once

#include <cstdarg>
#include <string>

// Paths hold at most 259 characters; each part of a split path, a name or
// a file specification at most 255.
constexpr int EE_FILE_PATH_MAX = 260;
constexpr int EE_FILE_PART_MAX = 256;

// Open flags of CFile::Open: the low two bits choose the access.
constexpr int EE_FILE_READ = 0;
constexpr int EE_FILE_WRITE = 1;
constexpr int EE_FILE_CREATE = 0x1000;

// Splits a path into drive ("host0:"), directory (its last separator
// written as "/"), title and extension (from the last "." of the path).
// Each output may be null; each given one is a buffer of EE_FILE_PART_MAX
// bytes and is left terminated. A null path, a path of EE_FILE_PATH_MAX or
// more characters or a part that would not fit leaves every output empty
// and gives false.
bool FileSplitPath(const char* path, char* drive, char* dir, char* title, char* ext);

// Formats an error text of at most 255 characters into `out`.
void FileFormatError(std::string& out, const char* format, va_list args);

// A path and its parts.
class CFileName {
public:
    explicit CFileName(const char* path);
    virtual ~CFileName() = default;

    // Fills the parts; false (all empty) for a path FileSplitPath refuses.
    bool Split();

    std::string m_path;
    std::string m_drive;
    std::string m_dir;
    std::string m_title;
    std::string m_ext;
    std::string m_drive_dir;
    std::string m_title_ext;
};

class CFile {
public:
    CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();
    // Title and extension of the open file's path, its title, the path.
    virtual std::string GetFileName() const;
    virtual std::string GetFileTitle() const;
    virtual std::string GetFilePath() const;

    // Opens for reading (EE_FILE_READ) or writing (EE_FILE_WRITE), adding
    // EE_FILE_CREATE to create the file. Other access values and paths of
    // EE_FILE_PATH_MAX or more characters are refused. False with the
    // error text on failure.
    bool Open(const char* path, int flags);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Bytes read, or the negative error with its text recorded.
    int Read(void* buffer, int count);
    // True when at least one byte was written.
    bool Write(const void* buffer, int count);
    // Origin 0 the start, 1 the current position, 2 the end; the new
    // position or a negative error.
    int Seek(int offset, int origin);
    int SeekToBegin() { return Seek(0, 0); }
    int SeekToEnd() { return Seek(0, 2); }
    // The length, keeping the position.
    int GetLength();
    // Keeps the text (at most 255 characters) as the error; false.
    bool OnError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const std::string& Error() const { return m_error; }

protected:
    std::string m_error;
    int m_fd = -1;
    char m_path[EE_FILE_PATH_MAX] = {};
};

// Line access is not offered: writes nothing and reads nothing.
class CStdioFile : public CFile {
public:
    virtual void WriteString(const char* text);
    virtual char* ReadString(char* buffer, int size);
};
