/*
 * Writes a set of save files into a memory card image and hands the image back only once it has
 * been parsed again and found to hold exactly those files. WriteMemoryCard runs WrittenCard, which
 * parses the given card or a fresh one, takes a working copy in the output form, adds entries with
 * Append and fills them with Rewrite. Edits touch page data only, so the codes in the spare bytes
 * are stale until TakeImage seals them, which has to come last. A fault thrown midway leaves a
 * half-edited working copy, while the caller's image is never written.
 */
#include "vantor/vantor_memory_card.h"

#include "vantor/vantor_memory_card_format.h"
#include "vantor/vantor_save_clock.h"
#include "vantor/vantor_save_guard.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace VantorSave {

namespace {

// The card carries its time stamps at UTC+9.
constexpr std::time_t kCardZone = 9 * 3600;

// The pointer goes into the directory's child vector, so it holds only until the next Append to
// that same directory.
Node* FindChild(Node& directory, const std::string& name) {
    for (Node& child : directory.children)
        if (child.name == name) return &child;
    return nullptr;
}

void PutField(uint8_t* at, uint64_t value, int bytes) { PutLe(at, value, bytes); }

}  // namespace

void Stamp(uint8_t* at, std::time_t now) {
    // Keeps the shift to UTC+9 from overflowing. It also catches the largest time, which
    // WriteMemoryCard passes when there is no clock, so new entries keep zero stamps and old ones
    // their last.
    if (now > std::numeric_limits<std::time_t>::max() - kCardZone) return;
    const std::time_t shifted = now + kCardZone;
    std::tm t{};
    if (!gmtime_r(&shifted, &t) || t.tm_year + 1900 < 0 || t.tm_year + 1900 > 0xFFFF) return;
    at[0] = 0;
    at[1] = static_cast<uint8_t>(t.tm_sec);
    at[2] = static_cast<uint8_t>(t.tm_min);
    at[3] = static_cast<uint8_t>(t.tm_hour);
    at[4] = static_cast<uint8_t>(t.tm_mday);
    at[5] = static_cast<uint8_t>(t.tm_mon + 1);
    PutField(at + 6, static_cast<uint64_t>(t.tm_year + 1900), 2);
}

CardEntry MakeRecord(const std::string& name, bool directory, uint32_t first, uint32_t length, std::time_t now) {
    if (name.empty() || name.size() >= kEntryNameBytes) CardFault("Invalid card filename.");
    CardEntry entry{};
    PutField(entry.data() + kEntryMode, directory ? 0x8427 : 0x8497, 2);
    PutField(entry.data() + kEntryLength, length, 4);
    PutField(entry.data() + kEntryFirst, first, 4);
    std::memcpy(entry.data() + kEntryName, name.data(), name.size());
    Stamp(entry.data() + kEntryCreated, now);
    Stamp(entry.data() + kEntryModified, now);
    return entry;
}

Bytes FreshCard(std::time_t now) {
    constexpr uint32_t kOffset = 41;
    constexpr uint32_t kEnd = 8135;
    constexpr uint32_t kIndirect = 8;
    Bytes card(kCardRawSize, 0xFF);
    std::fill_n(card.begin(), kCardPageData, 0x00);
    std::memcpy(card.data(), Signature, sizeof Signature - 1);
    std::memcpy(card.data() + 0x1C, "1.2.0.0", 7);
    PutU16(card, 0x28, kCardPageData);
    PutU16(card, 0x2A, 2);
    PutU16(card, 0x2C, 16);
    PutU16(card, 0x2E, 0xFF00);
    PutU32(card, 0x30, kCardClusters);
    PutU32(card, 0x34, kOffset);
    PutU32(card, 0x38, kEnd);
    PutU32(card, 0x3C, 0);
    PutU32(card, 0x40, 1023);
    PutU32(card, 0x44, 1022);
    PutU32(card, 0x50, kIndirect);
    std::fill(card.begin() + 0x54, card.begin() + 0x150, 0xFF);
    card[0x150] = 2;
    card[0x151] = 0x2B;
    // Cluster 8 lists the table clusters 9 to 40: 32 clusters of 256 four-byte entries cover all
    // 8192 clusters, and the first one after them is 41, kOffset.
    for (uint32_t k = 0; k < 32; ++k) PutU32(card, kIndirect * kCardClusterBytes + 4 * k, kIndirect + 1 + k);
    const size_t fat = (kIndirect + 1) * kCardClusterBytes;
    // Entries from kEnd on get the in-use bit, so they never look free; 41 + 8135 = 8176 keeps the
    // last 16 clusters out of allocation.
    for (uint32_t r = 0; r < kCardClusters; ++r) PutU32(card, fat + 4 * r, r < kEnd ? kCardFree : kCardChainEnd);
    PutU32(card, fat, kCardChainEnd);  // the root

    const size_t root = kOffset * kCardClusterBytes;
    std::fill_n(card.begin() + static_cast<std::ptrdiff_t>(root), kCardClusterBytes, 0x00);
    // The root's count of 2 entries stands in its own "." entry, whereas Append gives the "." of a
    // new subdirectory length 0 and puts the count in the entry held by the parent.
    const CardEntry dot = MakeRecord(".", true, 0, 2, now);
    CardEntry up = MakeRecord("..", true, 0, 0, now);
    PutField(up.data() + kEntryMode, 0xA426, 2);
    std::copy(dot.begin(), dot.end(), card.begin() + static_cast<std::ptrdiff_t>(root));
    std::copy(up.begin(), up.end(), card.begin() + static_cast<std::ptrdiff_t>(root + kCardEntryBytes));
    return card;
}

