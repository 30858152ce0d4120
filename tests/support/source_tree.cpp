/*
 * Joins the path to the build's source folder without checking it exists.
 */
#include "support/source_tree.h"

#include "support/build_paths.h"

namespace TestSource {

std::filesystem::path Path(const char* relative) { return std::filesystem::path(TestBuildPaths::kSourceDir) / relative; }

}  // namespace TestSource
