/*
 * Reads a card image in place and proves its structure before any file is handed out. Parsing
 * checks the header page, builds a table of where each allocation entry lies, then walks the
 * directory tree from the root, following and claiming the cluster chain of every node. Pages of
 * an ECC card are checked once, when first needed, and clusters claimed by one node are refused to
 * all others. Any fault throws, which abandons the whole parse; file bytes are copied out only
 * afterwards, from the chains recorded in the tree.
 */
#include "vantor/vantor_memory_card.h"

#include "vantor/vantor_memory_card_format.h"
#include "vantor/vantor_save_guard.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace VantorSave {

// Callers rely on this not returning: the code after each check assumes that the check held.
void CardFault(const char* sentence) { throw std::runtime_error(sentence); }

uint16_t Node::Mode() const { return static_cast<uint16_t>(GetLe(entry.data() + kEntryMode, 2)); }
uint32_t Node::Length() const { return static_cast<uint32_t>(GetLe(entry.data() + kEntryLength, 4)); }
uint32_t Node::First() const { return static_cast<uint32_t>(GetLe(entry.data() + kEntryFirst, 4)); }

namespace {

// A name field up to its NUL; false when the field holds none.
bool EntryName(const uint8_t* entry, std::string& name) {
    const uint8_t* field = entry + kEntryName;
    // The search stops at the field's end, so an unterminated name is not read past its field;
    // name then keeps its old value.
    const uint8_t* end = std::find(field, field + kEntryNameBytes, 0);
    if (end == field + kEntryNameBytes) return false;
    name.assign(field, end);
    return true;
}

void CheckChildName(const std::string& name, const std::set<std::string>& seen) {
    if (name.empty() || name == "." || name == ".." || seen.count(name))
        CardFault("Duplicate or invalid card filename.");
    // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == '*' || c == '/' || c == '?') CardFault("Invalid card filename.");
}

}  // namespace

// The card keeps a pointer into the caller's image, which must outlive it and stay unchanged in
// size.
Card::Card(const Bytes& image) { Parse(image); }

// Parses own_, not the parameter, whose bytes have been moved away by then.
Card::Card(Bytes&& image) : own_(std::move(image)) { Parse(own_); }

uint32_t Card::Word(size_t at) const { return static_cast<uint32_t>(GetLe(Data(at), 4)); }

