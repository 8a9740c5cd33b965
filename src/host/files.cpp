// What the files beside the plug-in share on every system: a whole file read through the
// platform's opening of it.
#include "host/files.h"

bool ReadPluginFile(const char* name, std::size_t maxBytes, std::string* bytes, bool* missing) {
  std::string why;
  *missing = false;
  std::FILE* file = OpenPluginFileForReading(name, missing, &why);
  if (file == nullptr) return false;
  bytes->clear();
  char chunk[4096];
  std::size_t n = 0;
  while (bytes->size() <= maxBytes && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, n);
  bool read = std::ferror(file) == 0;
  std::fclose(file);
  if (bytes->size() > maxBytes + 1) bytes->resize(maxBytes + 1);
  return read;
}
