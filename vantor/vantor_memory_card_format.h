// The memory-card file system inside the card reader and writer: a parsed
// card over its image (read where it lies, or its own copy once it is
// written to), its allocation table and directory tree, and the Hamming code
// of the spare bytes. Every fault throws std::runtime_error with its fixed
// sentence; the two operations of vantor_memory_card.h catch it.
#pragma once

#include "vantor/vantor_memory_card.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace VantorSave {

constexpr size_t kCardPageData = 512;
constexpr size_t kCardPageSpare = 16;
constexpr size_t kCardPageStride = kCardPageData + kCardPageSpare;  // a page of an ECC image
constexpr size_t kCardPages = 16384;
constexpr size_t kCardClusterBytes = 1024;
constexpr uint32_t kCardClusters = 8192;
constexpr size_t kCardBlockBytes = 8192;
constexpr size_t kCardRawSize = kCardPages * kCardPageData;                     // 0x800000
constexpr size_t kCardEccSize = kCardPages * kCardPageStride;                  // 0x840000
constexpr size_t kCardEntryBytes = 512;

// Allocation table values.
constexpr uint32_t kCardChainEnd = 0xFFFFFFFF;
constexpr uint32_t kCardFree = 0x7FFFFFFF;
constexpr uint32_t kCardInUse = 0x80000000;
// The writer allocates no relative cluster at or above this one.
constexpr uint32_t kCardWriteLimit = 8000;

// Entry mode bits.
constexpr uint16_t kCardModeExists = 0x8000;
constexpr uint16_t kCardModeFile = 0x10;
constexpr uint16_t kCardModeDirectory = 0x20;
constexpr uint16_t kCardModeType = 0x30;

// Entry fields (byte offsets in a 512-byte entry).
constexpr size_t kEntryMode = 0;
constexpr size_t kEntryLength = 4;
constexpr size_t kEntryCreated = 8;
constexpr size_t kEntryFirst = 16;
constexpr size_t kEntryParentSlot = 20;
constexpr size_t kEntryModified = 24;
constexpr size_t kEntryName = 64;
constexpr size_t kEntryNameBytes = 32;

inline constexpr char Signature[] = "Sony PS2 Memory Card Format ";

[[noreturn]] void CardFault(const char* sentence);
// Whether n bytes are all 0xFF.
bool Erased(const uint8_t* bytes, size_t n);

// Bit k of columns[b] is the parity of b AND the k-th of the masks 0x55,
// 0x33, 0x0F, 0x00, 0xAA, 0xCC, 0xF0.
extern const std::array<uint8_t, 256> columns;

using EccCode = std::array<uint8_t, 3>;
// The code of 128 data bytes: column parity, then the two line parities.
EccCode Ecc(const uint8_t* data);
// Writes the codes of a 528-byte page's four data quarters into its spare
// bytes 0 to 11.
void SealPage(uint8_t* page);
// Whether spare bytes 0 to 11 hold the codes of the four quarters of the
// 512 data bytes.
bool PageCodesMatch(const uint8_t* data, const uint8_t* spare);

using CardEntry = std::array<uint8_t, kCardEntryBytes>;

// One file or directory of a parsed card.
struct Node {
    CardEntry entry{};
    size_t position = 0;          // of the entry, in the card's page data
    std::vector<uint32_t> chain;  // relative clusters in order
    std::vector<Node> children;   // directories only, in directory order
    std::string name;

    uint16_t Mode() const;
    uint32_t Length() const;
    uint32_t First() const;
    bool IsDirectory() const { return (Mode() & kCardModeDirectory) != 0; }
};

// A new 512-byte entry: mode 0x8427 (directory) or 0x8497 (file), the
// length, first cluster and name (1 to 31 bytes), both time stamps `now`.
CardEntry MakeRecord(const std::string& name, bool directory, uint32_t first, uint32_t length, std::time_t now);
// Writes `now` at UTC+9 as an 8-byte time stamp at `at`; a time that cannot
// be broken down leaves the stamp as it was.
void Stamp(uint8_t* at, std::time_t now);
// A freshly formatted raw card whose root is stamped `now`.
Bytes FreshCard(std::time_t now);

