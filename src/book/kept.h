// What each entry of the ranch book keeps besides its cows and cowboys: the switches, the standing
// and the pace, one row each. The change check, the entry, the writer and reader and the stand-up
// all walk this one list, so a new setting the book keeps is one row here.
#pragma once

// X(name, line, word, kind, low, high, fallback, ranch value, change)
//   name        BookKept##name indexes the entry's values
//   line, word  the entry's line the value is written on ("switches", "standing") and the word
//               before it; rows of one line stand together, in the order the line holds them
//   kind        Flag (0 or 1), Whole (an integer), Decimal (two places)
//   low, high   its bounds, read and kept; fallback: kept in place of a value that is no number
//   ranch value the mode's own global it is taken from and stood up into (ranch/state.h)
//   change      the word an entry gives for a change of this value alone
#define BOOK_KEPT_FIELDS(X)                                                                             \
  X(Herding, "switches", "herding", Flag, 0, 1, 0, HerdingActive, "switch")                              \
  X(Raids, "switches", "raids", Flag, 0, 1, 0, RustlersEnabled, "switch")                                \
  X(CowboysOn, "switches", "cowboys", Flag, 0, 1, 1, CowboysEnabled, "switch")                           \
  X(Overlay, "switches", "overlay", Flag, 0, 1, 1, HudVisible, "switch")                                 \
  X(Reputation, "standing", "reputation", Whole, ReputationMin, ReputationMax, 0, Reputation, "standing") \
  X(HerdingSkill, "standing", "skill", Whole, 0, HerdingSkillMax, 1, HerdingSkill, "standing")           \
  X(Pace, "standing", "pace", Decimal, 0, BookPaceMax, 1, HerdSpeed, "pace")
