# Windows-only build pieces: the script hook's import library and the static runtime rule.
# Included by src/CMakeLists.txt when cross-building, with either MinGW-w64 toolchain file.

if(NOT DROVER_DLLTOOL)
  find_program(DROVER_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
endif()

# The hook exports MSVC-decorated C++ names; the .def maps the plug-in's plain extern "C"
# names onto them, so the plug-in needs nothing of the hook but this import library.
set(DROVER_HOOK_DEF ${PROJECT_SOURCE_DIR}/src/host/ScriptHookRDR2.def)
set(DROVER_HOOK_IMPLIB ${CMAKE_BINARY_DIR}/lib/libScriptHookRDR2.a)
add_custom_command(
  OUTPUT ${DROVER_HOOK_IMPLIB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
  COMMAND ${DROVER_DLLTOOL} --input-def ${DROVER_HOOK_DEF} --output-lib ${DROVER_HOOK_IMPLIB}
  DEPENDS ${DROVER_HOOK_DEF}
  COMMENT "Import library for ScriptHookRDR2.dll"
  VERBATIM)
add_custom_target(ScriptHookRDR2_implib DEPENDS ${DROVER_HOOK_IMPLIB})
add_library(ScriptHookRDR2_imports INTERFACE)
add_dependencies(ScriptHookRDR2_imports ScriptHookRDR2_implib)
target_link_libraries(ScriptHookRDR2_imports INTERFACE ${DROVER_HOOK_IMPLIB})

# A player's game folder has no MinGW runtime DLLs: link libstdc++ and libgcc in (and, in the posix
# thread model of the test tools, winpthread).
function(drover_static_runtime target)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()
