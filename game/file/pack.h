// Packs loaded whole into memory and indexed in place: PK2 and PK4 (a count
// and a table of entry offsets; PK4 entries may carry a header with a name)
// and ECB record files. The accessors return addresses inside the pack and
// never copy; "none" is a null pointer.
//
// Packs come from game files. Each accessor that takes an index or offset
// has a form with the pack's size in bytes that checks everything it reads
// and everything it hands out against that size (an entry of a PK2 pack or a
// record must begin inside the pack; a PK4 entry's header, name and data must
// lie inside it). The forms without a size check the index against the count
// only. The Check functions test a whole pack once, for a loader that wants
// to refuse a bad file before using the unsized forms.
#pragma once

#include <cstdint>

// PK2: i32 count at 0, entry offsets from 16.
void* Pk2GetData(const void* pack, int i);
void* Pk2GetData(const void* pack, int i, uint32_t size);
int Pk2Check(const void* pack, uint32_t size);  // 1 when every entry lies inside

// PK4: i32 "entries have headers" at 4 (> 0), i32 count at 8, entry offsets
// from 16. Entry header: u32 header size, u32 data size, NUL-terminated name.
int Pk4GetOffset(const void* pack, int i);  // 0 outside the count
uint32_t Pk4GetHeadSize(const void* pack, int i);
uint32_t Pk4GetHeadSize(const void* pack, int i, uint32_t size);
uint32_t Pk4GetSize(const void* pack, int i);
uint32_t Pk4GetSize(const void* pack, int i, uint32_t size);
const char* Pk4GetName(const void* pack, int i);
const char* Pk4GetName(const void* pack, int i, uint32_t size);
void* Pk4GetData(const void* pack, int i);
void* Pk4GetData(const void* pack, int i, uint32_t size);
int Pk4Check(const void* pack, uint32_t size);

// ECB: i32 record count at 8, record size at 12, extension offset at 16
// (0 none), file size at 20, records from 32. Extension item: i16 count at
// byte 2, data from byte 4.
int EcbGetNum(const void* ecb);
int EcbGetNum(const void* ecb, uint32_t size);  // 0 when the header is cut short
int EcbGetSize(const void* ecb);
int EcbGetSize(const void* ecb, uint32_t size);
int EcbGetFileSize(const void* ecb);
int EcbGetFileSize(const void* ecb, uint32_t size);
void* EcbGetData(const void* ecb, int i);
void* EcbGetData(const void* ecb, int i, uint32_t size);  // the whole record inside
void* EcbGetExt(const void* ecb, int offset);
void* EcbGetExt(const void* ecb, int offset, uint32_t size);  // the 4-byte item head inside
void* EcbGetExtData(const void* ecb, int offset);
void* EcbGetExtData(const void* ecb, int offset, uint32_t size);
int EcbGetExtNum(const void* ecb, int offset);
int EcbGetExtNum(const void* ecb, int offset, uint32_t size);
int EcbCheck(const void* ecb, uint32_t size);  // header, every record and the first extension item head inside

// Unaligned little-endian getters for byte streams.
uint32_t Get1Byte(const void* p);
uint32_t Get2Byte(const void* p);
uint32_t Get4Byte(const void* p);
