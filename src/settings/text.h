// The settings file's bytes as lines of text, as Notepad and other editors save them.
#pragma once

#include <cstddef>
#include <string>

// The file's text as UTF-8: a UTF-8 byte-order mark is dropped, and UTF-16 with its mark (either
// byte order) is converted; anything else is kept as it is.
std::string AsUtf8(const std::string& bytes);

// The line that starts at *at, without its end, and *at moved past that end (CR LF, LF or CR).
std::string NextLine(const std::string& text, std::size_t* at);

// Well-formed UTF-8 with no control character but the tab.
bool IsText(const std::string& line);

// The line without its comment (';' or '#' first on the line, or after a blank).
std::string WithoutComment(const std::string& line);
