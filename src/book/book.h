// The ranch book, Drover.ranch beside the plug-in: with [Ranch] KeepRanch, the ranch as it stood
// after each change that matters, stamped with the game's calendar, and the ranch stood up again
// from it at each start of the script. No native names the save being loaded, so the book keeps
// every history the player makes (what was played after each start) and marks, while the game
// may save (the pause menu up, an autosave pending), the calendar and the entry in force: a load
// stands up the entry of the history its save was made in, found by the calendar the save
// brought back. The cows and cowboys paid for before the save come back, none paid after.
#pragma once

#include <cstdint>

constexpr int32_t BookDrivePeriodMs = 60000;  // game time: while herding, the herd's place at most this often

// Each start of the script, after the settings are read, before the loop's set-up. With KeepRanch:
// deletes what an earlier start left in the world, waits frame by frame until no loading screen
// is up and the player is in control, reads the calendar as it was on the first frame the
// loading screen was down, reads the book, finds the ranch of the loaded save (pages.h,
// FindRanchOfSave), writes that as the start of the history played now and only then stands it
// up: the cows where the herd was, the cowboys with their names, skills and wages, the switches
// and standing, nothing charged, the wage clock run on to the save. A damaged book is moved
// aside (book_file.h) and the ranch starts afresh; a book that cannot be read is left alone and
// the ranch is not kept in this start. Nothing is stood up before the book could be written:
// until it can, the passes try again. Log lines say what came back and why. Without KeepRanch
// nothing is read, written or waited for, and an earlier start's characters are handed back.
void StandRanchUpAgain();

// Each start of the script, before the earlier start's lists are emptied: the characters it left
// are set aside, for StandRanchUpAgain to delete before it stands the ranch up (with KeepRanch,
// the book brings them back: one herd at a time) or else to hand back to the game.
void SetEarlierStartsCharactersAside();

// A step of each pass, `now` the game time read at its start. With KeepRanch, once the ranch
// changed (a purchase, a sale, a hire, a dismissal, a desertion, a cow or cowboy lost, a switch,
// the standing, the pace), and while herding at most every BookDrivePeriodMs, the ranch as it
// stands becomes the played history's newest entry, handed to the writer; while the game may
// save, the calendar is marked as a save moment of that entry. A pass where nothing changed asks
// the game only whether a loading screen is up or a save may be made and compares a few numbers.
// A loading screen after which the calendar went back, or the ranch's characters are all gone,
// may be a save the game loaded while the script ran on (the hook need not start it again): the
// ranch is stood up from the book as at a start.
void KeepRanchBook(int32_t now);
// The same on each frame of a wait inside a pass (the loop's wait keeper): a save the game makes
// while the pass waits finds the book as the pass has left the ranch so far.
void KeepRanchBookBeforeAWait();
