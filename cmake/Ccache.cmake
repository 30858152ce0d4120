# Compiled objects are cached across builds, build folders and checkouts on
# one machine when ccache is installed (scripts/deps.sh installs it). The
# cache lives outside the checkout: $CCACHE_DIR when set, else beside the
# dependencies. Paths under the checkout are written relative into the
# objects, so a fresh clone in another folder still hits the cache.
find_program(VANTOR_CCACHE ccache)
if(DEFINED ENV{CCACHE_DIR})
  set(VANTOR_CCACHE_DIR_DEFAULT "$ENV{CCACHE_DIR}")
else()
  set(VANTOR_CCACHE_DIR_DEFAULT "${VANTOR_DEPS_DIR}/ccache")
endif()
set(VANTOR_CCACHE_DIR "${VANTOR_CCACHE_DIR_DEFAULT}" CACHE PATH "ccache's cache folder")

add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
if(VANTOR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(VANTOR_LAUNCHER env CCACHE_DIR=${VANTOR_CCACHE_DIR} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} ${VANTOR_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${VANTOR_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VANTOR_LAUNCHER})
endif()
