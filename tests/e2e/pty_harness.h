// Runs the real program on a pseudo-terminal whose other side is a terminal
// emulator (libvterm), so a test sees what a user would see: the cells with
// their glyphs and colors, the cursor, and the terminal's modes. Keys and
// mouse reports go in as a terminal would send them.
//
//   e2e::PtyTerminal term;              // 80 x 25, a fresh temporary directory
//   ASSERT_TRUE(term.Start());
//   ASSERT_TRUE(term.WaitForText("MAIN MENU"));
//   term.Send(e2e::keys::kEnter);
//   EXPECT_EQ(term.WaitExit().code, 0);
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::e2e {

// What a terminal sends for the keys tests use most.
namespace keys {
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";
constexpr const char* kTab = "\t";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kHome = "\x1b[H";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kIns = "\x1b[2~";
constexpr const char* kDel = "\x1b[3~";
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kF4 = "\x1bOS";
constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kF10 = "\x1b[21~";
}  // namespace keys

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb RgbOf(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

// One cell as the emulator shows it.
struct CellView {
  std::string text;  // UTF-8 of the glyph; " " for an empty cell
  char32_t codePoint = ' ';
  int cp437 = ' ';                 // the code page 437 byte of the glyph, -1 when it has none
  Rgb fg, bg;                      // as RGB, palette colors converted
  int fgIndex = -1, bgIndex = -1;  // the palette index for indexed colors, else -1
  bool fgDefault = false, bgDefault = false;  // the terminal's own colors
  bool blink = false, bold = false;
};

struct TerminalOptions {
  int rows = 25, cols = 80;
  // "NAME=value" settings on top of the defaults (TERM=xterm-256color,
  // COLORTERM=truecolor, VELMORA_AUDIO=none, HOME=the directory, PATH);
  // "NAME" alone removes one.
  std::vector<std::string> env;
  std::string workDir;  // empty: a new temporary directory, removed afterwards
  std::string binary;   // empty: the program built with the tests
  // The program starts with every signal at its default action and none
  // blocked, except SIGHUP when this is set, as a parent's mask would leave it.
  bool hangupBlocked = false;
  long long fileSizeLimit = -1;     // bytes (RLIMIT_FSIZE); -1: none
  std::vector<std::string> args{};  // the program's arguments after its name
};

struct ExitResult {
  bool exited = false;  // false: it did not end in time (it is killed) or a signal ended it
  int code = -1;        // the exit status when it exited
  int signal = 0;       // the signal that ended it, if one did
};

class PtyTerminal {
 public:
  explicit PtyTerminal(TerminalOptions options = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Starts the program; false when the pty or the program could not start.
  bool Start();
  // The working directory; it exists from construction, so files can be
  // put there before the start.
  const std::string& Dir() const { return dir_; }
  pid_t Pid() const { return pid_; }

  // --- what the program wrote
  // Reads the program's output for up to timeoutMs (returns earlier once
  // something came and nothing more is waiting).
  void Pump(int timeoutMs = 20);
  // Polls the pty until the condition holds; false after the timeout.
  bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
  bool WaitForText(const std::string& utf8, int timeoutMs = 5000);  // anywhere on the screen
  bool WaitForRowText(int row, const std::string& utf8, int timeoutMs = 5000);
  // Waits until the program has written nothing for quietMs.
  bool WaitForQuiet(int quietMs = 150, int timeoutMs = 5000);

  std::string RowText(int row) const;   // UTF-8, one glyph per cell, 1-based
  std::string RowCp437(int row) const;  // the same as code page 437 bytes ('?' for others)
  std::string ScreenText() const;       // every row, "\n" after each
  CellView Cell(int row, int col) const;
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // The modes the program left the emulator in.
  bool AltScreen() const { return altScreen_; }
  bool CursorVisible() const { return cursorVisible_; }
  int MouseMode() const { return mouseMode_; }  // VTERM_PROP_MOUSE_*: 0 = off
  int CursorShape() const { return cursorShape_; }
  void CursorPosition(int& row, int& col) const;  // 1-based
  int Bells() const { return bells_; }

  // Every byte the program wrote so far.
  const std::string& Output() const { return output_; }
  std::size_t BytesReceived() const { return output_.size(); }
  // When the last bytes were read, before the emulator took them.
  std::chrono::steady_clock::time_point LastReadAt() const { return lastReadAt_; }

  // --- input
  void Send(const std::string& bytes);
  // The emulator encodes the mouse as the program asked for (nothing at all
  // when it did not switch reporting on). Cells are 1-based.
  void MouseMove(int row, int col);
  void MouseClick(int row, int col, bool left = true);
  void Resize(int rows, int cols);
  // From now on the terminal takes the program's window-size requests (CSI
  // 8 ; rows ; columns t) as a window that can be resized does; by default
  // it ignores them, as libvterm and many terminals do.
  void HonourSizeRequests(bool on) { honourSizeRequests_ = on; }
  // Bytes for the emulator as if the program had written them: another
  // program drawing over the screen meanwhile.
  void FeedEmulator(const std::string& bytes);
  // The terminal goes away (its window closed): the program's side is hung
  // up. The emulator keeps what it showed last.
  void CloseTerminal();

  // --- the end
  // Waits for the program to end, reading its output meanwhile.
  ExitResult WaitExit(int timeoutMs = 5000);
  // True while the program has not ended (an ended one is reaped here).
  bool Running() {
    Reap(false);
    return pid_ > 0 && !ended_;
  }

  // Files of the working directory.
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;

 private:
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnBell(void* user);
  static void OnOutput(const char* bytes, size_t length, void* user);
  bool ReadSome(int timeoutMs);
  void TakeSizeRequests();
  void Reap(bool block);

  TerminalOptions options_;
  std::string dir_;
  bool ownDir_ = false;
  int rows_, cols_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool altScreen_ = false, cursorVisible_ = true;
  int mouseMode_ = 0, cursorShape_ = 0;
  int bells_ = 0;
  std::string output_;
  std::chrono::steady_clock::time_point lastReadAt_{};
  bool honourSizeRequests_ = false;
  std::size_t sizeScanFrom_ = 0;  // where in output_ the next request may start
};

// Puts a help file in the working directory, so that it holds the
// program's files as the directory `make run` starts in does: the run then
// works there instead of in a directory of the user's own.
void HoldProgramFiles(PtyTerminal& term);

// From the main menu with its bar on the first title: Files > QUIT, then
// the exit. True when the program ended by itself with status 0.
bool QuitFromMainMenu(PtyTerminal& term);

// From the main menu with its bar on the first title: Code > RANDOM CODE.
// True once the practice window shows.
bool StartRandomCode(PtyTerminal& term);

}  // namespace velmora::e2e
