/*
 * Collects script bytes in code_ together with the positions of scripts, labels and label
 * references, then lays them out behind a header of u16 offsets. Positions stay relative to the
 * code until Build or At adds HeaderSize, because the header grows with the scripts declared.
 * Install copies a file into console memory and registers a matching file table; the destructor or
 * AlgUninstall withdraws both.
 */
#include "support/ene_alg_asm.h"

#include <cstring>
#include <stdexcept>

#include "game/enemy/ene_alg.h"
#include "game/file/filetable.h"
#include "support/ene_record.h"
#include "vantor/vantor_memory.h"

namespace TestEne {

namespace {
void Put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

AlgAsm::~AlgAsm() {
    if (installed_) AlgUninstall();
}

AlgAsm& AlgAsm::Script(int kind, int type, int act) {
    // Declaring the same kind, type and action again moves the script to the new position. The
    // kind must be 0 to 2, as it indexes three-element arrays later.
    scripts_[{kind, type, act}] = static_cast<int>(code_.size());
    return *this;
}

AlgAsm& AlgAsm::Label(const std::string& name) {
    labels_[name] = static_cast<int>(code_.size());
    return *this;
}

AlgAsm& AlgAsm::U8(int v) {
    code_.push_back(static_cast<uint8_t>(v));
    return *this;
}

AlgAsm& AlgAsm::U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }

AlgAsm& AlgAsm::U32(uint32_t v) { return U16(static_cast<int>(v & 0xFFFF)).U16(static_cast<int>(v >> 16)); }

AlgAsm& AlgAsm::To(const std::string& label) {
    // The label may be defined later, so two zero bytes hold the place and Build fills in the
    // offset.
    fixups_.push_back({static_cast<int>(code_.size()), label});
    return U16(0);
}

// Level 1: 3 entries; level 2: per kind, types 0..max; level 3: per used
// (kind, type), actions 0..max.
int AlgAsm::HeaderSize() const {
    // Six bytes hold the three kind offsets. A single script (1, 2, 1) adds three type slots and
    // two action slots: 6 + 6 + 4 = 16 bytes.
    int size = 6;
    int types[3] = {0, 0, 0};
    std::map<std::pair<int, int>, int> acts;
    for (const auto& [k, off] : scripts_) {
        types[k.kind] = std::max(types[k.kind], k.type + 1);
        acts[{k.kind, k.type}] = std::max(acts[{k.kind, k.type}], k.act + 1);
    }
    for (int t : types) size += 2 * t;
    for (const auto& [kt, n] : acts) size += 2 * n;
    return size;
}

std::vector<uint8_t> AlgAsm::Build() const {
    const int base = HeaderSize();
    std::vector<uint8_t> out(base, 0);
    out.insert(out.end(), code_.begin(), code_.end());
    for (const auto& [at, label] : fixups_) Put16(out, base + at, At(label));
    int types[3] = {0, 0, 0};
    std::map<std::pair<int, int>, int> acts;
    for (const auto& [k, off] : scripts_) {
        types[k.kind] = std::max(types[k.kind], k.type + 1);
        acts[{k.kind, k.type}] = std::max(acts[{k.kind, k.type}], k.act + 1);
    }
    // With only script (1, 2, 1) at code position 0, kinds 0 and 1 both point to 6, kind 2 to 16,
    // the type slot at 10 holds 12 and the action slot at 14 holds 16. The layout must agree with
    // HeaderSize, or every code offset would be wrong.
    int next = 6;
    for (int kind = 0; kind < 3; ++kind) {
        Put16(out, 2 * kind, next);
        const int level2 = next;
        next += 2 * types[kind];
        for (int type = 0; type < types[kind]; ++type) {
            auto it = acts.find({kind, type});
            // A type below the highest but without scripts keeps offset 0, as does an unused
            // action slot.
            if (it == acts.end()) continue;
            Put16(out, level2 + 2 * type, next);
            for (int act = 0; act < it->second; ++act) {
                auto s = scripts_.find({kind, type, act});
                if (s != scripts_.end()) Put16(out, next + 2 * act, base + s->second);
            }
            next += 2 * it->second;
        }
    }
    return out;
}

int AlgAsm::At(const std::string& label) const {
    auto it = labels_.find(label);
    if (it == labels_.end()) throw std::runtime_error("no label " + label);
    return HeaderSize() + it->second;
}

void AlgAsm::Install(const std::vector<uint8_t>& file, int size) {
    if (size < 0) size = static_cast<int>(file.size());
    char* mem = Vantor_GetHostPointer(ENE_ALG_ADDR);
    std::memset(mem, 0, ENE_ALG_MAX);
    std::memcpy(mem, file.data(), std::min<size_t>(file.size(), ENE_ALG_MAX));
    // A file table of ENE_ALG_FILE + 1 files, all missing but this one.
    const uint32_t count = ENE_ALG_FILE + 1;
    // 48 header bytes precede one 32-bit word per file; 0xFF fills the words of the missing files.
    table_.assign(48 + 4 * count, 0xFF);
    std::memset(table_.data(), 0, 48);
    const uint32_t words[] = {CDDAT_MAGIC, 0, 0, count, 48, 0, 0, 0, 0, 1, 0, 0};
    std::memcpy(table_.data(), words, sizeof words);
    const uint32_t sz = static_cast<uint32_t>(size);
    std::memcpy(table_.data() + 48 + 4 * ENE_ALG_FILE, &sz, 4);
    // The table is a member so that its bytes last until the destructor clears the registration.
    cddatSetHeader(table_.data(), table_.size());
    installed_ = true;
}

void AlgUninstall() {
    cddatSetHeader(nullptr, 0);
    std::memset(Vantor_GetHostPointer(ENE_ALG_ADDR), 0, ENE_ALG_MAX);
}

ENE_WRK& PlaceGhost(int slot, const Record& rec, int id) {
    ENE_WRK& w = ene_wrk[slot];
    w = ENE_WRK{};
    w.kind = rec.Kind();
    w.id = static_cast<uint16_t>(id);
    // The slot points into the record's own bytes, not a copy.
    w.cmn = rec.Bytes().data();
    (w.kind == 2 ? w.dat2 : w.dat) = w.cmn;
    w.state = 3;
    w.hp = 1;
    w.frame_step = 1.0f;
    w.alg.slot_no = static_cast<uint8_t>(slot);
    return w;
}

}  // namespace TestEne
