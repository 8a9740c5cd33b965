# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DROVER_MINGW_PREFIX x86_64-w64-mingw32)

# Prefer the explicitly posix-threaded compilers: the unsuffixed names are alternatives that
# may point at the win32 thread model, which lacks std::thread and std::mutex in GCC 12.
find_program(CMAKE_C_COMPILER NAMES ${DROVER_MINGW_PREFIX}-gcc-posix ${DROVER_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${DROVER_MINGW_PREFIX}-g++-posix ${DROVER_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${DROVER_MINGW_PREFIX}-windres)
find_program(DROVER_DLLTOOL NAMES ${DROVER_MINGW_PREFIX}-dlltool REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${DROVER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs built for Windows run headless under Wine, in a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
