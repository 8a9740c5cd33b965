// What the files beside the plug-in share on every system: a whole file read through the
// platform's opening of it.
#include "host/files.h"

#include <cerrno>
#include <cstring>

bool ReadPluginFile(const char* name, std::size_t maxBytes, std::string* bytes, bool* missing, std::string* why) {
  std::string reason;
  *missing = false;
  std::FILE* file = OpenPluginFileForReading(name, missing, &reason);
  if (file == nullptr) {
    if (why != nullptr) *why = reason;
    return false;
  }
  bytes->clear();
  char chunk[4096];
  std::size_t n = 0;
  while (bytes->size() <= maxBytes && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, n);
  bool read = std::ferror(file) == 0;
  int error = errno;
  std::fclose(file);
  if (!read && why != nullptr) *why = std::strerror(error);
  if (bytes->size() > maxBytes + 1) bytes->resize(maxBytes + 1);
  return read;
}