void Card::Parse(const Bytes& image) {
    // The 16 spare bytes of 16384 pages add up to 0x40000, so clearing that bit turns 0x840000
    // into 0x800000 and one comparison accepts both sizes.
    if ((image.size() & ~size_t{0x40000}) != kCardRawSize)
        CardFault("Only standard 8 MB PS2 cards are supported (raw or ECC).");
    // The card is read where it lies: its pages are checked as the walk
    // first reaches them, and nothing is copied.
    image_ = image.data();
    ecc = image.size() == kCardEccSize;
    VerifyPage(0);
    const uint8_t* super = Data(0);
    if (std::memcmp(super, Signature, sizeof Signature - 1) != 0) CardFault("Not a formatted PS2 memory card.");
    // Later code takes these values as fixed; VerifyCluster, for one, counts two pages to a
    // cluster.
    if (super[0x1C] != '1' || super[0x1D] != '.' || GetLe(super + 0x28, 2) != kCardPageData ||
        GetLe(super + 0x2A, 2) != 2 || GetLe(super + 0x2C, 2) != 16 || Word(0x30) != kCardClusters ||
        super[0x150] != 2 || Word(0x3C) != 0)
        CardFault("Unsupported PS2 card geometry or version.");
    allocOffset = Word(0x34);
    allocEnd = Word(0x38);
    // The sum is taken in 64 bits because 2 + 0xFFFFFFFF would wrap to 1 in 32 bits and pass.
    if (allocOffset < 2 || allocOffset >= kCardClusters || allocEnd < 1 ||
        uint64_t{allocOffset} + allocEnd > kCardClusters)
        CardFault("Invalid card allocation range.");
    for (size_t at = 0xD0; at < 0x150; at += 4)
        if (Word(at) != 0xFFFFFFFF) CardFault("Cards with bad-block remapping are not supported.");

    const uint32_t backup1 = Word(0x40);
    const uint32_t backup2 = Word(0x44);
    // Block n starts at cluster 8n, and the lower backup block must not begin before the
    // allocatable range ends. With blocks 1022 and 1023 that range may reach up to cluster 8176.
    if (backup1 > 1023 || backup2 > 1023 || backup1 == backup2 ||
        uint64_t{std::min(backup1, backup2)} * 8 < uint64_t{allocOffset} + allocEnd)
        CardFault("Invalid card backup-block range.");
    for (size_t page = 0; page < kCardBlockBytes / kCardPageData; ++page)
        if (!Erased(Data(size_t{backup2} * kCardBlockBytes + page * kCardPageData), kCardPageData))
            CardFault("Card contains an unfinished save; recover it in the emulator first.");

    const uint32_t indirect = Word(0x50);
    if (indirect == 0 || indirect >= allocOffset) CardFault("Invalid indirect FAT cluster.");
    VerifyCluster(indirect);
    std::bitset<kCardClusters> listed;
    // One cluster lists 32 others, each with 256 entries, which makes 8192. The table keeps the
    // position of an entry, not its value: relative cluster 300 is entry 44 of the second listed
    // cluster, 176 bytes in.
    for (size_t k = 0; k < 32; ++k) {
        const uint32_t fat = Word(size_t{indirect} * kCardClusterBytes + 4 * k);
        if (fat == 0 || fat >= allocOffset || fat == indirect || listed[fat])
            CardFault("Invalid or overlapping FAT clusters.");
        listed[fat] = true;
        VerifyCluster(fat);
        for (size_t j = 0; j < 256; ++j)
            fatEntry[256 * k + j] = static_cast<uint32_t>(size_t{fat} * kCardClusterBytes + 4 * j);
    }

    // The root has no parent directory to describe it, so its own first entry supplies its mode,
    // length and first cluster.
    root.position = size_t{allocOffset} * kCardClusterBytes;
    std::memcpy(root.entry.data(), Data(root.position), kCardEntryBytes);
    root.name = ".";
    ReadNode(root, true, 0);
}

void Card::VerifyPage(size_t page) {
    if (!ecc || verified[page]) return;
    const uint8_t* at = image_ + page * kCardPageStride;
    // An erased page (data and spare bytes all 0xFF) carries no codes.
    if (!Erased(at, kCardPageStride) && !PageCodesMatch(at, at + kCardPageData))
        CardFault("Memory-card ECC mismatch; the card was not changed.");
    // Reached only when the page passed, so a failed page is never marked as checked.
    verified[page] = true;
}

void Card::VerifyCluster(uint32_t absolute) {
    VerifyPage(size_t{absolute} * 2);
    VerifyPage(size_t{absolute} * 2 + 1);
}

// Takes a cluster number relative to allocOffset and does not check it; Chain tests the range
// first.
uint32_t Card::Fat(uint32_t relative) const { return Word(fatEntry[relative]); }

// Two entries share a cluster: entry 5 is the second one in chain[2]. The index must lie within
// the length the chain was built for.
size_t Card::EntryPlace(const std::vector<uint32_t>& chain, uint32_t i) const {
    return (size_t{allocOffset} + chain[i / 2]) * kCardClusterBytes + (i % 2) * kCardEntryBytes;
}

std::vector<uint32_t> Card::Chain(uint32_t first, uint64_t length) {
    // Rounds up, so 1025 bytes need two clusters. Testing the count before the reserve keeps a
    // corrupt length from asking for a huge allocation.
    const uint64_t count = (length + kCardClusterBytes - 1) / kCardClusterBytes;
    if (allocEnd < count) CardFault("File length exceeds card capacity.");
    std::vector<uint32_t> chain;
    if (length == 0) {
        if (first != kCardChainEnd) CardFault("Invalid empty card file.");
        return chain;
    }
    chain.reserve(count);
    for (uint32_t b = first;;) {
        // Claims are shared by the whole card, so this catches both a chain that loops and two
        // files sharing a cluster. It also bounds the loop, as each pass claims a new cluster or
        // throws.
        if (b >= allocEnd || claimed[b]) CardFault("Cyclic or overlapping card allocation.");
        claimed[b] = true;
        VerifyCluster(allocOffset + b);
        chain.push_back(b);
        const uint32_t e = Fat(b);
        if (!(e & kCardInUse)) CardFault("File references a free card cluster.");
        // The length decides where the chain has to stop: the end mark must stand at exactly the
        // last cluster, neither earlier nor later.
        if (chain.size() == count) {
            if (e != kCardChainEnd) CardFault("File allocation does not match its length.");
            return chain;
        }
        if (e == kCardChainEnd) CardFault("Truncated card allocation chain.");
        b = e & ~kCardInUse;
    }
}

