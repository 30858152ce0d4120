# The settings file's reader and writer under libFuzzer: include() this file
# from a clang build that has the SDL3::SDL3 target. It defines the target
# config_fuzz from the sources below; nothing else of the project is needed.
# Run it on fuzz/corpus/config_fuzz with -max_len=32768 (the seed of a whole
# default file is 16 KB; the reader itself takes up to 1 MiB).
get_filename_component(VANTOR_CONFIG_FUZZ_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(VANTOR_CONFIG_FUZZ_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/config_fuzz.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_config_defaults.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_config_ini.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_config_text.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_config_title.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_config_input.cpp
  # The [input] bindings live in the input layer, which sits on the game
  # mouse, the gyro, the rumble layer and the menu mouse.
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_input.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_game_mouse.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_gyro.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_haptics.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_menu_mouse.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/vantor/vantor_host.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/game/2d/menu_mouse.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/game/common/lock_tbl.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/game/game_standin_input.cpp
  ${VANTOR_CONFIG_FUZZ_ROOT}/game/ingame/ingame_wrk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_layer_edges.cpp)

add_executable(config_fuzz ${VANTOR_CONFIG_FUZZ_SOURCES})
target_compile_features(config_fuzz PRIVATE cxx_std_20)
target_include_directories(config_fuzz PRIVATE ${VANTOR_CONFIG_FUZZ_ROOT})
target_compile_options(config_fuzz PRIVATE -ffp-contract=off -fsanitize=fuzzer,address,undefined)
target_link_options(config_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(config_fuzz PRIVATE SDL3::SDL3)
