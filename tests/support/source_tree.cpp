#include "support/source_tree.h"

namespace TestSource {

std::filesystem::path Path(const char* relative) { return std::filesystem::path(VANTOR_SOURCE_DIR) / relative; }

}  // namespace TestSource
