# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads),
# running the built tests under Wine:
#   cmake --toolchain cmake/mingw-w64-x86_64.cmake -S . -B build-windows
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MAP2CSV_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
