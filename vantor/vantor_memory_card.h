// PlayStation 2 memory-card images: the standard 8 MiB card, raw (512-byte
// pages) or with ECC (528-byte pages whose 16 spare bytes carry the Hamming
// codes of the page's quarters). A card is parsed whole, every directory and
// file of it, and one game save directory is taken out of it as a file map
// or written into a copy of it. A card with any fault is refused with one
// fixed sentence in the error text; outputs change only on success.
#pragma once

#include "vantor/vantor_save_bytes.h"

#include <ctime>
#include <map>
#include <string>

namespace VantorSave {

// One save directory: file name to file bytes, in byte-wise name order.
using FileMap = std::map<std::string, Bytes>;

// Parses the image and takes out the root directory named `directory`
// (matched exactly). On success files holds its files (empty when the card
// has no such entry), found says whether the root holds that name, error is
// cleared and the result is true. On failure error holds the sentence and
// files is unchanged; found is set only when the named entry was looked up
// before the failure.
bool ReadMemoryCard(const Bytes& image, FileMap& files, bool& found, std::string& error,
                    const std::string& directory);

// Puts `files` as the whole save directory `directory` into a copy of the
// card `image` (an empty image: a freshly formatted card), keeping every
// other directory and file, and returns the new card in out, with ECC spare
// bytes or raw as asked, once reading it back gives exactly `files`. On
// failure error holds the sentence and out is unchanged. New and modified
// entries are stamped with the save clock's time (vantor_save_clock.h) at
// UTC+9; a clock that cannot be read leaves the stamps zero.
bool WriteMemoryCard(const Bytes& image, const FileMap& files, Bytes& out, std::string& error, bool ecc,
                     const std::string& directory);

}  // namespace VantorSave
