#include "platform/terminal/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/terminal/machine_facts.h"
#include "platform/terminal/signal_guard.h"

namespace velmora {

namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

ColorMode ColorModeFromEnvironment() {
  const std::string c = Setting("COLORTERM");
  return c == "truecolor" || c == "24bit" ? ColorMode::kTrueColor : ColorMode::kAnsi16;
}

timespec SecondsToTimespec(double s) {
  if (s < 0) s = 0;
  timespec ts;
  ts.tv_sec = static_cast<time_t>(s);
  ts.tv_nsec = static_cast<long>((s - static_cast<double>(ts.tv_sec)) * 1e9);
  if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
  return ts;
}

// Seconds until the time of day reaches its next whole second.
double SecondsToNextSecond() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (1000000000L - now.tv_nsec) / 1e9;
}

time_t WallSecond() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

}  // namespace

bool TerminalPlatform::Start(std::string& error) {
  if (started_) return true;
  if (!OpenTty(tty_, error)) return false;
  mouse_ = MouseState{};
  mouse_.reporting = Setting("VELMORA_MOUSE") != "off";
  colors_ = ColorModeFromEnvironment();
  traits_ = TraitsOfTerminal(Setting("TERM"));
  marginsAllowed_ = Setting("VELMORA_MARGINS") != "off";
  restore_ = RestoreSequence();
  // 80 x 24 is where most terminal windows start: ask once for room, keeping
  // a dimension that is larger already, and ask for the old size back on
  // leaving.
  sizeRequest_.clear();
  int rows = 0, cols = 0;
  if (TerminalSize(tty_.fd.Get(), rows, cols) && (rows < kRows || cols < kCols)) {
    sizeRequest_ = WindowSizeRequest(std::max(rows, kRows), std::max(cols, kCols));
    restore_ += WindowSizeRequest(rows, cols);
  }
  // While the program owns the screen, nothing written to standard error
  // (a sound library's thread, say) may land on it: when standard error is
  // the terminal it goes to /dev/null until Stop, or until a signal puts
  // the terminal back.
  if (isatty(STDERR_FILENO)) {
    const UniqueFd devNull(open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (devNull.Valid()) {
      savedStderr_.Reset(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3));
      if (savedStderr_.Valid()) dup2(devNull.Get(), STDERR_FILENO);
    }
  }
  // The guard before raw mode: no signal may find the terminal raw and
  // unguarded.
  SignalGuardSetup guard;
  guard.ttyFd = tty_.fd.Get();
  guard.saved = tty_.saved;
  guard.restoreBytes = restore_;
  guard.stderrFd = savedStderr_.Get();
  signalFd_ = InstallSignalGuard(guard);
  if (!EnterRawMode(tty_)) {
    error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
    RemoveSignalGuard();
    signalFd_ = -1;
    PutStderrBack();
    CloseTty(tty_);
    return false;
  }
  AudioOpen(audio_, Setting("VELMORA_AUDIO"));
  view_ = TerminalView{};
  WriteAll(tty_.fd.Get(),
           SetupSequence(mouse_.reporting) + sizeRequest_ + TraitsQuestion(Setting("TERM")));
  ReadSize();
  startSeconds_ = MonotonicSeconds();
  started_ = true;
  return true;
}

void TerminalPlatform::Stop() {
  if (!started_) return;
  started_ = false;
  std::string bytes;
  if (bellPending_) bytes.push_back('\a');
  bytes += restore_;
  WriteAll(tty_.fd.Get(), bytes);
  // Mouse reports the terminal sent before it read "reporting off" must not
  // be left for the shell to type: give them a moment to arrive, then drop
  // all unread input with the old modes.
  tcdrain(tty_.fd.Get());
  const timespec moment = SecondsToTimespec(0.03);
  nanosleep(&moment, nullptr);
  tcflush(tty_.fd.Get(), TCIFLUSH);
  RestoreModes(tty_);
  // The last of a recording is written while a file-size limit is still
  // a write error rather than the end of the program.
  AudioClose(audio_);
  RemoveSignalGuard();
  signalFd_ = -1;
  CloseTty(tty_);
  PutStderrBack();
}

