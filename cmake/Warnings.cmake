# One warning set for every target of both builds: programs, libraries, tests,
# tools and generators. Included once at the top, before any target exists.
# CI (tools/test.sh) turns warnings into errors with ORV_WARNINGS_AS_ERRORS.
option(ORV_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

set(ORV_WARNINGS
  -Wall -Wextra -Wpedantic
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast -Wcast-qual
  -Wconversion -Wdouble-promotion -Wformat=2 -Wundef -Wmissing-declarations -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ORV_WARNINGS -Wduplicated-cond -Wlogical-op)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Clang's -Wconversion also covers signedness, which GCC's leaves out: keep
  # the two compilers to the same set.
  list(APPEND ORV_WARNINGS -Wno-sign-conversion)
endif()
if(ORV_WARNINGS_AS_ERRORS)
  list(APPEND ORV_WARNINGS -Werror)
endif()

# C and C++ only: the resource compiler takes no warning options. Code that
# is not ours (GoogleTest built from its sources for the Windows tests) is
# marked ORV_NOT_OURS and keeps its authors' settings.
set(ours "$<NOT:$<BOOL:$<TARGET_PROPERTY:ORV_NOT_OURS>>>")
add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,${ours}>:${ORV_WARNINGS}>")
