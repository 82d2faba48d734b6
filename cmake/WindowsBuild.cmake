# Settings of the 32-bit Windows build: static programs that need no runtime DLLs.
enable_language(RC)
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
# The programs are for Windows XP and later: the headers then declare only what
# XP has, so a newer function fails to compile (the import check in
# tools/imports is the second guard). A newer one is looked up at run time.
add_compile_definitions(_WIN32_WINNT=0x0501 WINVER=0x0501)

# GoogleTest from Debian's sources for the Windows test programs. Its own
# build needs std::mutex, which the win32-thread MinGW lacks: this target gets
# a Notification that waits on a Win32 event instead.
set(GTEST_SOURCE /usr/src/googletest/googletest)
add_library(windows_gtest STATIC EXCLUDE_FROM_ALL
  ${GTEST_SOURCE}/src/gtest-all.cc ${GTEST_SOURCE}/src/gtest_main.cc)
target_include_directories(windows_gtest SYSTEM PUBLIC ${GTEST_SOURCE}/include PRIVATE ${GTEST_SOURCE})
target_compile_definitions(windows_gtest PUBLIC GTEST_HAS_PTHREAD=0 GTEST_HAS_NOTIFICATION_=1)
target_compile_options(windows_gtest PUBLIC -include ${CMAKE_CURRENT_LIST_DIR}/GtestWin32Notification.h)
set_target_properties(windows_gtest PROPERTIES ORV_NOT_OURS ON)
