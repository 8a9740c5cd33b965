# Writes OUT, a C++ source that defines replay::PageTemplate(), from page.html with page.css and
# page.js put in place of its /*@PAGE_CSS@*/ and /*@PAGE_JS@*/ markers.
# Usage: cmake -DDIR=<tools/replay> -DOUT=<file.cpp> -P embed.cmake
file(READ ${DIR}/page.html page)
file(READ ${DIR}/page.css css)
file(READ ${DIR}/page.js js)
string(REPLACE "/*@PAGE_CSS@*/" "${css}" page "${page}")
string(REPLACE "/*@PAGE_JS@*/" "${js}" page "${page}")
string(FIND "${page}" ")drover_page\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "the replay page holds the text that ends its C++ literal")
endif()
file(WRITE ${OUT} "// Generated from tools/replay/page.html, page.css and page.js by embed.cmake.\n"
  "#include \"page.h\"\n\nnamespace replay {\n\nconst char* PageTemplate() {\n"
  "  return R\"drover_page(${page})drover_page\";\n}\n\n}  // namespace replay\n")