void TerminalPlatform::PutStderrBack() {
  if (savedStderr_.Valid()) dup2(savedStderr_.Get(), STDERR_FILENO);
  savedStderr_.Reset();
}

std::vector<std::string> TerminalPlatform::Notices() const {
  if (audio_.notice.empty()) return {};
  return {audio_.notice};
}

void TerminalPlatform::TerminalGone() {
  // Nothing can be shown or typed any more; a recording, the study data
  // and the settings are whole after every write, so the program ends at
  // once, as a hangup ends it.
  EndAsHangup();
}

void TerminalPlatform::CheckTerminal() {
  if (TtyHungUp(tty_.fd.Get())) TerminalGone();
}

void TerminalPlatform::Write(std::string_view bytes) {
  if (!WriteAll(tty_.fd.Get(), bytes)) CheckTerminal();
}

void TerminalPlatform::ReadSize() {
  int rows = kRows, cols = kCols;
  if (TerminalSize(tty_.fd.Get(), rows, cols)) termRows_ = rows, termCols_ = cols;
  top_ = std::max(0, (termRows_ - kRows) / 2);
  left_ = std::max(0, (termCols_ - kCols) / 2);
}

void TerminalPlatform::HandleSignals() {
  const SignalNews news = TakeSignalNews();
  if (news.continued) {
    // Back from a stop: whatever ran meanwhile may have changed the modes
    // and the screen.
    EnterRawMode(tty_);
    // The stop gave the window its old size back: ask again.
    Write(SetupSequence(mouse_.reporting) + sizeRequest_);
    view_ = TerminalView{};
  }
  if (news.resized || news.continued) {
    ReadSize();
    view_.valid = false;
  }
}

void TerminalPlatform::WaitUntilLargeEnough() {
  int shownRows = 0, shownCols = 0;
  while (termRows_ < kRows || termCols_ < kCols) {
    if (shownRows != termRows_ || shownCols != termCols_) {
      std::string notice;
      RenderSizeNotice(view_, termRows_, termCols_, notice);
      Write(notice);
      shownRows = termRows_, shownCols = termCols_;
    }
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {tty_.fd.Get(), POLLIN, 0}};
    // A lone Esc is the key once the rest of a sequence has had its time.
    const int timeoutMs = DecoderPending(decoder_) ? kEscTimeoutMs : -1;
    if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return;
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) TerminalGone();
    if ((fds[1].revents & POLLIN) && QuitTypedAtNotice()) throw QuitRequested{};
    if (DecoderPending(decoder_) && QuitTypedAtNotice()) throw QuitRequested{};
    HandleSignals();
  }
}

bool TerminalPlatform::QuitTypedAtNotice() {
  // Other keys typed at the notice would act on a screen nobody sees: they
  // are dropped, and so is the mouse.
  std::vector<InputEvent> events;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(tty_.fd.Get(), buffer, sizeof buffer);
    if (n <= 0) {
      if (n == 0 || errno == EIO) CheckTerminal();
      break;
    }
    DecodeBytes(decoder_, std::string_view(buffer, static_cast<std::size_t>(n)), events);
    lastInputAt_ = MonotonicSeconds();
  }
  if (DecoderPending(decoder_) && MonotonicSeconds() - lastInputAt_ >= kEscTimeoutMs / 1000.0)
    DecodeTimeout(decoder_, events);
  for (const InputEvent& e : events) {
    if (e.kind != InputEvent::Kind::kKey) continue;
    const std::uint8_t ch = e.key.ch;
    if (ch == 'q' || ch == 'Q' || ch == 27 || ch == 3) return true;
  }
  return false;
}

