# Cross-building for 64-bit Windows with mingw-w64 (Debian's posix-threads compilers; linked statically).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
