# Cross build of the Windows test tools with Debian's MinGW-w64, posix thread model: GoogleTest
# needs std::mutex, which GCC 12's win32 model lacks. Drover.asi itself is still built with the
# win32 model (mingw-w64.cmake), in a build of its own under this one (src/CMakeLists.txt).
set(DROVER_MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
