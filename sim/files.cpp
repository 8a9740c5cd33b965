// Copying the plug-in into a game folder of a test's own, on either target, with UTF-8 paths.
#include <filesystem>
#include <system_error>

#include "platform.h"

namespace sim {

std::string CopyIntoFolder(const std::string& file, const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path from = fs::u8path(file), to = fs::u8path(folder);
  fs::create_directories(to, ec);
  if (!ec) fs::copy_file(from, to / from.filename(), fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = ec.message();
    return "";
  }
  return (to / from.filename()).u8string();
}

}  // namespace sim
