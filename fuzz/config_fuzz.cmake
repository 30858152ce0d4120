# The settings file's reader and writer. Included by fuzz/CMakeLists.txt right
# after VANTOR_DATA_SOURCES is set: the settings module now sits on the input
# layer (the [input] bindings) and the game mouse, so every target that links
# it takes these sources too.
set(VANTOR_CONFIG_SOURCES
  ${VANTOR_ROOT}/vantor/vantor_config_ini.cpp
  ${VANTOR_ROOT}/vantor/vantor_config_title.cpp
  ${VANTOR_ROOT}/vantor/vantor_config_input.cpp
  ${VANTOR_ROOT}/vantor/vantor_input.cpp
  ${VANTOR_ROOT}/vantor/vantor_game_mouse.cpp
  ${VANTOR_ROOT}/vantor/vantor_gyro.cpp
  ${VANTOR_ROOT}/vantor/vantor_haptics.cpp
  ${VANTOR_ROOT}/vantor/vantor_menu_mouse.cpp
  ${VANTOR_ROOT}/vantor/vantor_host.cpp
  ${VANTOR_ROOT}/game/2d/menu_mouse.cpp
  ${VANTOR_ROOT}/game/common/lock_tbl.cpp
  ${VANTOR_ROOT}/game/game_standin_input.cpp
  ${VANTOR_ROOT}/game/ingame/ingame_wrk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_layer_edges.cpp)
list(APPEND VANTOR_DATA_SOURCES ${VANTOR_CONFIG_SOURCES})

vantor_fuzz_target(config_fuzz ${CMAKE_CURRENT_LIST_DIR}/config_fuzz.cpp ${VANTOR_DATA_SOURCES})
target_link_libraries(config_fuzz PRIVATE SDL3::SDL3)
