// The camps the plug-in plays with: the shipped table. A build with a table of its own (a test's
// extra camp) replaces this file and nothing else.
#include "state/camps.h"

const CampList Camps = {ShippedCamps, ShippedCampCount};
