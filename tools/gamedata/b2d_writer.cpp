/*
 * Queues commands in call order and turns them into the bytes of a layout file in one pass.
 * Nothing is encoded until Bytes runs, and Bytes changes no member, so it can be called again
 * after more commands are added.
 */
#include "tools/gamedata/b2d_writer.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace TestB2d {

Writer& Writer::Cmd(int32_t op, std::initializer_list<Word> words) {
    return CmdN(op, static_cast<int32_t>(words.size()), words);
}

Writer& Writer::CmdN(int32_t op, int32_t n, std::initializer_list<Word> words) {
    commands_.push_back({op, n, std::vector<Word>(words)});
    return *this;
}

Writer& Writer::Count(int32_t count) {
    count_ = count;
    count_set_ = true;
    return *this;
}

std::vector<uint8_t> Writer::Bytes() const {
    std::vector<uint8_t> out(16);
    auto put = [&](int32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    };
    std::string strings;
    std::map<std::string, int32_t> offsets;
    // Equal strings share one entry. Offsets count from the start of the string table: "ab" then
    // "c" get 0 and 3, the terminating zero included.
    auto string_offset = [&](const std::string& s) {
        auto it = offsets.find(s);
        if (it != offsets.end()) return it->second;
        const int32_t at = static_cast<int32_t>(strings.size());
        strings += s;
        strings += '\0';
        offsets[s] = at;
        return at;
    };
    for (const Command& c : commands_) {
        put(c.op);
        put(c.n);
        // The command occupies max(n, 1) payload words, as the engine steps.
        const size_t words = c.n > 1 ? size_t(c.n) : 1;
        // With n = 0 and no words, one zero word still follows op and n, making 12 bytes.
        for (size_t i = 0; i < words; ++i) {
            if (i >= c.words.size()) put(0);
            else put(c.words[i].is_text ? string_offset(c.words[i].text) : c.words[i].value);
        }
    }
    // Filled in last, because the string table starts where the commands end.
    const int32_t header[4] = {0, 16, static_cast<int32_t>(out.size()),
                               count_set_ ? count_ : static_cast<int32_t>(commands_.size())};
    std::memcpy(out.data(), header, sizeof header);
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

}  // namespace TestB2d
