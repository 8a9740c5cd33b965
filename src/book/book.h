// The ranch book, Drover.ranch beside the plug-in: with [Ranch] KeepRanch, the ranch as it stood
// after each change that matters, stamped with the game's calendar, and the ranch stood up again
// from it at each start of the script. The calendar travels with the game's saves and only moves
// forward within a playthrough, so the entry no later than the calendar at a start is the ranch
// the loaded save knew: the cows and cowboys paid for before the save was made, none paid after.
#pragma once

#include <cstdint>

constexpr int32_t BookDrivePeriodMs = 60000;  // game time: while herding, the herd's place at most this often

// Each start of the script, after the settings are read, before the loop's set-up. With KeepRanch:
// waits frame by frame until no loading screen is up and the player is in control, reads the
// calendar and the book, drops the entries stamped later (a future the loaded save never saw),
// and stands the ranch up as the latest entry left has it: the cows where the herd was, the
// cowboys with their names, skills and wages, the switches and standing, nothing charged. A
// damaged book is moved aside (book_file.h) and the ranch starts afresh; a book that cannot be
// read is left alone and the ranch is not kept in this start. Nothing is stood up before the book
// could be written: until it can, the passes try again. One log line says what came back.
// Without KeepRanch nothing is read, written or waited for.
void StandRanchUpAgain();

// Each start of the script, before the earlier start's lists are emptied: the characters it left
// are set aside, for StandRanchUpAgain to delete before it stands the ranch up (with KeepRanch,
// the book brings them back: one herd at a time) or else to hand back to the game.
void SetEarlierStartsCharactersAside();

// A step of each pass, `now` the game time read at its start. With KeepRanch, once the ranch
// changed (a purchase, a sale, a hire, a dismissal, a desertion, a cow or cowboy lost, a switch,
// the standing, the pace), and while herding at most every BookDrivePeriodMs, the ranch as it
// stands becomes the book's newest entry, the file replaced whole. A pass where nothing changed
// asks the game only whether a loading screen is up and compares a few numbers. A loading screen
// after which the calendar went back, or the ranch's characters are all gone, is a save the game
// loaded while the script ran on (the hook need not start it again): the ranch is stood up from
// the book as at a start.
void KeepRanchBook(int32_t now);
// The same on each frame of a wait inside a pass (the loop's wait keeper): a save the game makes
// while the pass waits finds the book as the pass has left the ranch so far.
void KeepRanchBookBeforeAWait();
