# Cross-compiling for 32-bit Windows with Debian's mingw-w64 (posix threads):
#   cmake --toolchain cmake/mingw-w64-i686.cmake -S . -B build-windows32
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MAP2CSV_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
