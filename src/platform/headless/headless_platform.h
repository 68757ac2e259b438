// The platform the tests drive: keys and mouse events come from a script,
// time is a virtual tick count that tones, delays and idle waits advance,
// and every tone is recorded. Nothing sleeps.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmora {

// Thrown when the program waits for input and the script has nothing more to
// give: the run ends there instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the input script ran out while the program waited") {}
};

struct RecordedTone {
  int frequency;
  double ticks;
  bool operator==(const RecordedTone&) const = default;
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  // --- the script: events happen at the virtual time reached by the waits
  // written before them.
  HeadlessPlatform& Key(std::uint8_t ch, std::uint8_t scanCode = 0);
  HeadlessPlatform& Type(const std::string& text);  // one key per character
  HeadlessPlatform& Extended(std::uint8_t scanCode) { return Key(0, scanCode); }
  HeadlessPlatform& MouseMove(int row, int col);
  // Presses where the mouse is.
  HeadlessPlatform& MouseClick(bool left = true, int count = 1);
  // Notches of the wheel: positive toward the user (down), negative away.
  HeadlessPlatform& MouseWheel(int notches);
  HeadlessPlatform& Wait(double ticks);  // the next events come this much later
  bool ScriptDone() const { return next_ >= script_.size(); }

  // --- settings for the run
  void SetNow(const DateTime& now);  // the time of day at tick 0
  void SetMachine(const MachineFacts& facts) { facts_ = facts; }
  void SetMousePresent(bool present) { mouse_.reporting = present; }
  // How far ahead of the sound the tones are queued: PlayTone and
  // AwaitTones return once no more than this many ticks of sound wait, as a
  // sound device's queue does. 0 (the default): they return as the sound
  // ends.
  void SetToneLead(double ticks) { toneLead_ = ticks; }

  // --- what the program did
  // Every tone and rest that began to sound, a silenced one cut to what
  // sounded of it.
  const std::vector<RecordedTone>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(), toneStarts_.clear(); }
  int Bells() const { return bells_; }
  long long PacedCells() const { return pacedCells_; }
  // Keeps a copy of the screen at every paced step (a growing window's steps).
  void RecordPacedFrames(bool on) { recordPacedFrames_ = on; }
  const std::vector<ScreenImage>& PacedFrames() const { return pacedFrames_; }
  std::string RowText(int row) const;  // the 80 characters of a row, as bytes
  std::string Text(int row, int col, int length) const;
  std::uint8_t Attr(int row, int col) const { return screen_.at(row, col).attr; }

  // --- Platform
  void Present() override {}
  void PaceCells(int cells) override {
    pacedCells_ += cells;
    if (recordPacedFrames_) pacedFrames_.push_back(screen_);
  }
  void Pump() override;
  void WaitForInput() override;
  void Bell() override { ++bells_; }
  void PlayTone(int frequency, double ticks) override;
  void QueueTone(int frequency, double ticks) override;
  bool AwaitTones() override;
  int TakeBackTones() override;
  void SilenceTones() override;
  void SleepTicks(double ticks) override { now_ = std::max(now_, queueEnd_) + ticks; }
  double Ticks() override { return now_; }
  DateTime Now() override;
  MachineFacts QueryMachine() override { return facts_; }

 private:
  struct Event {
    enum Kind { kKey, kMove, kLeft, kRight, kWheel } kind;
    double at;
    KeyPress key;
    int row = 0, col = 0;
    int notches = 0;
  };
  std::vector<Event> script_;
  std::size_t next_ = 0;
  double scriptTime_ = 0;  // where the next scripted event lands
  double now_ = 0;
  DateTime start_{};
  MachineFacts facts_{};
  std::vector<RecordedTone> tones_;
  std::vector<double> toneStarts_;  // the tick each of tones_ begins at
  double queueEnd_ = 0;             // where the queued sound ends
  double toneLead_ = 0;
  int bells_ = 0;
  long long pacedCells_ = 0;
  bool recordPacedFrames_ = false;
  std::vector<ScreenImage> pacedFrames_;
};

}  // namespace velmora
