// The script fibre: a second stack on the host's thread that the script runs on. The host
// resumes it; the script suspends itself back to the host. One file per target implements it.
#pragma once

#include <cstddef>

struct Fibre;

// A fibre that will call entry(arg) when first resumed. Not started yet.
Fibre* FibreCreate(void (*entry)(void*), void* arg, std::size_t stackBytes);

// Host side: run the fibre until it suspends or its entry returns.
void FibreResume(Fibre* f);

// Fibre side: give control back to the host; returns when the host resumes the fibre again.
void FibreSuspend(Fibre* f);

// True once the entry function has returned; the fibre must not be resumed after that.
bool FibreFinished(const Fibre* f);

// Host side: frees the fibre and its stack. A suspended fibre is abandoned: whatever it was
// doing never continues.
void FibreDestroy(Fibre* f);
