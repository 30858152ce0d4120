// Files committed beside the tests (golden outputs), found from any build
// folder: compiled paths are written relative to the checkout, so __FILE__
// cannot locate them.
#pragma once

#include <filesystem>

namespace TestSource {

// `relative` below the checkout's root, e.g. "tests/vantor/golden/vantor.ini".
std::filesystem::path Path(const char* relative);

}  // namespace TestSource