Bytes Card::Copy(bool with_ecc) const {
    Bytes image(with_ecc ? kCardEccSize : kCardRawSize);
    if (with_ecc == ecc) {
        std::memcpy(image.data(), image_, image.size());
        return image;
    }
    for (size_t p = 0; p < kCardPages; ++p) {
        uint8_t* to = image.data() + p * (with_ecc ? kCardPageStride : kCardPageData);
        std::memcpy(to, Data(p * kCardPageData), kCardPageData);
        // With 0xFF here an erased page stays erased over all 528 bytes, and SealPages passes over
        // it.
        if (with_ecc) std::memset(to + kCardPageData, 0xFF, kCardPageSpare);
    }
    return image;
}

void Card::Own(bool with_ecc) {
    if (!own_.empty() && image_ == own_.data() && with_ecc == ecc) return;
    // Copy still reads through the old image_ and ecc, so both change only after it is done.
    own_ = Copy(with_ecc);
    image_ = own_.data();
    ecc = with_ecc;
}

// The first write moves the card onto its own copy. In an ECC image the pointer is good only to
// the end of its 512-byte page, which is enough for an aligned entry or a table word.
uint8_t* Card::Writable(size_t at) {
    if (own_.empty() || image_ != own_.data()) Own(ecc);
    return own_.data() + Place(at);
}

void Card::SetFat(uint32_t relative, uint32_t value) { PutLe(Writable(fatEntry[relative]), value, 4); }

void Card::WriteEntry(const Node& node) {
    std::memcpy(Writable(node.position), node.entry.data(), node.entry.size());
}

void Card::FillCluster(uint32_t relative, const uint8_t* bytes, size_t n) {
    // The halves go page by page because 16 spare bytes part them in an ECC image. With n = 700
    // the first takes 512 bytes and the second 188, then 324 zeros; with n = 0 `bytes` is not read
    // and may be null.
    for (size_t half = 0; half < 2; ++half) {
        uint8_t* page = Writable(ClusterPlace(relative) + half * kCardPageData);
        const size_t from = half * kCardPageData;
        const size_t piece = n > from ? std::min(kCardPageData, n - from) : 0;
        if (piece) std::memcpy(page, bytes + from, piece);
        std::memset(page + piece, 0x00, kCardPageData - piece);
    }
}

// Changes the table, the new cluster and the node's chain only; the caller must still store the
// first cluster or length in the entry and write it.
uint32_t Card::Extend(Node& node) {
    const uint32_t limit = std::min(allocEnd, kCardWriteLimit);
    uint32_t b = freeFrom;
    while (b < limit && (Fat(b) & kCardInUse)) ++b;
    if (b >= limit) CardFault("Not enough free space on the destination card.");
    freeFrom = b + 1;
    SetFat(b, kCardChainEnd);
    FillCluster(b, nullptr, 0);
    if (!node.chain.empty()) SetFat(node.chain.back(), kCardInUse | b);
    node.chain.push_back(b);
    return b;
}

