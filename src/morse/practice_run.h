// The state of one code practice run and the steps its parts share: the
// window, the speed box, the live keys and the writing of sent characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"
#include "morse/core/keying.h"
#include "platform/files.h"

namespace velmora {

enum class PracticeMode { kRandom, kText };

// Every run starts afresh: 600 Hz, 10 words per minute, output at row 10,
// column 6.
struct PracticeRun {
  explicit PracticeRun(App& a) : app(a), keyer(a.platform) {}

  App& app;
  Keyer keyer;  // pitch, timing and the quit request
  PracticeMode mode = PracticeMode::kRandom;
  // While armed, the arrows, F9, F8 and Esc act as soon as they arrive and
  // never reach another key reader.
  bool keysArmed = false;
  int heldPauses = 0;  // F9 presses caught during a pause
  int outRow = 10, outColumn = 6;
  int pickCount = 0;   // random mode: characters chosen in the current group
  int shownCount = 0;  // random mode: characters written in the current group
  TextFileReader file;
  bool fileOpen = false;
};

// Limits of the live adjustments. They keep the 16-bit pitch and speed far
// from overflow: one step up from 14000 Hz is 15456.
constexpr int kMinPitch = 50, kMaxPitch = 14000;
constexpr int kMinWpm = 5, kMaxWpm = 50;

// The practice window with its key box and speed box.
void DrawPracticeWindow(PracticeRun& run, std::string_view title = " The Code Zibbet ");
// The speed and pitch in the speed box; the cursor stays where it was.
void ShowSpeed(PracticeRun& run);
// The pattern of the character going out, in the speed box.
void ShowPattern(PracticeRun& run, const std::string& pattern);

// Arms the live keys and acts on any already waiting.
void ArmLiveKeys(PracticeRun& run);
// Takes every armed key that has arrived and acts on it, in order. Runs
// while the keying waits on its tones; a pause waits inside it.
void CheckLiveKeys(PracticeRun& run);
// The pitch one step up or down from the given one, within the limits.
int RaisedPitch(int pitch);
int LoweredPitch(int pitch);

// Writes a sent character at the output position and moves it on.
void WriteRandomSymbol(PracticeRun& run, const std::string& symbol);
void WriteTextCharacter(PracticeRun& run, unsigned char ch);
// The black cell that separates two random groups, just after the last
// character written.
void WriteGroupGap(PracticeRun& run);

}  // namespace velmora
