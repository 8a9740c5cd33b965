// The settings file's bytes as lines of text: its encoding, its line ends and its comments.
#include "settings/text.h"

// The file's text as UTF-8: a UTF-8 byte-order mark is dropped, and UTF-16 with its mark
// (Notepad's "Unicode", either byte order) is converted. Anything else is read as it is: an "ANSI"
// file is UTF-8 wherever it holds only ASCII, and a line's other bytes are judged where they stand.
// A UTF-16 unit that is no character (a lone surrogate, an odd last byte) becomes a byte that no
// UTF-8 text holds, so that it costs only its line, and that only outside a comment.
std::string AsUtf8(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  bool little = bytes.compare(0, 2, "\xFF\xFE") == 0, big = bytes.compare(0, 2, "\xFE\xFF") == 0;
  if (!little && !big) return bytes;
  auto unitAt = [&](std::size_t i) {
    unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return little ? a | b << 8 : a << 8 | b;
  };
  const char NotText = '\xFF';
  std::string text;
  std::size_t i = 2;
  for (; i + 1 < bytes.size(); i += 2) {
    unsigned c = unitAt(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 && unitAt(i + 2) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      text += NotText;
      continue;
    }
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | c >> 18);
      text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  if (i < bytes.size()) text += NotText;
  return text;
}

// The line that starts at *at, without its end, and *at moved past that end: CR LF, LF or a lone
// CR (as Notepad and old Mac editors write them) each end a line.
std::string NextLine(const std::string& text, std::size_t* at) {
  std::size_t end = text.find_first_of("\r\n", *at);
  if (end == std::string::npos) end = text.size();
  std::string line = text.substr(*at, end - *at);
  *at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  return line;
}

// Well-formed UTF-8 with no control character but the tab.
bool IsText(const std::string& line) {
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
      ++i;
      continue;
    }
    int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (more < 0 || i + static_cast<std::size_t>(more) >= line.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// The line without its comment: a line whose first mark is ';' or '#' is all comment, and
// either mark after a blank starts one ("U ; the overlay", "[Start] # how it starts").
std::string WithoutComment(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == ';' || line[first] == '#') return "";
  for (std::size_t i = first + 1; i < line.size(); ++i)
    if ((line[i] == ';' || line[i] == '#') && (line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}
