# What the two MinGW-w64 toolchain files share: the target, the compilers of the thread model the
# including file names in DROVER_MINGW_THREADS, and Wine for the test programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DROVER_MINGW_PREFIX x86_64-w64-mingw32)
# The suffixed names: the unsuffixed ones are alternatives that may point at either model.
find_program(CMAKE_C_COMPILER NAMES ${DROVER_MINGW_PREFIX}-gcc-${DROVER_MINGW_THREADS} REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${DROVER_MINGW_PREFIX}-g++-${DROVER_MINGW_THREADS} REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${DROVER_MINGW_PREFIX}-windres)
find_program(DROVER_DLLTOOL NAMES ${DROVER_MINGW_PREFIX}-dlltool REQUIRED)
# Compiler checks run in projects of their own, which must pick the same model.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DROVER_MINGW_THREADS)

set(CMAKE_FIND_ROOT_PATH /usr/${DROVER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs built for Windows run headless under Wine, in a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
