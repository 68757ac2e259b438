// The keys that act while code goes out: the arrows change pitch and
// speed, F9 pauses, F8 or Esc quits. They are taken from the key queue as soon as
// they arrive, even while a tone sounds. The tone sounding then finishes
// (only a quit cuts it short), and every tone not yet heard, even one already
// queued ahead of the sound, follows the change. Every other key is left in
// the queue for whoever reads keys next.
#include <algorithm>
#include <string>

#include "base/number_text.h"
#include "morse/practice_run.h"
#include "ui/console.h"
#include "ui/input.h"

namespace velmora {

namespace {

constexpr std::uint8_t kEscKey = 27;

bool IsLiveKey(const KeyPress& key) {
  if (key.ch == kEscKey) return true;
  if (key.ch != 0) return false;
  switch (key.scan) {
    case scan::kUp:
    case scan::kDown:
    case scan::kLeft:
    case scan::kRight:
    case scan::kF9:
    case scan::kF8:
      return true;
    default:
      return false;
  }
}

// Removes the oldest armed key from the queue; false when there is none.
bool TakeLiveKey(PracticeRun& run, KeyPress& key) {
  if (!run.keysArmed) return false;
  std::deque<KeyPress>& keys = run.app.platform.Keys();
  const auto found = std::find_if(keys.begin(), keys.end(), IsLiveKey);
  if (found == keys.end()) return false;
  key = *found;
  keys.erase(found);
  // Esc is where a user reaches to leave: it does what F8 does.
  if (key.ch == kEscKey) key = KeyPress{0, scan::kF8};
  return true;
}

void ReleaseLiveKeys(PracticeRun& run) {
  run.keysArmed = false;
}

void Quit(PracticeRun& run) {
  SilenceKeyer(run.keyer);
  ReleaseLiveKeys(run);
  if (run.fileOpen) {
    CloseTextFile(run.file);
    run.fileOpen = false;
  }
  run.keyer.quitRequested = true;
}

// The arrows: Up and Down step the pitch, Left and Right the speed; the
// speed box is rewritten even when a limit leaves the value as it was.
void Adjust(PracticeRun& run, std::uint8_t scanCode) {
  Keyer& k = run.keyer;
  switch (scanCode) {
    case scan::kUp:
      k.pitch = static_cast<std::int16_t>(RaisedPitch(k.pitch));
      break;
    case scan::kDown:
      k.pitch = static_cast<std::int16_t>(LoweredPitch(k.pitch));
      break;
    case scan::kLeft:
      SetMorseSpeed(k.timing, std::max(k.timing.wpm - 1, kMinWpm));
      break;
    case scan::kRight:
      SetMorseSpeed(k.timing, std::min(k.timing.wpm + 1, kMaxWpm));
      break;
  }
  ShowSpeed(run);
}

// A key other than the live ones ends the pause, and it is used up doing so; the
// arrows and F8 keep acting meanwhile and another F9 is held until this
// pause is over.
void WaitOutPause(PracticeRun& run) {
  Platform& p = run.app.platform;
  for (;;) {
    p.Pump();
    KeyPress key;
    while (!p.Keys().empty()) {
      if (run.keysArmed && IsLiveKey(p.Keys().front())) {
        TakeLiveKey(run, key);
        if (key.scan == scan::kF9) {
          ++run.heldPauses;
        } else if (key.scan == scan::kF8) {
          Quit(run);
        } else {
          Adjust(run, key.scan);
        }
        continue;
      }
      p.TakeKey(key);
      return;
    }
    p.WaitForInput();
  }
}

void Pause(PracticeRun& run) {
  // The speed box may put the configuration's colors back meanwhile.
  const Config& c = run.app.config;
  PressAnyKey(run.app.console, c.fgColor, c.bgColor, [&run] { WaitOutPause(run); });
}

}  // namespace

int RaisedPitch(int pitch) {
  // The step is a single-precision constant; the product is rounded from
  // double, a tie to the even neighbor.
  const double raised = RoundHalfEven(pitch * static_cast<double>(1.104f));
  return raised >= kMaxPitch ? kMaxPitch : static_cast<int>(raised);
}

int LoweredPitch(int pitch) {
  const double lowered = RoundHalfEven(pitch / static_cast<double>(1.104f));
  return lowered <= kMinPitch ? kMinPitch : static_cast<int>(lowered);
}

void ArmLiveKeys(PracticeRun& run) {
  run.keysArmed = true;
  run.heldPauses = 0;
  CheckLiveKeys(run);
}

void CheckLiveKeys(PracticeRun& run) {
  if (!run.keysArmed) return;
  run.app.platform.Pump();
  KeyPress key;
  bool adjusted = false;
  while (TakeLiveKey(run, key)) {
    switch (key.scan) {
      case scan::kUp:
      case scan::kDown:
      case scan::kLeft:
      case scan::kRight:
        Adjust(run, key.scan);
        adjusted = true;
        break;
      case scan::kF9:
        // Nothing queued may sound during the pause; it goes out afterwards
        // with whatever the arrows set meanwhile.
        HoldUnheard(run.keyer);
        Pause(run);
        while (run.heldPauses > 0) {
          --run.heldPauses;
          Pause(run);
        }
        if (!run.keyer.quitRequested) ReleaseHeld(run.keyer);
        break;
      case scan::kF8:
        Quit(run);
        break;
    }
  }
  if (adjusted && !run.keyer.quitRequested) {
    HoldUnheard(run.keyer);
    ReleaseHeld(run.keyer);
  }
}

}  // namespace velmora
