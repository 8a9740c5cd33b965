// The simulated disk of the plug-in's folder: the book's file faults, the slow disk, and the
// background writer kept in step with the frames.
#include "disk.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sim {

namespace {

constexpr int64_t FrameMs = 33;  // a slow step's frames are counted at 30 frames a second

// One process, one plug-in at a time. The lock guards everything below it.
DiskFaults Faults;
std::mutex Lock;
std::condition_variable Changed;
uint64_t Frame = 0;               // the host's frame
bool WriterBusy = false;          // bytes handed over and not yet all done
bool HandedOverThisFrame = false;
bool WriterWaits = false;         // the writer waits on a slow step
uint64_t WriterWaitsUntil = 0;    // for this frame
int ThreadsRunning = 0;           // started by the plug-in, not yet ended
bool Unloading = false;           // no frame comes till the next starts: a slow step ends at once

bool EndsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The writer has done its work and its thread has left the plug-in's code, or it waits on a slow
// step that ends at a later frame.
bool Settled() { return (!WriterBusy && ThreadsRunning == 0) || (WriterWaits && WriterWaitsUntil > Frame); }

}  // namespace

DiskFaults& Disk() { return Faults; }

void ResetDisk() {
  std::lock_guard<std::mutex> hold(Lock);
  Faults = DiskFaults();
  Frame = 0;
  WriterBusy = HandedOverThisFrame = WriterWaits = Unloading = false;
}

bool IsBookFile(const std::string& path) {
  return EndsWith(path, "Drover.ranch") || EndsWith(path, "Drover.ranch.new");
}

bool IsBookFile(const std::wstring& path) {
  return IsBookFile(std::string(path.begin(), path.end()));
}

int DiskFault(int step, const std::string& path) {
  if (!IsBookFile(path)) return 0;
  bool slowStep = step == DiskWrite || step == DiskFlush || step == DiskRename;
  if (slowStep && Faults.slowMs > 0) {
    if (Faults.realTime) {
      std::this_thread::sleep_for(std::chrono::milliseconds(Faults.slowMs));
    } else {
      std::unique_lock<std::mutex> hold(Lock);
      WriterWaits = true;
      WriterWaitsUntil = Frame + static_cast<uint64_t>((Faults.slowMs + FrameMs - 1) / FrameMs);
      Changed.notify_all();
      Changed.wait(hold, [] { return Frame >= WriterWaitsUntil || Unloading; });
      WriterWaits = false;
    }
  }
  bool book = EndsWith(path, "Drover.ranch");
  switch (step) {
    case DiskOpenToRead: return book && Faults.held ? EBUSY : 0;
    case DiskCreateNew: return Faults.noRight ? EACCES : 0;
    case DiskWrite: return Faults.full ? ENOSPC : 0;
    case DiskRename:
      if (Faults.held) return EBUSY;
      if (Faults.readOnly) return EROFS;
      return Faults.noRight ? EACCES : 0;
    default: return 0;
  }
}

void DiskWriterBusy(bool busy) {
  std::lock_guard<std::mutex> hold(Lock);
  WriterBusy = busy;
  if (busy) HandedOverThisFrame = true;
  Changed.notify_all();
}

bool DiskWriterMayReport() {
  std::lock_guard<std::mutex> hold(Lock);
  return Faults.realTime || !HandedOverThisFrame;
}

void DiskThreadStarts() {
  std::lock_guard<std::mutex> hold(Lock);
  ++ThreadsRunning;
}

void DiskThreadEnds() {
  std::lock_guard<std::mutex> hold(Lock);
  --ThreadsRunning;
  Changed.notify_all();
}

void DiskUnloading() {
  std::lock_guard<std::mutex> hold(Lock);
  Unloading = true;
  Changed.notify_all();
}

void WaitForPluginThreads() {
  DiskUnloading();
  std::unique_lock<std::mutex> hold(Lock);
  Changed.wait(hold, [] { return ThreadsRunning == 0; });
}

void DiskFrameStarts(uint64_t frame) {
  std::unique_lock<std::mutex> hold(Lock);
  Frame = frame;
  HandedOverThisFrame = false;
  Unloading = false;
  Changed.notify_all();
  if (!Faults.realTime) Changed.wait(hold, Settled);
}

void DiskFrameEnds() {
  std::unique_lock<std::mutex> hold(Lock);
  if (!Faults.realTime) Changed.wait(hold, Settled);
}

}  // namespace sim
