// Files beside the plug-in, host build: the folder of Drover.so as the dynamic loader knows it.
#include "host/files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

const char* const TextLineEnd = "\n";

// The simulated machine hears of each step of a replacing write (1 the new file made, 2 written,
// 3 flushed, 4 closed, 5 in the old one's place), so that it can cut the power between two of them.
extern "C" void HostFileWriteStep(int step);
// The simulated machine's disk: the fault it answers a step on a file with (an errno, 0 for
// none), taking as long as its disk takes; and the background writer's comings and goings, by
// which it keeps what a frame sees of a write the same from run to run. A step is one of:
enum HostFileStep { OpenToRead = 1, CreateNew = 2, WriteBytes = 3, FlushBytes = 4, RenameOver = 5 };
extern "C" int HostFileFault(int step, const char* path);
extern "C" void HostFileWriterBusy(int busy);  // 1: bytes handed over; 0: the writer has done them all
extern "C" int HostFileWriterMayReport();      // 0: the frame may not yet see how the latest went
// The simulated system's CreateThread: runs fn(arg) on a thread of its own and, as
// FreeLibraryAndExitThread does on Windows, holds the plug-in loaded until fn has returned; no
// code of ours runs on the thread after that. False when no thread could be made.
extern "C" int HostStartThread(void (*fn)(void*), void* arg);

void RememberPluginModule(HMODULE) {}

