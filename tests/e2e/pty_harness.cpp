#include "e2e/pty_harness.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/terminal/cp437.h"

namespace velmora::e2e {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// The child's environment: a small fixed set, then the test's settings.
void SetUpEnvironment(const std::string& dir, const std::vector<std::string>& settings) {
  const char* path = getenv("PATH");
  const std::string keptPath = path ? path : "/usr/bin:/bin";
  clearenv();
  setenv("PATH", keptPath.c_str(), 1);
  setenv("HOME", dir.c_str(), 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("TERM", "xterm-256color", 1);
  setenv("COLORTERM", "truecolor", 1);
  setenv("VELMORA_AUDIO", "none", 1);
  for (const std::string& s : settings) {
    const std::size_t eq = s.find('=');
    if (eq == std::string::npos) {
      unsetenv(s.c_str());
    } else {
      setenv(s.substr(0, eq).c_str(), s.substr(eq + 1).c_str(), 1);
    }
  }
}

}  // namespace

PtyTerminal::PtyTerminal(TerminalOptions options)
    : options_(std::move(options)), rows_(options_.rows), cols_(options_.cols) {
  if (options_.binary.empty()) {
#ifdef VELMORA_BINARY
    options_.binary = VELMORA_BINARY;
#endif
  }
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtyTerminal::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &PtyTerminal::OnTermProp;
  callbacks_.bell = &PtyTerminal::OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  if (options_.workDir.empty()) {
    char pattern[] = "/tmp/velmora-e2e-XXXXXX";
    if (mkdtemp(pattern)) {
      dir_ = pattern;
      ownDir_ = true;
    }
  } else {
    dir_ = options_.workDir;
  }
}

PtyTerminal::~PtyTerminal() {
  if (Running()) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
  if (ownDir_) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

bool PtyTerminal::Start() {
  if (dir_.empty() || pid_ > 0) return false;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    if (chdir(dir_.c_str()) != 0) _exit(126);
    const rlimit noCore{0, 0};  // a program killed by a test leaves no core file
    setrlimit(RLIMIT_CORE, &noCore);
    if (options_.fileSizeLimit >= 0) {
      const rlimit size{static_cast<rlim_t>(options_.fileSizeLimit),
                        static_cast<rlim_t>(options_.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &size);
    }
    // Whatever the test runner ignores or blocks is not the program's.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    if (options_.hangupBlocked) sigaddset(&mask, SIGHUP);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    SetUpEnvironment(dir_, options_.env);
    std::vector<char*> argv{options_.binary.data()};
    for (std::string& arg : options_.args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(options_.binary.c_str(), argv.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  return true;
}

int PtyTerminal::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<PtyTerminal*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      self->altScreen_ = value->boolean;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      self->cursorVisible_ = value->boolean;
      break;
    case VTERM_PROP_MOUSE:
      self->mouseMode_ = value->number;
      break;
    case VTERM_PROP_CURSORSHAPE:
      self->cursorShape_ = value->number;
      break;
    default:
      break;
  }
  return 1;
}

int PtyTerminal::OnBell(void* user) {
  ++static_cast<PtyTerminal*>(user)->bells_;
  return 1;
}

void PtyTerminal::OnOutput(const char* bytes, size_t length, void* user) {
  // What the emulator answers or encodes goes to the program as input.
  auto* self = static_cast<PtyTerminal*>(user);
  self->Send(std::string(bytes, length));
}

bool PtyTerminal::ReadSome(int timeoutMs) {
  if (master_ < 0) {
    // Nothing can come: wait as long as a read would have.
    const timespec pause{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  bool any = false;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    lastReadAt_ = Clock::now();
    output_.append(buffer, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    any = true;
  }
  if (any && honourSizeRequests_) TakeSizeRequests();
  return any;
}

void PtyTerminal::TakeSizeRequests() {
  for (;;) {
    const std::size_t at = output_.find("\x1b[8;", sizeScanFrom_);
    if (at == std::string::npos) {
      // A request cut off at the end waits for its rest.
      sizeScanFrom_ = output_.size() > 5 ? output_.size() - 5 : 0;
      return;
    }
    const std::size_t end = output_.find_first_not_of("0123456789;", at + 4);
    if (end == std::string::npos) {
      sizeScanFrom_ = at;
      return;
    }
    sizeScanFrom_ = end;
    int rows = 0, cols = 0;
    if (output_[end] == 't' && std::sscanf(output_.c_str() + at + 4, "%d;%d", &rows, &cols) == 2 &&
        rows > 0 && cols > 0)
      Resize(rows, cols);
  }
}

void PtyTerminal::Pump(int timeoutMs) {
  if (ReadSome(timeoutMs)) {
    while (ReadSome(0)) {
    }
  }
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Pump(0);
    if (condition()) return true;
    const int left = MsLeft(deadline);
    if (left == 0) return false;
    ReadSome(std::min(left, 20));
  }
}

bool PtyTerminal::WaitForText(const std::string& utf8, int timeoutMs) {
  return WaitUntil([&] { return ScreenText().find(utf8) != std::string::npos; }, timeoutMs);
}

bool PtyTerminal::WaitForRowText(int row, const std::string& utf8, int timeoutMs) {
  return WaitUntil([&] { return RowText(row).find(utf8) != std::string::npos; }, timeoutMs);
}

bool PtyTerminal::WaitForQuiet(int quietMs, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (MsLeft(deadline) > 0) {
    if (!ReadSome(quietMs)) return true;
    while (ReadSome(0)) {
    }
  }
  return false;
}

CellView PtyTerminal::Cell(int row, int col) const {
  CellView view;
  VTermScreenCell cell{};
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell)) return view;
  view.codePoint = cell.chars[0] == 0 ? U' ' : cell.chars[0];
  view.text.clear();
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    AppendUtf8(view.text, cell.chars[i]);
  if (view.text.empty()) view.text = " ";
  view.cp437 = Cp437FromUnicode(view.codePoint);
  auto convert = [this](VTermColor c, Rgb& rgb, int& index, bool& isDefault, bool foreground) {
    isDefault = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
    if (VTERM_COLOR_IS_INDEXED(&c)) index = c.indexed.idx;
    vterm_screen_convert_color_to_rgb(screen_, &c);
    rgb = {c.rgb.red, c.rgb.green, c.rgb.blue};
  };
  convert(cell.fg, view.fg, view.fgIndex, view.fgDefault, true);
  convert(cell.bg, view.bg, view.bgIndex, view.bgDefault, false);
  view.blink = cell.attrs.blink;
  view.bold = cell.attrs.bold;
  return view;
}

std::string PtyTerminal::RowText(int row) const {
  std::string s;
  for (int col = 1; col <= cols_; ++col) s += Cell(row, col).text;
  return s;
}

std::string PtyTerminal::RowCp437(int row) const {
  std::string s;
  for (int col = 1; col <= cols_; ++col) {
    const int code = Cell(row, col).cp437;
    s.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return s;
}

std::string PtyTerminal::ScreenText() const {
  std::string s;
  for (int row = 1; row <= rows_; ++row) s += RowText(row) + "\n";
  return s;
}

void PtyTerminal::CursorPosition(int& row, int& col) const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  row = pos.row + 1, col = pos.col + 1;
}

void PtyTerminal::Send(const std::string& bytes) {
  std::size_t done = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (master_ >= 0 && done < bytes.size() && MsLeft(deadline) > 0) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      break;
    } else {
      ReadSome(5);  // the program may be waiting for its output to be read
    }
  }
}

