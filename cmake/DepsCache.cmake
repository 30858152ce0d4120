# Where scripts/deps.sh keeps what it builds: SDL3, and Dear ImGui's source.
set(VANTOR_DEPS_DIR "$ENV{VANTOR_DEPS_DIR}" CACHE PATH "Dependency cache written by scripts/deps.sh")
if(NOT VANTOR_DEPS_DIR)
  set(VANTOR_DEPS_DIR "$ENV{HOME}/.cache/vantor-deps")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${VANTOR_DEPS_DIR}/sdl3")
