// The disk under the plug-in's folder as far as the ranch book meets it: faults on Drover.ranch
// and Drover.ranch.new on demand, a slow disk, and the background writer kept in step with the
// frames, so that what a frame sees of a write is the same in every run, on every machine.
//
// In step: a step of a write on a slow disk ends at a later frame, not after real time; the host
// lets the writer run until it has done its work or waits on such a step, at the end of each
// frame and after waking it at the start of the next; and the frame that hands bytes over is not
// told how any write went.
#pragma once

#include <cstdint>
#include <string>

#include "sim_api.h"

namespace sim {

struct DiskFaults {
  bool readOnly = false;  // Drover.ranch is marked read-only: it can be read, not replaced
  bool held = false;      // another program has Drover.ranch open and shares it with nobody
  bool full = false;      // no room left: writing a new file's bytes fails
  bool noRight = false;   // the folder may not be written: no new file can be made in it
  int32_t slowMs = 0;     // each write, flush and rename of the book takes this long
  // The slow disk takes its time in real time and the writer runs free of the frames: the
  // benchmarks measure what the frames of a real game would cost. Runs are not repeatable then.
  bool realTime = false;
};

// The steps a write and a read of a file are made of, as the simulated disk hears of them.
enum DiskStep { DiskOpenToRead = 1, DiskCreateNew = 2, DiskWrite = 3, DiskFlush = 4, DiskRename = 5 };

// The faults in force; set between frames. Cleared when a host is made.
SIM_API DiskFaults& Disk();
void ResetDisk();

// Whether the path names one of the book's files.
bool IsBookFile(const std::string& path);
bool IsBookFile(const std::wstring& path);

// The fault the disk answers a step on a path with: an errno value, 0 for none. On a slow disk
// a write, flush or rename waits first (frames in step, real time otherwise). Any thread.
int DiskFault(int step, const std::string& path);

// The writer's comings and goings (any thread), and whether the frame may see how the latest
// write went (the script fibre).
void DiskWriterBusy(bool busy);
bool DiskWriterMayReport();

// Threads the plug-in starts (the simulated CreateThread): counted until their function returns.
void DiskThreadStarts();
void DiskThreadEnds();
// The plug-in is being unloaded: no frame comes before the next load's, so a slow step under way
// ends without waiting for one.
SIM_API void DiskUnloading();
// Until every thread the plug-in started has ended (DiskUnloading first): the system holds the
// plug-in loaded till then.
void WaitForPluginThreads();

// The host's frame loop: at a frame's start (the writer woken where its disk step has ended, then
// let run until it is done or waits again), and at its end.
void DiskFrameStarts(uint64_t frame);
void DiskFrameEnds();

}  // namespace sim