void TerminalPlatform::Present() {
  if (!started_) return;
  if (SignalNewsWaiting()) HandleSignals();
  WaitUntilLargeEnough();
  FrameRequest rq;
  rq.screen = &screen_;
  rq.cursorRow = cursorRow_, rq.cursorCol = cursorCol_;
  rq.cursorVisible = cursorVisible_;
  rq.cursorShape = cursorShape_;
  rq.blink = blink_;
  rq.colors = colors_;
  rq.top = top_, rq.left = left_;
  rq.terminalCols = termCols_;
  rq.eraseFillsBackground = traits_.erasesWithPen;
  rq.sideMargins = traits_.sideMargins && marginsAllowed_;
  frame_.clear();
  RenderFrame(view_, rq, frame_);
  if (bellPending_) frame_.push_back('\a');
  bellPending_ = false;
  if (!frame_.empty()) Write(frame_);
}

void TerminalPlatform::PaceCells(int cells) {
  Present();
  if (cells > 0) SleepUntil(MonotonicSeconds() + cells * 64e-6);
}

void TerminalPlatform::ReadInput() {
  if (!started_) return;
  // Back from a stop the terminal may be in line mode: raw mode first.
  if (SignalNewsWaiting()) HandleSignals();
  char buffer[4096];
  std::vector<InputEvent> events;
  // A sequence start that has waited out the timeout ends before anything
  // read now: an Esc pressed a while ago stays the Esc key.
  if (DecoderPending(decoder_) && MonotonicSeconds() - lastInputAt_ >= kEscTimeoutMs / 1000.0)
    DecodeTimeout(decoder_, events);
  for (;;) {
    const ssize_t n = read(tty_.fd.Get(), buffer, sizeof buffer);
    // In raw mode a read with nothing waiting gives 0 as well: only the
    // terminal itself can tell whether it has gone.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) CheckTerminal();
    if (n <= 0) break;
    DecodeBytes(decoder_, std::string_view(buffer, static_cast<std::size_t>(n)), events);
    lastInputAt_ = MonotonicSeconds();
    if (n < static_cast<ssize_t>(sizeof buffer)) break;
  }
  if (DecoderPending(decoder_) && MonotonicSeconds() - lastInputAt_ >= kEscTimeoutMs / 1000.0)
    DecodeTimeout(decoder_, events);
  Apply(events);
}

void TerminalPlatform::Apply(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::kKey) {
      keys_.push_back(e.key);
      continue;
    }
    if (e.kind == InputEvent::Kind::kModeReport) {
      TakeModeReport(traits_, e.modeReport.mode, e.modeReport.state);
      continue;
    }
    const int row = e.mouse.row - top_, col = e.mouse.col - left_;
    // Beside the screen of a larger terminal the pointer is over nothing of
    // the program's: the mouse stays on the last cell it was over.
    if (row < 1 || row > kRows || col < 1 || col > kCols) continue;
    PointerMoved(pointer_, mouse_, row, col);
    if (!mouse_.reporting) continue;
    switch (e.mouse.press) {
      case MouseButton::kLeft:
        ++mouse_.leftPresses;
        mouse_.leftRow = row, mouse_.leftCol = col;
        break;
      case MouseButton::kRight:
        ++mouse_.rightPresses;
        break;
      case MouseButton::kWheelUp:
        --mouse_.wheel;
        break;
      case MouseButton::kWheelDown:
        ++mouse_.wheel;
        break;
      case MouseButton::kNone:
        break;
    }
  }
}

void TerminalPlatform::Pump() {
  ReadInput();
}

