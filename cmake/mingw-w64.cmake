# Cross build of Drover.asi for 64-bit Windows with Debian's MinGW-w64, win32 thread model.
#
# Not the posix model: its runtime (winpthreads), linked statically into the DLL, imports thread
# suspension, thread contexts, process handles and a vectored exception handler, the very imports
# by which virus scanners single out code injected into a game. The plug-in starts no thread and
# needs none of it. The Windows test tools need std::mutex and build with mingw-w64-posix.cmake.
set(DROVER_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
