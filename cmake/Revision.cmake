# The log's banner names the source revision and the build configuration.
execute_process(COMMAND git rev-parse --short=12 HEAD
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE VANTOR_REVISION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT VANTOR_REVISION)
  set(VANTOR_REVISION "unknown")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/vantor_build_info.h.in
  ${CMAKE_BINARY_DIR}/generated/vantor_build_info.h @ONLY)
