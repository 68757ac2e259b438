// Keys, mouse and the single-line field editor.
//
// Waiting never spins: a poll that finds nothing blocks inside the platform
// until input arrives or the clock's next second is due, so loops that poll
// and refresh a clock behave as before and an idle program uses no CPU.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace velmora {

// Reads and discards keys until none is waiting.
void FlushKeys(Platform& platform);

// Waits for a key whose character, with a to z folded to A to Z, occurs in
// set (any character key when set is empty); extended keys are ignored.
// Gives the folded character.
char GetKeyFromSet(Platform& platform, const std::string& set);

// Reads a waiting key (key = character, scan = scan code; both 0 when none)
// and, when mouseButtons is not 0, the button presses since the last poll.
// When nothing is there it waits at most until the clock's next second.
void PollInput(Platform& platform, int mouseButtons, int& key, int& scan, int& leftPresses,
               int& rightPresses);

// Waits n x 18 clock ticks.
void DelaySeconds(Platform& platform, int n);

// Waits for any key and discards it; F1 to F9 arrive as the characters 201
// to 209. Mouse buttons do not count.
KeyPress WaitKey(Platform& platform);

// The notice centered on row in the current colors, then any key as WaitKey
// takes it. The notice stays.
void WaitKeyWithNotice(Console& console, int row, std::string_view notice);

// " Press any key to continue " on row 24 until a key comes (or, given a
// wait, until it returns), then the row is wiped black, the cursor goes back
// where it was and the colors go back to restoreFg on restoreBg.
void PressAnyKey(Console& console, int restoreFg, int restoreBg,
                 const std::function<void()>& wait = {});

// The mouse in cells.
void MouseGetCell(Platform& platform, int& row, int& col);
void MouseSetCell(Platform& platform, int row, int col);
void MouseLimitCells(Platform& platform, int top, int left, int bottom, int right);
// The cell where the left button last went down, which the pointer may have
// left since.
void MousePressCell(Platform& platform, int& row, int& col);
// Notches the wheel turned since the last call: positive toward the user
// (down), negative away. The press counts of PollInput do not include them.
int MouseTakeWheel(Platform& platform);

// Character classes of the field editor's mask. Letters are A to Z, a to z
// and the letters of the code page's upper half (which are also kHigh).
namespace charclass {
constexpr int kLetters = 1, kDigits = 2, kOther = 4, kHigh = 16, kBlank = 32;
}  // namespace charclass

// Also clears the list of refused characters (EditSettings::refused).
void EditFieldSetup(Console& console, const std::string& fill, bool exitOnOtherKeys,
                    bool beepOnInvalid, bool beepWhenFull, bool noWait);

// Edits text (its size is the field width) in place from the cursor
// position. length is the content length in and out; exitCode is 13 for
// Enter, 27 for Esc, minus the scan code of another extended key when the
// settings allow it, 0 for a field of width 0.
void EditField(Console& console, std::string& text, int& length, int mask, bool mustFill, Attr attr,
               int& exitCode);

}  // namespace velmora
