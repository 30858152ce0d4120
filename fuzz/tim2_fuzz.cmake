# The TIM2 uploads under libFuzzer: include() this file from a clang build.
# It defines the target tim2_fuzz from the sources below; nothing else of the
# project is needed. Run it on fuzz/corpus/tim2_fuzz with -max_len=4096.
get_filename_component(VANTOR_TIM2_FUZZ_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_executable(tim2_fuzz
  ${CMAKE_CURRENT_LIST_DIR}/tim2_fuzz.cpp
  ${VANTOR_TIM2_FUZZ_ROOT}/game/2d/tim2.cpp
  ${VANTOR_TIM2_FUZZ_ROOT}/game/file/pack.cpp
  ${VANTOR_TIM2_FUZZ_ROOT}/ps2/libgraph.cpp)
target_compile_features(tim2_fuzz PRIVATE cxx_std_20)
target_include_directories(tim2_fuzz PRIVATE ${VANTOR_TIM2_FUZZ_ROOT})
target_compile_options(tim2_fuzz PRIVATE -ffp-contract=off -fsanitize=fuzzer,address,undefined)
target_link_options(tim2_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
