// One copying run of the Koch trainer: groups of the lesson's characters go
// out as code while the user types what they hear. Only the copy is shown;
// what was sent stays hidden until the result.
#include <algorithm>
#include <string>

#include "base/number_text.h"
#include "morse/core/koch_course.h"
#include "morse/core/morse_table.h"
#include "morse/koch_trainer.h"
#include "morse/practice_run.h"
#include "ui/console.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace velmora {

namespace {

constexpr int kCopyFirstRow = 10, kCopyRows = 8, kCopyColumn = 6, kCopyWidth = 70;
constexpr int kHintRow = 18;
// Typing far ahead of the code is no copy; the cap also keeps the check's
// table within bounds.
constexpr std::size_t kCopyLead = 100;
constexpr std::uint8_t kEnterKey = 13, kEscKey = 27, kBackspaceKey = 8;

struct KochRun {
  KochRun(App& app, KochSettings& s) : practice(app), settings(s) {}
  PracticeRun practice;  // the keyer and the live keys' state
  KochSettings& settings;
  std::string sent, copied;
  double endTicks = 0;
  int shownSecondsLeft = -1;
};

Attr WindowAttr() {
  return MakeAttr(color::kBlack, color::kLightGrey);
}

// The speed box as code practice shows it, with the character speed below.
void ShowKochSpeed(KochRun& run) {
  ShowSpeed(run.practice);
  App& app = run.practice.app;
  Platform& p = app.platform;
  PrintAttr(p, "CHAR: " + NumberText(run.settings.characterWpm) + " ", 7, 55,
            MakeAttr(color::kBrightWhite, color::kBlack));
}

void ShowTimeLeft(KochRun& run) {
  Platform& p = run.practice.app.platform;
  const int left = std::max(0, static_cast<int>((run.endTicks - p.Ticks()) / kTicksPerSecond));
  if (left == run.shownSecondsLeft) return;
  run.shownSecondsLeft = left;
  const std::string text = "LESSON " + std::to_string(run.settings.lesson) + "   TIME LEFT " +
                           std::to_string(left / 60) + (left % 60 < 10 ? ":0" : ":") +
                           std::to_string(left % 60) + " ";
  PrintAttr(p, text, 7, 8, MakeAttr(color::kBrightWhite, color::kDarkGreyBackground));
}

// The copy's last rows, the cursor just after its last character.
void ShowCopy(KochRun& run) {
  Platform& p = run.practice.app.platform;
  const std::string& c = run.copied;
  const int lines = static_cast<int>(c.size()) / kCopyWidth + 1;
  const int first = std::max(0, lines - kCopyRows);
  for (int row = 0; row < kCopyRows; ++row) {
    const std::size_t from = static_cast<std::size_t>(first + row) * kCopyWidth;
    std::string text = from < c.size() ? c.substr(from, kCopyWidth) : "";
    text.resize(kCopyWidth, ' ');
    PrintAttr(p, text, kCopyFirstRow + row, kCopyColumn, WindowAttr());
  }
  const int last = static_cast<int>(c.size()) - (lines - 1) * kCopyWidth;
  p.SetCursor(kCopyFirstRow + (lines - 1 - first), kCopyColumn + last);
}

// A key typed as copy: a character that has a pattern, a blank (Enter
// counts as one, as users end a group with either) or Backspace.
void TakeCopyKey(KochRun& run, const KeyPress& key) {
  std::string& c = run.copied;
  if (key.ch == kBackspaceKey) {
    if (c.empty()) return;
    c.pop_back();
  } else if (key.ch == ' ' || key.ch == kEnterKey) {
    // One blank between groups is enough to keep them apart.
    if (c.empty() || c.back() == ' ') return;
    c += ' ';
  } else if (key.ch != 0 && MorseIndex(key.ch) >= 0) {
    if (c.size() >= run.sent.size() + kCopyLead) {
      run.practice.app.platform.Bell();
      return;
    }
    const char ch = static_cast<char>(key.ch);
    c += ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
  } else {
    return;
  }
  ShowCopy(run);
}

// The keys the live keys have left: all of them copy. The queue is not
// pumped here, so a live key arriving meanwhile waits for the live keys.
void TakeCopyKeys(KochRun& run) {
  std::deque<KeyPress>& keys = run.practice.app.platform.Keys();
  while (!keys.empty()) {
    const KeyPress key = keys.front();
    keys.pop_front();
    TakeCopyKey(run, key);
  }
}

// The live keys step the overall speed as code practice steps its one
// speed; going past the character speed takes the characters along.
void FollowLiveKeys(KochRun& run) {
  Keyer& k = run.practice.keyer;
  KochSettings& s = run.settings;
  s.pitch = k.pitch;
  if (k.timing.wpm == s.overallWpm) return;
  s.overallWpm = k.timing.wpm;
  s.characterWpm = std::max(s.characterWpm, s.overallWpm);
  k.timing = KochKeyingTiming(s);
  // The live keys queued what was not heard yet at code practice's
  // lengths: it goes out again at the trainer's.
  HoldUnheard(k);
  ReleaseHeld(k);
  ShowKochSpeed(run);
}

void BetweenTones(KochRun& run) {
  CheckLiveKeys(run.practice);
  FollowLiveKeys(run);
  TakeCopyKeys(run);
  ShowTimeLeft(run);
}

// Sends groups until the time is up, or F8. A character that F8 silenced
// before its last tone began is not counted as sent: nobody could copy it.
void SendGroups(KochRun& run, std::uint32_t seed) {
  Keyer& k = run.practice.keyer;
  Platform& p = run.practice.app.platform;
  KochGroups groups = MakeKochGroups(run.settings.lesson, seed);
  for (;;) {
    if (p.Ticks() >= run.endTicks) return;
    const std::string group = NextKochGroup(groups);
    if (!run.sent.empty()) {
      SendWordGap(k);
      run.sent += ' ';
      if (k.quitRequested) return;
    }
    for (const char ch : group) {
      const int index = MorseIndex(static_cast<unsigned char>(ch));
      const long long before = k.keyedCount;
      const bool began = SendMorseCharacter(k, index, {});
      // Each element is followed by its rest: the last tone is the
      // second-to-last element keyed.
      const auto tones = static_cast<long long>(TheMorseTable().pattern[index].size());
      if (began && (!k.quitRequested || k.keyedCount - before >= 2 * tones - 1)) run.sent += ch;
      if (k.quitRequested) return;
    }
  }
}

// Time is up: the last characters can still be typed; Enter, F8 or Esc
// ends the copy.
void FinishCopy(KochRun& run) {
  Platform& p = run.practice.app.platform;
  run.practice.keysArmed = false;
  PrintAttr(p, std::string(kCopyWidth + 4, ' '), kHintRow, 4, WindowAttr());
  CenterAttr(p, kHintRow, "Time is up: finish your copy, then press Enter", WindowAttr());
  ShowCopy(run);
  for (;;) {
    KeyPress key;
    while (p.TakeKey(key)) {
      if (key.ch == kEnterKey || key.ch == kEscKey || (key.ch == 0 && key.scan == scan::kF8))
        return;
      TakeCopyKey(run, key);
    }
    p.WaitForInput();
  }
}

}  // namespace

