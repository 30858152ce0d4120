// The refusal that the save archive readers and writers throw inside the
// save layer: one fixed sentence, caught at each public operation into its
// error text.
#pragma once

#include <stdexcept>

namespace VantorSave {

struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Refuse(const char* sentence) { throw ArchiveError(sentence); }

}  // namespace VantorSave
