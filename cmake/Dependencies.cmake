# Debian packages, plus SDL3 built by scripts/deps.sh into its cache.
include(${CMAKE_CURRENT_LIST_DIR}/DepsCache.cmake)
set(VANTOR_IMGUI_DIR "${VANTOR_DEPS_DIR}/imgui" CACHE PATH "Dear ImGui source unpacked by scripts/deps.sh")

find_package(SDL3 3.2 REQUIRED CONFIG COMPONENTS SDL3-shared)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CGLM REQUIRED IMPORTED_TARGET cglm)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavutil libswscale)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
