/*
 * Game names become host paths in two steps: NormalizeName trims separators and a trailing '*',
 * then ResolveCardName checks the remaining parts and joins them to the card's folder. Temporary
 * names share one prefix, by which IsHiddenName recognises them.
 */
#include "ps2/libmc_internal.h"

#include "vantor/vantor_path.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace VantorMc {

namespace {

constexpr const char* kTempPrefix = ".vantor-tmp-";

}  // namespace

std::string CardRoot(int port, int slot) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "memcard/mc%d-%d", port, slot);
    char host[1024];
    std::string root = Vantor_PathPrepareUser(rel, host, sizeof host) ? std::string(host) : std::string(rel);
    if (root.empty() || root.back() != '/') root += '/';
    return root;
}

std::string NormalizeName(const char* name) {
    std::string n = name ? name : "";
    size_t lead = n.find_first_not_of("/\\");
    n = lead == std::string::npos ? std::string() : n.substr(lead);
    if (!n.empty() && n.back() == '*') n.pop_back();
    if (!n.empty() && (n.back() == '/' || n.back() == '\\')) n.pop_back();
    return n;
}

CardName ResolveCardName(int port, int slot, const char* name, std::string* out) {
    const std::string n = NormalizeName(name);
    if (n.find('\\') != std::string::npos) return CardName::kOutside;
    bool folder = true;
    size_t start = 0;
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        const std::string_view part(n.data() + start, end - start);
        // Compared part by part, so "a/../b" is refused while a name such as "a..b" passes.
        if (part == "..") return CardName::kOutside;
        if (!part.empty() && part != ".") folder = false;
        start = end + 1;
    }
    *out = CardRoot(port, slot) + n;
    return folder ? CardName::kCardFolder : CardName::kInside;
}

std::string TempPathFor(const std::string& path) {
    const std::filesystem::path p(path);
    // Kept in the save's own folder so that the closing rename stays on one file system.
    return (p.parent_path() / (kTempPrefix + p.filename().string())).string();
}

bool IsHiddenName(const std::string& file_name) { return file_name.rfind(kTempPrefix, 0) == 0; }

}  // namespace VantorMc
