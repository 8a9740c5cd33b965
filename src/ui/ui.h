// Presentation and tools: screen text, prompts and blips, the coordinate capture.
#pragma once

#include <string>

#include "host/types.h"

// Draws the text this frame at (x, y), screen fractions from the top left, fully opaque. The
// game reads the text when it draws the frame, after the script yields: the caller keeps it, unchanged,
// until then (the next pass of the loop). Nothing is copied.
void DrawHudText(const char* text, float x, float y, float scale, int32_t red, int32_t green, int32_t blue);
// Draws the text once, white, scale 1.0, at (0.5, 0.05); the caller's duty as for DrawHudText
// (a literal lives long enough).
void FlashMessage(const char* text);

// Texts held on screen through the frames a pass waits (a purchase's pause, a model load, the
// raid's ground): each group is drawn by its owner once a pass, and a frame of such a wait that
// its owner did not draw shows the group again as it was last drawn, if the frame before showed
// it. The texts are the owner's kept texts: the owner leaves them unchanged until it draws the
// group again (nothing of the owner's runs while the pass waits).
enum class HeldGroup { Overlay, StatusLine };
constexpr int HeldGroupCount = 2;
constexpr size_t HeldGroupRoom = 12;  // texts a group holds; the overlay draws at most eleven
// Starts the group's drawing for this frame, forgetting what it held. A group with a display time
// (showMs above 0) stops showing in a wait once that much game time has passed since `since`.
void BeginHeldGroup(HeldGroup group, int32_t since = 0, int32_t showMs = 0);
// Draws the text as DrawHudText does and holds it in the group; beyond the group's room it is
// drawn and not held.
void DrawHeldText(HeldGroup group, const char* text, float x, float y, float scale, int32_t red, int32_t green,
                  int32_t blue);
// The wait's keeper: draws each group the frame before showed and this frame has not drawn, if
// `shown` says the group may be seen in this frame (the screen may have gone dark meanwhile).
void KeepHeldTexts(bool (*shown)(HeldGroup group));

// Defines a prompt bound to the control action, stores its handle in slot, leaves it disabled and
// hidden. The label is handed over without a copy: it must live as long as the prompt.
void CreatePrompt(Prompt& slot, const char* controlAction, const char* label);
// A prompt kept from an earlier start of the script may be gone (a save load can clear the game's
// prompts): it is deleted only if the game still holds it, and nothing else is asked of it. The
// slot is zeroed either way; true when the prompt was still there.
bool DeletePromptIfValid(Prompt* slot);
// Deletes a prompt of this start and defines it afresh in the same slot, disabled and hidden: the
// one way to end a completion the game keeps through a restart of the prompt's modes.
void RemakePrompt(Prompt& slot, const char* controlAction, const char* label);
// A labelled blip at a fixed point.
Blip AddBlipAt(Hash style, Hash sprite, const char* label, const Vec3* position);
// Takes the blip off the map if it still exists.
void RemoveBlipIfExists(Blip* blip);

// The P key: the player's position and heading to the clipboard, or to player_coords.txt.
// The capture's file, in the game's working folder, written only when the clipboard fails.
constexpr char CoordinatesFileName[] = "player_coords.txt";
void CaptureCoordinates();
std::string FormatCoordinates(const Vec3& position, float heading);
bool WriteCoordinatesFile(const char* line);
