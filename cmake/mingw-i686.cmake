# Cross-building for 32-bit Windows with mingw-w64 (Debian's posix-threads compilers; linked statically).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
