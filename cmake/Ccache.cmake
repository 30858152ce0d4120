# Compiled objects are cached across builds, build folders and checkouts on
# one machine when ccache is installed (scripts/deps.sh installs it). The
# cache lives outside the checkout: $CCACHE_DIR when set, else beside the
# dependencies. Paths under the checkout are written relative into the
# objects, so a fresh clone in another folder still hits the cache.
# VANTOR_ROOT names the checkout when the including project sits below it
# (the fuzz build). Precompiled headers are cached too: ccache needs to be
# told that their macros and time stamps may differ from a plain compile.
find_program(VANTOR_CCACHE ccache)
if(NOT VANTOR_ROOT)
  set(VANTOR_ROOT ${CMAKE_SOURCE_DIR})
endif()
if(DEFINED ENV{CCACHE_DIR})
  set(VANTOR_CCACHE_DIR_DEFAULT "$ENV{CCACHE_DIR}")
else()
  set(VANTOR_CCACHE_DIR_DEFAULT "${VANTOR_DEPS_DIR}/ccache")
endif()
set(VANTOR_CCACHE_DIR "${VANTOR_CCACHE_DIR_DEFAULT}" CACHE PATH "ccache's cache folder")

add_compile_options(-ffile-prefix-map=${VANTOR_ROOT}/=)
if(VANTOR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(VANTOR_LAUNCHER env CCACHE_DIR=${VANTOR_CCACHE_DIR} CCACHE_BASEDIR=${VANTOR_ROOT}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${VANTOR_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${VANTOR_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VANTOR_LAUNCHER})
endif()