void Card::ReadNode(Node& node, bool directory, int depth) {
    if (depth > 31) CardFault("Memory-card directories are too deeply nested.");
    const uint16_t mode = node.Mode();
    if (!(mode & kCardModeExists) || (mode & kCardModeType) != (directory ? kCardModeDirectory : kCardModeFile))
        CardFault("Invalid memory-card entry type.");
    const uint32_t length = node.Length();
    if (directory && (length < 2 || length > uint64_t{allocEnd} * 2)) CardFault("Invalid memory-card directory length.");
    // A directory's length counts entries, a file's counts bytes. Three entries take 1536 bytes
    // and so two clusters. Chain also checks those clusters' pages, so the entries below are read
    // from verified data.
    node.chain = Chain(node.First(), directory ? uint64_t{length} * kCardEntryBytes : length);
    if (!directory) return;

    std::set<std::string> seen;
    std::string name;
    for (uint32_t i = 0; i < length; ++i) {
        const size_t place = EntryPlace(node.chain, i);
        const uint8_t* entry = Data(place);
        const bool exists = GetLe(entry + kEntryMode, 2) & kCardModeExists;
        if (i < 2) {
            if (!exists || !EntryName(entry, name) || name != (i == 0 ? "." : ".."))
                CardFault("Missing card directory links.");
            continue;
        }
        // A deleted entry still takes up a slot within the length, so it is skipped rather than
        // ending the walk.
        if (!exists) continue;
        if (!EntryName(entry, name)) CardFault("Unterminated card filename.");
        // Duplicates have to be refused here, since GameFiles fills a map that would silently drop
        // the second file.
        CheckChildName(name, seen);
        seen.insert(name);
        Node child;
        std::memcpy(child.entry.data(), entry, kCardEntryBytes);
        child.position = place;
        child.name = name;
        // An entry that is not a directory is expected to be a file, so ReadNode refuses other
        // types.
        ReadNode(child, child.IsDirectory(), depth + 1);
        node.children.push_back(std::move(child));
    }
}

Bytes Card::Content(const Node& file) const {
    const size_t length = file.Length();
    Bytes bytes;
    bytes.reserve(length);
    for (uint32_t cluster : file.chain) {
        for (size_t half = 0; half < 2 && bytes.size() < length; ++half) {
            const uint8_t* page = Data(ClusterPlace(cluster) + half * kCardPageData);
            // The last page is cut to the length: 1500 bytes are copied as 512, 512 and 476. An
            // empty file has an empty chain and gives no bytes.
            bytes.insert(bytes.end(), page, page + std::min(kCardPageData, length - bytes.size()));
        }
        if (bytes.size() == length) break;
    }
    return bytes;
}

FileMap Card::GameFiles(bool& found, const std::string& directory) const {
    const auto it = std::find_if(root.children.begin(), root.children.end(),
                                 [&](const Node& child) { return child.name == directory; });
    // Set before the checks below can throw, so the caller learns that the name exists even when
    // its contents are refused.
    found = it != root.children.end();
    FileMap files;
    if (!found) return files;
    if (!it->IsDirectory()) CardFault("Game save is not a directory.");
    for (const Node& child : it->children) {
        if (child.IsDirectory()) CardFault("Unexpected directory inside game save.");
        files.emplace(child.name, Content(child));
    }
    return files;
}

bool ReadMemoryCard(const Bytes& image, FileMap& files, bool& found, std::string& error,
                    const std::string& directory) {
    // The whole card is parsed before the lookup, so a fault in another game's directory also
    // makes this read fail.
    return Guarded([&] { return Card(image).GameFiles(found, directory); }, files, error);
}

}  // namespace VantorSave