void PtyTerminal::MouseMove(int row, int col) {
  vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
}

void PtyTerminal::MouseClick(int row, int col, bool left) {
  MouseMove(row, col);
  const int button = left ? 1 : 3;
  vterm_mouse_button(vt_, button, true, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, false, VTERM_MOD_NONE);
}

void PtyTerminal::Resize(int rows, int cols) {
  rows_ = rows, cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::FeedEmulator(const std::string& bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void PtyTerminal::CloseTerminal() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtyTerminal::Reap(bool block) {
  if (pid_ <= 0 || ended_) return;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r == pid_) {
    ended_ = true;
    status_ = status;
  }
}

ExitResult PtyTerminal::WaitExit(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ended_) {
    ReadSome(std::min(20, std::max(1, MsLeft(deadline))));
    Reap(false);
    if (!ended_ && MsLeft(deadline) == 0) {
      kill(pid_, SIGKILL);
      Reap(true);
      return {};
    }
  }
  // What it wrote last is still in the pty.
  while (ReadSome(0)) {
  }
  ExitResult result;
  if (WIFEXITED(status_)) {
    result.exited = true;
    result.code = WEXITSTATUS(status_);
  } else if (WIFSIGNALED(status_)) {
    result.signal = WTERMSIG(status_);
  }
  return result;
}

std::string PtyTerminal::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PtyTerminal::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(dir_ + "/" + name, std::ios::binary);
  out << bytes;
}

void HoldProgramFiles(PtyTerminal& term) {
  term.WriteFile("VELMORA.HLP", "Help for the tests.\r\n");
}

bool QuitFromMainMenu(PtyTerminal& term) {
  term.Send(keys::kEnter);
  if (!term.WaitForText("QUIT")) return false;
  term.Send(keys::kDown);
  term.Pump(30);
  term.Send(keys::kEnter);
  const ExitResult result = term.WaitExit();
  return result.exited && result.code == 0;
}

bool StartRandomCode(PtyTerminal& term) {
  // Code is the fourth title; RANDOM CODE its second item.
  for (int i = 0; i < 3; ++i) term.Send(keys::kRight);
  term.Send(keys::kEnter);
  if (!term.WaitForText("RANDOM CODE")) return false;
  term.Send(keys::kDown);
  term.Send(keys::kEnter);
  return term.WaitForText("The Code Zibbet");
}

}  // namespace velmora::e2e