class Card {
public:
    // Parses and validates the whole card (raw or ECC image) where it lies:
    // the image must outlive the card and stay unchanged while the card
    // reads it.
    explicit Card(const Bytes& image);
    // The same over an image the card keeps.
    explicit Card(Bytes&& image);
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    // The validated chain of an entry's clusters; claims them.
    std::vector<uint32_t> Chain(uint32_t first, uint64_t length);
    // Reads one entry's chain and, for a directory, its whole subtree.
    void ReadNode(Node& node, bool directory, int depth);
    // The files of the root directory named `directory`.
    FileMap GameFiles(bool& found, const std::string& directory) const;
    // A file's bytes along its chain.
    Bytes Content(const Node& file) const;
    // Page data byte `at` (0 to 8,388,607, spare bytes set apart); the rest
    // of its page follows it.
    const uint8_t* Data(size_t at) const { return image_ + Place(at); }

    // Writing: gives the card an image of its own in the ECC or raw form,
    // page data as they stand and spare bytes as the image had them (0xFF
    // for pages that had none). Append and Rewrite take a copy in the
    // current form first when the card still reads the caller's image.
    void Own(bool with_ecc);
    // Adds an entry to a directory and returns the new child.
    Node& Append(Node& directory, const std::string& name, bool is_directory, std::time_t now);
    // Replaces a file's contents (its chain freed first) and stamps it.
    void Rewrite(Node& file, const Bytes& bytes, std::time_t now);
    // The card as a new image, raw or with ECC spare bytes: every page not
    // wholly 0xFF gets the codes of its data.
    Bytes Image(bool with_ecc) const;
    // The card's own image (Own) with its codes set as Image sets them,
    // handed out without a copy; the card has no image afterwards.
    Bytes TakeImage();

    std::bitset<kCardPages> verified;
    std::array<uint32_t, kCardClusters> fatEntry{};  // place of each relative cluster's FAT entry
    std::bitset<kCardClusters> claimed;              // relative clusters taken by a chain
    uint32_t allocOffset = 0;
    uint32_t allocEnd = 0;
    bool ecc = false;
    Node root;

private:
    void Parse(const Bytes& image);
    size_t Place(size_t at) const { return ecc ? at / kCardPageData * kCardPageStride + at % kCardPageData : at; }
    uint32_t Word(size_t at) const;
    // The page data and spare bytes in the ECC or raw form, codes untouched.
    Bytes Copy(bool with_ecc) const;
    uint8_t* Writable(size_t at);
    void VerifyPage(size_t page);
    void VerifyCluster(uint32_t absolute);
    uint32_t Fat(uint32_t relative) const;
    void SetFat(uint32_t relative, uint32_t value);
    // The place in the page data of entry i of a directory's chain.
    size_t EntryPlace(const std::vector<uint32_t>& chain, uint32_t i) const;
    size_t ClusterPlace(uint32_t relative) const { return (size_t{allocOffset} + relative) * kCardClusterBytes; }
    // Copies up to one cluster of bytes into a relative cluster (pages
    // apart in an ECC image) and clears the rest of it.
    void FillCluster(uint32_t relative, const uint8_t* bytes, size_t n);
    // Allocates the lowest free cluster below the write limit and appends
    // it to the node's chain, linked after its last cluster.
    uint32_t Extend(Node& node);
    void WriteEntry(const Node& node);

    Bytes own_;                       // the card's own image, when it has one
    const uint8_t* image_ = nullptr;  // the image read: own_ or the caller's
    // No cluster below this one is free: the search for the lowest free
    // cluster starts here.
    uint32_t freeFrom = 0;
};

}  // namespace VantorSave
