// File access supplied by the application: documents, style sheets and font
// faces are read only through it. Handle 0 means failure.
#pragma once

#include "Types.h"

namespace Rml {

class FileInterface {
public:
    virtual ~FileInterface();
    virtual FileHandle Open(const String& path) = 0;
    virtual void Close(FileHandle file) = 0;
    virtual size_t Read(void* buffer, size_t size, FileHandle file) = 0;
    // origin is SEEK_SET, SEEK_CUR or SEEK_END.
    virtual bool Seek(FileHandle file, long offset, int origin) = 0;
    virtual size_t Tell(FileHandle file) = 0;
    virtual size_t Length(FileHandle file);
    virtual bool LoadFile(const String& path, String& out_data);
};

}  // namespace Rml
