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
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)

# Dear ImGui's core and its SDL3 and SDL GPU back ends, from the unpacked
# source; its own warnings are not ours.
add_library(vantor_imgui STATIC
  ${VANTOR_IMGUI_DIR}/imgui.cpp ${VANTOR_IMGUI_DIR}/imgui_draw.cpp ${VANTOR_IMGUI_DIR}/imgui_tables.cpp
  ${VANTOR_IMGUI_DIR}/imgui_widgets.cpp ${VANTOR_IMGUI_DIR}/backends/imgui_impl_sdl3.cpp
  ${VANTOR_IMGUI_DIR}/backends/imgui_impl_sdlgpu3.cpp ${CMAKE_SOURCE_DIR}/vantor/debug/vantor_ui_probe.cpp)
target_include_directories(vantor_imgui SYSTEM PUBLIC ${VANTOR_IMGUI_DIR} ${VANTOR_IMGUI_DIR}/backends)
target_include_directories(vantor_imgui PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vantor_imgui PUBLIC SDL3::SDL3)
target_compile_options(vantor_imgui PRIVATE -w)
# The address and undefined-behaviour checks are for our code, not Dear
# ImGui's: like SDL's library it is compiled without them, which more than
# doubled its compile time. Our probe file in the same library keeps them.
# (The thread-sanitized build instruments it: which thread touches its state
# is our code's concern, and there it costs no extra time.)
if(VANTOR_SANITIZE)
  get_target_property(VANTOR_IMGUI_SOURCES vantor_imgui SOURCES)
  list(FILTER VANTOR_IMGUI_SOURCES INCLUDE REGEX "^${VANTOR_IMGUI_DIR}/")
  set_source_files_properties(${VANTOR_IMGUI_SOURCES} PROPERTIES COMPILE_OPTIONS -fno-sanitize=all)
endif()
# The item hooks (vantor_ui_probe.cpp) report items to tests; they only run
# while a test attaches a listener. The define changes no shared layout.
target_compile_definitions(vantor_imgui PRIVATE IMGUI_ENABLE_TEST_ENGINE)