Node& Card::Append(Node& directory, const std::string& name, bool is_directory, std::time_t now) {
    Node node;
    node.entry = MakeRecord(name, is_directory, kCardChainEnd, 0, now);
    node.name = name;
    const uint32_t count = directory.Length();
    uint32_t slot = count;
    // Slots 0 and 1 are "." and "..", so the search for a deleted entry to reuse starts at 2.
    for (uint32_t i = 2; i < count; ++i) {
        if (!(GetLe(Data(EntryPlace(directory.chain, i)) + kEntryMode, 2) & kCardModeExists)) {
            slot = i;
            break;
        }
    }
    if (slot == count) {
        // A cluster holds two entries: with 2 entries in one cluster 1024 == 1024 and a second is
        // taken, with 3 in two clusters 1536 < 2048 and the slot is there already.
        if (uint64_t{count} * kCardEntryBytes == directory.chain.size() * kCardClusterBytes) Extend(directory);
        PutField(directory.entry.data() + kEntryLength, count + 1, 4);
        WriteEntry(directory);
    }
    node.position = EntryPlace(directory.chain, slot);
    if (is_directory) {
        const uint32_t own = Extend(node);
        PutField(node.entry.data() + kEntryFirst, own, 4);
        PutField(node.entry.data() + kEntryLength, 2, 4);
        CardEntry dot = MakeRecord(".", true, directory.First(), 0, now);
        PutField(dot.data() + kEntryParentSlot, slot, 4);
        const CardEntry up = MakeRecord("..", true, 0, 0, now);
        uint8_t links[kCardClusterBytes];
        std::memcpy(links, dot.data(), kCardEntryBytes);
        std::memcpy(links + kCardEntryBytes, up.data(), kCardEntryBytes);
        FillCluster(own, links, sizeof links);
    }
    WriteEntry(node);
    directory.children.push_back(std::move(node));
    return directory.children.back();
}

void Card::Rewrite(Node& file, const Bytes& bytes, std::time_t now) {
    for (uint32_t cluster : file.chain) {
        SetFat(cluster, kCardFree);
        // Keeps the rule that no free cluster lies below freeFrom; the new contents can then reuse
        // the old clusters.
        freeFrom = std::min(freeFrom, cluster);
    }
    file.chain.clear();
    for (size_t at = 0; at < bytes.size(); at += kCardClusterBytes)
        FillCluster(Extend(file), bytes.data() + at, std::min(kCardClusterBytes, bytes.size() - at));
    PutField(file.entry.data() + kEntryLength, bytes.size(), 4);
    PutField(file.entry.data() + kEntryFirst, file.chain.empty() ? kCardChainEnd : file.chain.front(), 4);
    Stamp(file.entry.data() + kEntryModified, now);
    WriteEntry(file);
}

namespace {

// Seals every page of an ECC image that is not wholly erased.
void SealPages(Bytes& image) {
    for (size_t p = 0; p < kCardPages; ++p) {
        uint8_t* page = image.data() + p * kCardPageStride;
        if (!Erased(page, kCardPageStride)) SealPage(page);
    }
}

}  // namespace

Bytes Card::Image(bool with_ecc) const {
    Bytes image = Copy(with_ecc);
    if (with_ecc) SealPages(image);
    return image;
}

Bytes Card::TakeImage() {
    if (own_.empty() || image_ != own_.data()) Own(ecc);
    if (ecc) SealPages(own_);
    image_ = nullptr;
    return std::move(own_);
}

namespace {

// The new card image, read back and found to hold exactly `files`.
Bytes WrittenCard(const Bytes& image, const FileMap& files, bool ecc, const std::string& directory,
                  std::time_t now) {
    const Bytes fresh = image.empty() ? FreshCard(now) : Bytes{};
    // Parsed where it lies; the working copy is made in the output's form.
    Card card(image.empty() ? fresh : image);
    card.Own(ecc);
    Node* save = FindChild(card.root, directory);
    if (!save) save = &card.Append(card.root, directory, true, now);
    if (!save->IsDirectory()) CardFault("Game save is not a directory.");
    for (const Node& child : save->children)
        if (!files.count(child.name)) CardFault("Unexpected file in existing game save.");
    for (const auto& [name, bytes] : files) {
        if (bytes.size() > kCardRawSize) CardFault("Save file exceeds memory-card capacity.");
        Node* file = FindChild(*save, name);
        if (!file) {
            file = &card.Append(*save, name, false, now);
        } else if (file->IsDirectory()) {
            // Its clusters hold entries, not file bytes: the read-back would
            // refuse the save directory anyway.
            CardFault("Unexpected directory inside game save.");
        }
        // A file that already matches keeps its clusters and its modified stamp.
        if (card.Content(*file) == bytes) continue;
        card.Rewrite(*file, bytes, now);
    }

    Bytes result = card.TakeImage();
    bool found = false;
    // A second parse of the finished bytes, so what is compared is what is returned rather than
    // the working card's memory.
    const FileMap back = Card(result).GameFiles(found, directory);
    if (!found || back != files) CardFault("Exported card verification failed.");
    return result;
}

}  // namespace

bool WriteMemoryCard(const Bytes& image, const FileMap& files, Bytes& out, std::string& error, bool ecc,
                     const std::string& directory) {
    std::time_t now = 0;
    if (!SaveNow(now)) now = std::numeric_limits<std::time_t>::max();  // no stamps
    return Guarded([&] { return WrittenCard(image, files, ecc, directory, now); }, out, error);
}

}  // namespace VantorSave
