// One camp more than the shipped ones: a buy camp on open ground between the two sale camps, for
// a plug-in built with it (extra_camp.cpp) and the test that plays it (camps_test.cpp).
#pragma once

#include "state/camps.h"

inline constexpr Camp ExtraBuyCamp = {CampKind::Buy, {-500.0f, -300.0f, 80.0f}, "a test ranch"};
