// The platform on a real terminal: the 80 x 25 screen drawn with escape
// sequences (only what changed, in one write per frame), keys and mouse
// decoded from the terminal's input, time from the system clocks, tones
// through the audio output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/platform.h"
#include "platform/terminal/frame_render.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/pointer_emulation.h"
#include "platform/terminal/terminal_traits.h"
#include "platform/terminal/tty_session.h"
#include "platform/unique_fd.h"

namespace velmora {

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform() = default;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;
  ~TerminalPlatform() override { Stop(); }

  // Takes over the terminal; false with a message when there is none.
  bool Start(std::string& error);
  // Gives the terminal back as it was. Safe to call more than once.
  void Stop();
  // What the user should hear about after the program has left the screen.
  std::vector<std::string> Notices() const;

  void Present() override;
  void PaceCells(int cells) override;
  void Pump() override;
  void WaitForInput() override;
  void Bell() override { bellPending_ = true; }
  int MouseReset() override;
  void MouseSetCell(int row, int col) override;
  void MouseLimitCells(int top, int left, int bottom, int right) override;
  void PlayTone(int frequency, double ticks) override;
  void QueueTone(int frequency, double ticks) override;
  bool AwaitTones() override;
  int TakeBackTones() override;
  void SilenceTones() override;
  void SleepTicks(double ticks) override;
  double Ticks() override;
  DateTime Now() override;
  MachineFacts QueryMachine() override;

 private:
  void HandleSignals();
  void PutStderrBack();
  // Writes to the terminal; a write refused because it has gone ends the
  // program.
  void Write(std::string_view bytes);
  // Ends the program when the terminal has gone.
  void CheckTerminal();
  [[noreturn]] void TerminalGone();
  void ReadSize();
  void WaitUntilLargeEnough();
  // Reads what was typed at the size notice; true when it asks to quit.
  bool QuitTypedAtNotice();
  void ReadInput();
  void Apply(const std::vector<InputEvent>& events);
  // Sleeps until the monotonic time, repainting after a resize meanwhile.
  void SleepUntil(double when);
  // Waits up to the given seconds for input or a signal, then takes in
  // what came.
  void PollInput(double seconds);

  bool started_ = false;
  TtySession tty_;
  int signalFd_ = -1;
  UniqueFd savedStderr_;  // standard error's own file while fd 2 points at /dev/null
  std::string restore_;
  std::string sizeRequest_;  // what asked a terminal too small for room, if anything did
  ColorMode colors_ = ColorMode::kAnsi16;
  TerminalTraits traits_;
  bool marginsAllowed_ = true;  // VELMORA_MARGINS=off keeps them unused
  int termRows_ = kRows, termCols_ = kCols;
  int top_ = 0, left_ = 0;  // the screen's offset in a larger terminal
  TerminalView view_;
  std::string frame_;
  bool bellPending_ = false;
  KeyDecoder decoder_;
  double lastInputAt_ = 0;  // monotonic seconds of the last bytes read
  PointerEmulation pointer_;
  AudioOutput audio_;
  double startSeconds_ = 0;
};

}  // namespace velmora
