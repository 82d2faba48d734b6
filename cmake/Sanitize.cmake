# The sanitizer build (ORV_SANITIZE, tools/test.sh's build-asan): the native
# code and its tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# where any fault stops the test. It builds no Windows programs. Built with
# clang it also holds the libFuzzer targets (fuzz/), so all code is compiled
# with the coverage they steer by.
option(ORV_SANITIZE "Build the native code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NOT ORV_SANITIZE)
  return()
endif()

set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${sanitizers} -O1)
add_link_options(${sanitizers})
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
