// An assembler for synthetic ghost algorithm files: scripts of bytes with
// labels, laid out behind the three u16 offset levels (kind, enemy type,
// action). Install() puts the file at its console address and lists its
// size in a file table, so the interpreter finds it as at run time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/enemy/enemy.h"

namespace TestEne {

class AlgAsm {
public:
    ~AlgAsm();
    // Starts the script of (kind, type, act); action 0 is the blink script.
    AlgAsm& Script(int kind, int type, int act);
    AlgAsm& Label(const std::string& name);
    AlgAsm& U8(int v);
    AlgAsm& U16(int v);
    AlgAsm& U32(uint32_t v);
    AlgAsm& To(const std::string& label);  // the label's file offset as u16
    // Bytes laid out; a level offset can be bent afterwards for bad files.
    std::vector<uint8_t> Build() const;
    // Installs `file` (default: Build()) and lists it as `size` bytes (-1:
    // its own size).
    void Install(const std::vector<uint8_t>& file, int size = -1);
    void Install() { Install(Build()); }
    // The file offset of a label once built.
    int At(const std::string& label) const;

private:
    struct Key {
        int kind, type, act;
        bool operator<(const Key& o) const {
            return kind != o.kind ? kind < o.kind : type != o.type ? type < o.type : act < o.act;
        }
    };
    int HeaderSize() const;
    std::vector<uint8_t> code_;
    std::map<Key, int> scripts_;
    std::map<std::string, int> labels_;
    std::vector<std::pair<int, std::string>> fixups_;
    std::vector<uint8_t> table_;
    bool installed_ = false;
};

// Removes a file installed by an assembler that is gone.
void AlgUninstall();

class Record;
// Puts the ghost of `rec` (kept alive by the caller) with this id into a
// slot as it runs: active, alive, frame step 1, the slot number set.
ENE_WRK& PlaceGhost(int slot, const Record& rec, int id = 0);

}  // namespace TestEne