KochCopy RunKochSession(App& app, KochSettings& settings, std::uint32_t seed) {
  KochRun run(app, settings);
  Keyer& k = run.practice.keyer;
  Platform& p = app.platform;
  k.pitch = static_cast<std::int16_t>(settings.pitch);
  k.timing = KochKeyingTiming(settings);
  DrawPracticeWindow(run.practice, " Koch Trainer ");
  PrintAttr(p, "Type what you hear:", 9, kCopyColumn, WindowAttr());
  ShowKochSpeed(run);
  run.endTicks = p.Ticks() + settings.minutes * 60 * kTicksPerSecond;
  ShowTimeLeft(run);
  ShowCopy(run);

  k.betweenTones = [&run] { BetweenTones(run); };
  // F8 may already have come while the window was drawn.
  ArmLiveKeys(run.practice);
  FollowLiveKeys(run);
  TakeCopyKeys(run);
  if (!k.quitRequested) SendGroups(run, seed);
  if (!k.quitRequested) FinishCopy(run);
  k.betweenTones = {};
  run.practice.keysArmed = false;
  // Keys typed after the end are no copy and no answer to the result.
  FlushKeys(p);
  RestoreConfigColors(app);
  while (!run.sent.empty() && run.sent.back() == ' ') run.sent.pop_back();
  return {run.sent, run.copied};
}

}  // namespace velmora
