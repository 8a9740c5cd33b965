// The Windows C runtime's rand/srand for the host build: the same linear congruential generator,
// so one seed draws the same numbers on both targets; largest value 32767.
#include "host/platform.h"

static uint32_t RandState = 1;  // the runtime's default seed

void RuntimeSrand(unsigned seed) { RandState = seed; }

int RuntimeRand() {
  RandState = RandState * 214013u + 2531011u;
  return static_cast<int>((RandState >> 16) & 0x7FFFu);
}
