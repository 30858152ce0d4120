// Where this build put the program and the disc generator, and where its
// checkout is. The values are compiled into one small file the build writes
// (build_paths.cpp in the build folder), so that the files using them read
// the same in every checkout and the compiler cache can serve them.
#pragma once

namespace TestBuildPaths {

extern const char* const kProgram;    // the game program
extern const char* const kSynthDisc;  // the synthetic disc generator
extern const char* const kSourceDir;  // the checkout's root

}  // namespace TestBuildPaths
