// Little-endian fields of save files, read and written at byte offsets of a
// byte vector. Callers check that the field lies inside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VantorSave {

using Bytes = std::vector<uint8_t>;

inline uint64_t GetLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

inline void PutLe(uint8_t* p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint16_t GetU16(const Bytes& b, size_t at) { return static_cast<uint16_t>(GetLe(b.data() + at, 2)); }
inline int16_t GetI16(const Bytes& b, size_t at) { return static_cast<int16_t>(GetU16(b, at)); }
inline uint32_t GetU32(const Bytes& b, size_t at) { return static_cast<uint32_t>(GetLe(b.data() + at, 4)); }
inline int32_t GetI32(const Bytes& b, size_t at) { return static_cast<int32_t>(GetU32(b, at)); }
inline uint64_t GetU64(const Bytes& b, size_t at) { return GetLe(b.data() + at, 8); }

inline void PutU16(Bytes& b, size_t at, uint32_t v) { PutLe(b.data() + at, v, 2); }
inline void PutU32(Bytes& b, size_t at, uint32_t v) { PutLe(b.data() + at, v, 4); }
inline void PutI32(Bytes& b, size_t at, int32_t v) { PutLe(b.data() + at, static_cast<uint32_t>(v), 4); }
inline void PutU64(Bytes& b, size_t at, uint64_t v) { PutLe(b.data() + at, v, 8); }

}  // namespace VantorSave