std::string PluginFolder() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&PluginFolder), &info) == 0 || info.dli_fname == nullptr) return "";
  char* full = realpath(info.dli_fname, nullptr);
  std::string path = full != nullptr ? full : info.dli_fname;
  std::free(full);
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string PathBesidePlugin(const char* name) {
  std::string folder = PluginFolder();
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

static FileError ErrorOf(int e) {
  FileError error;
  switch (e) {
    case ENOENT: error.fault = FileFault::Missing; break;
    case EROFS: error.fault = FileFault::ReadOnly; break;
    case ENOSPC: case EDQUOT: error.fault = FileFault::DiskFull; break;
    case EBUSY: case ETXTBSY: error.fault = FileFault::Held; break;
    case EACCES: case EPERM: error.fault = FileFault::NoRight; break;
    default: error.fault = FileFault::Other; break;
  }
  error.system = std::strerror(e);
  return error;
}

bool ReadPluginFileOrSayWhy(const char* name, std::size_t maxBytes, std::string* bytes, FileError* error) {
  std::string path = PathBesidePlugin(name);
  int fault = HostFileFault(OpenToRead, path.c_str());
  int fd = fault != 0 ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = ErrorOf(fault != 0 ? fault : errno);
    return false;
  }
  bytes->clear();
  char chunk[4096];
  ssize_t n = 0;
  while (bytes->size() <= maxBytes && (n = read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    bytes->append(chunk, static_cast<std::size_t>(n));
  }
  int e = errno;
  close(fd);
  if (n < 0) {
    *error = ErrorOf(e);
    return false;
  }
  if (bytes->size() > maxBytes + 1) bytes->resize(maxBytes + 1);
  *error = FileError();
  return true;
}

bool MovePluginFileToAFreeName(const char* from, const char* to) {
  std::string target = PathBesidePlugin(to);
  // A hard link fails where the name is taken; the old name then goes.
  if (link(PathBesidePlugin(from).c_str(), target.c_str()) != 0) return false;
  return unlink(PathBesidePlugin(from).c_str()) == 0;
}

bool PluginFileExists(const char* name) { return access(PathBesidePlugin(name).c_str(), F_OK) == 0; }

std::FILE* OpenPluginFileForReading(const char* name, bool* missing, std::string* why) {
  std::FILE* file = std::fopen(PathBesidePlugin(name).c_str(), "rb");
  if (file == nullptr) {
    *missing = errno == ENOENT;
    *why = std::strerror(errno);
  }
  return file;
}

AppendFile CreatePluginAppendFile(const char* name) {
  int fd = open(PathBesidePlugin(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return reinterpret_cast<AppendFile>(static_cast<intptr_t>(fd) + 1);
}

bool AppendToFile(AppendFile file, const char* bytes, std::size_t count) {
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(file) - 1);
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

void CloseAppendFile(AppendFile file) { close(static_cast<int>(reinterpret_cast<intptr_t>(file) - 1)); }

// Each step asks the simulated disk first; a failure leaves the old file, the new one removed.
static FileError ReplaceWhole(const std::string& path, const std::string& bytes) {
  std::string fresh = path + ".new";
  int fault = HostFileFault(CreateNew, fresh.c_str());
  int fd = fault != 0 ? -1 : open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ErrorOf(fault != 0 ? fault : errno);
  HostFileWriteStep(1);
  AppendFile file = reinterpret_cast<AppendFile>(static_cast<intptr_t>(fd) + 1);
  fault = HostFileFault(WriteBytes, fresh.c_str());
  bool written = fault == 0 && AppendToFile(file, bytes.data(), bytes.size());
  if (!written && fault == 0) fault = errno;
  HostFileWriteStep(2);
  if (written && (fault = HostFileFault(FlushBytes, fresh.c_str())) == 0 && fsync(fd) != 0) fault = errno;
  HostFileWriteStep(3);
  if (close(fd) != 0 && fault == 0) fault = errno;
  HostFileWriteStep(4);
  if (fault != 0) {
    unlink(fresh.c_str());
    return ErrorOf(fault);
  }
  fault = HostFileFault(RenameOver, path.c_str());
  if (fault == 0 && rename(fresh.c_str(), path.c_str()) != 0) fault = errno;
  HostFileWriteStep(5);
  return fault != 0 ? ErrorOf(fault) : FileError();
}

// The background writer: one thread at a time, started by a handover when none runs, ending once
// no bytes wait; the simulated system holds the plug-in loaded while it runs.
namespace {

// Whole load. The lock guards every field.
std::mutex WriterLock;
std::string WriterPath;                               // the file replaced
std::shared_ptr<const std::string> WriterWaiting;     // the newest bytes not yet taken up
bool WriterRunning = false;                           // a thread writes or is about to end
bool WriterDone = true;                               // no bytes wait or are being written
FileError WriterOutcome;                              // of the last write ended

void WriteWhileBytesWait(void*) {
  for (;;) {
    std::shared_ptr<const std::string> bytes;
    std::string path;
    {
      std::lock_guard<std::mutex> hold(WriterLock);
      if (!WriterWaiting) {
        WriterRunning = false;
        WriterDone = true;
        HostFileWriterBusy(0);
        return;
      }
      bytes.swap(WriterWaiting);
      path = WriterPath;
    }
    FileError outcome = ReplaceWhole(path, *bytes);
    std::lock_guard<std::mutex> hold(WriterLock);
    WriterOutcome = outcome;
  }
}

}  // namespace

void HandOverFileReplacement(const char* name, std::shared_ptr<const std::string> bytes) {
  std::string path = PathBesidePlugin(name);
  std::lock_guard<std::mutex> hold(WriterLock);
  WriterPath = path;
  WriterWaiting = std::move(bytes);
  WriterDone = false;
  HostFileWriterBusy(1);
  if (WriterRunning) return;
  WriterRunning = true;
  if (HostStartThread(WriteWhileBytesWait, nullptr) != 0) return;
  // No thread to write: the handover ends as a failed write, tried again as any other.
  WriterWaiting.reset();
  WriterRunning = false;
  WriterDone = true;
  WriterOutcome = ErrorOf(EAGAIN);
  HostFileWriterBusy(0);
}

bool FileReplacementDone(FileError* error) {
  if (HostFileWriterMayReport() == 0) return false;
  std::lock_guard<std::mutex> hold(WriterLock);
  if (!WriterDone) return false;
  *error = WriterOutcome;
  return true;
}

void ReleaseFileReplacement() {}