void TerminalPlatform::WaitForInput() {
  Present();
  if (!started_) return;
  const time_t second = WallSecond();
  auto state = [this] {
    return std::make_tuple(keys_.size(), mouse_.row, mouse_.col, mouse_.leftPresses,
                           mouse_.rightPresses, mouse_.wheel);
  };
  const auto before = state();
  Pump();
  if (!keys_.empty() || state() != before) return;
  for (;;) {
    double wait = SecondsToNextSecond();
    if (DecoderPending(decoder_))
      wait = std::min(wait, lastInputAt_ + kEscTimeoutMs / 1000.0 - MonotonicSeconds());
    PollInput(wait);
    if (!keys_.empty() || state() != before) return;
    if (WallSecond() != second) return;
  }
}

void TerminalPlatform::PollInput(double seconds) {
  const timespec ts = SecondsToTimespec(seconds);
  pollfd fds[2] = {{signalFd_, POLLIN, 0}, {tty_.fd.Get(), POLLIN, 0}};
  const int ready = ppoll(fds, 2, &ts, nullptr);
  // The terminal went away (its hangup signal blocked, ignored or never
  // sent): keys cannot come any more.
  if (ready > 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalGone();
  // Whatever the flag says, a byte in the signal pipe is taken now: left
  // there, it would wake every poll at once and spin.
  if (ready > 0 && (fds[0].revents & POLLIN)) HandleSignals();
  Pump();
  // A resize or a continue: repaint at once.
  if (SignalNewsWaiting() || !view_.valid) Present();
}

int TerminalPlatform::MouseReset() {
  const int buttons = Platform::MouseReset();
  PointerLimited(pointer_, mouse_, 1, 1, kRows, kCols);
  return buttons;
}

void TerminalPlatform::MouseSetCell(int row, int col) {
  PointerSet(pointer_, mouse_, row, col);
}

void TerminalPlatform::MouseLimitCells(int top, int left, int bottom, int right) {
  PointerLimited(pointer_, mouse_, top, left, bottom, right);
}

void TerminalPlatform::PlayTone(int frequency, double ticks) {
  Present();
  AudioPlay(audio_, frequency, ticks);
  // Code goes out tone after tone with no read of the terminal in between:
  // each tone asks whether the terminal is still there.
  CheckTerminal();
}

void TerminalPlatform::QueueTone(int frequency, double ticks) {
  Present();
  AudioQueue(audio_, frequency, ticks);
  CheckTerminal();
}

bool TerminalPlatform::AwaitTones() {
  Present();
  const std::size_t keysBefore = keys_.size();
  return AudioAwaitRoom(audio_, [&](double when) {
    PollInput(when - MonotonicSeconds());
    return keys_.size() <= keysBefore;
  });
}

int TerminalPlatform::TakeBackTones() {
  return AudioTakeBack(audio_);
}

void TerminalPlatform::SilenceTones() {
  AudioSilence(audio_);
}

void TerminalPlatform::SleepUntil(double when) {
  for (;;) {
    const double left = when - MonotonicSeconds();
    if (left <= 0) return;
    const timespec ts = SecondsToTimespec(left);
    // The terminal only for its hangup: keys typed meanwhile wait unread.
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {started_ ? tty_.fd.Get() : -1, 0, 0}};
    const int ready = ppoll(fds, 2, &ts, nullptr);
    if (ready > 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalGone();
    if (SignalNewsWaiting()) Present();
  }
}

void TerminalPlatform::SleepTicks(double ticks) {
  Present();
  const double from = std::max(MonotonicSeconds(), audio_.queueEnd);
  SleepUntil(from + std::max(0.0, ticks) / kTicksPerSecond);
}

double TerminalPlatform::Ticks() {
  return (MonotonicSeconds() - startSeconds_) * kTicksPerSecond;
}

DateTime TerminalPlatform::Now() {
  // The same clock the waits count seconds on, so the clock shows the new
  // second as soon as a wait ends on it.
  const time_t now = WallSecond();
  tm local{};
  localtime_r(&now, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.weekday = local.tm_wday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

MachineFacts TerminalPlatform::QueryMachine() {
  return ReadMachineFacts();
}

}  // namespace velmora
