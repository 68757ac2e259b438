// The machine underneath the program: an 80 x 25 cell display with a
// hardware cursor, a PC-style keyboard, a mouse driver working in cells, a
// tone generator, a clock ticking 18.2 times a second and the machine facts.
//
// Every subsystem reaches the machine through this one interface. Two
// implementations exist: the terminal (src/platform/terminal) and the
// headless one that tests drive with scripts (src/platform/headless).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace velmora {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kCells = kRows * kCols;

// One character cell: a code-page-437 character and its attribute byte.
struct ScreenCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const ScreenCell&) const = default;
};

// 2,000 cells laid out like the screen, 80 to a row.
struct ScreenImage {
  std::array<ScreenCell, kCells> cells{};
  ScreenCell& at(int row, int col) { return cells[(row - 1) * kCols + (col - 1)]; }
  const ScreenCell& at(int row, int col) const { return cells[(row - 1) * kCols + (col - 1)]; }
  bool operator==(const ScreenImage&) const = default;
};

// A key as the PC keyboard service reports it: the character code (0 for an
// extended key) and the scan code.
struct KeyPress {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool operator==(const KeyPress&) const = default;
};

// Scan codes of the extended keys the program knows.
namespace scan {
constexpr std::uint8_t kEsc = 1, kBackspace = 14, kEnter = 28;
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                       kF8 = 66, kF9 = 67, kF10 = 68;
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlHome = 119;
}  // namespace scan

enum class CursorShape { kUnderline, kLowerHalf, kFullBlock };

struct DateTime {
  int year = 1991, month = 7, day = 4;  // month 1..12
  int weekday = 4;                      // 0 = Sunday
  int hour = 9, minute = 41, second = 7;
};

// Facts about the machine the set-up window shows.
struct MachineFacts {
  int cpuClass = 4;  // 1 8086/8088, 2 80186/80188, 3 80286, 4 80386 or later
  int fpuKind = 3;   // 0 none, 1 8087, 2 80287, 3 80387 or later
  long long memoryKb = 640;
  int parallelPorts = 0;
  int serialPorts = 0;
  int gamePort = 0;
  int osMajor = 1, osMinor = 0;
  char drive = 'C';
  std::string currentDir;    // without the drive and the leading separator, "\" between parts
  long long freeBytes = -1;  // -1 when the query failed
};

// The state of the emulated mouse driver, in cells of the 80 x 25 screen.
struct MouseState {
  bool reporting = true;  // false: the program behaves as without a driver
  int row = 1, col = 1;
  int top = 1, left = 1, bottom = kRows, right = kCols;  // confinement
  int leftPresses = 0, rightPresses = 0;
  int leftRow = 1, leftCol = 1;  // where the left button last went down
  int wheel = 0;                 // notches since last read: + toward the user (down), - away
};

// Thrown from a platform's display or waits when the user asked there, at a
// place only the platform sees, to end the program at once (q at the notice
// of a terminal too small). The program's entry catches it and ends as QUIT
// does.
struct QuitRequested {};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- display -----------------------------------------------------------
  // The cell buffer every screen write lands in.
  ScreenImage& Screen() { return screen_; }
  const ScreenImage& Screen() const { return screen_; }
  // Shows the buffer (and the cursor) as it stands now.
  virtual void Present() = 0;
  // A step of a retrace-paced drawing (a growing window, a dissolve pass) has
  // just written this many cells: show it and take the time a color display
  // needed for them, about one horizontal line (64 us) per cell.
  virtual void PaceCells(int cells) = 0;

  void SetCursor(int row, int col) { cursorRow_ = row, cursorCol_ = col; }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape GetCursorShape() const { return cursorShape_; }
  // Attribute bit 7: blinking (true) or bright backgrounds (false).
  void SetBlink(bool on) { blink_ = on; }
  bool Blink() const { return blink_; }

  // --- keyboard ----------------------------------------------------------
  // Moves input that has arrived into the key queue and the mouse state,
  // without waiting.
  virtual void Pump() = 0;
  // Waits until new input arrives or the time of day reaches its next whole
  // second, whichever comes first; shows the screen before it blocks.
  virtual void WaitForInput() = 0;
  // Keys that have arrived and not yet been read, oldest first.
  std::deque<KeyPress>& Keys() { return keys_; }
  bool TakeKey(KeyPress& key) {
    Pump();
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    // The keyboard itself flips its Insert toggle when Ins is read.
    if (key.ch == 0 && key.scan == scan::kIns) insert_ = !insert_;
    return true;
  }
  // The keyboard's Insert toggle: the Ins key flips it.
  bool InsertState() const { return insert_; }
  void SetInsertState(bool on) { insert_ = on; }
  virtual void Bell() = 0;

  // --- mouse -------------------------------------------------------------
  // Resets the driver: hides the pointer, clears the press counts and gives
  // the number of buttons (0 when there is no mouse).
  virtual int MouseReset() {
    mouse_.leftPresses = mouse_.rightPresses = mouse_.wheel = 0;
    mouse_.top = mouse_.left = 1;
    mouse_.bottom = kRows;
    mouse_.right = kCols;
    return mouse_.reporting ? 2 : 0;
  }
  MouseState& Mouse() { return mouse_; }
  virtual void MouseSetCell(int row, int col) {
    mouse_.row = row;
    mouse_.col = col;
  }
  virtual void MouseLimitCells(int top, int left, int bottom, int right) {
    mouse_.top = top, mouse_.left = left, mouse_.bottom = bottom, mouse_.right = right;
  }

  // --- tones and time ----------------------------------------------------
  // Sounds frequency hertz for ticks clock ticks (fractions allowed) and
  // returns when the next tone may follow without a gap; 32767 Hz is a rest.
  virtual void PlayTone(int frequency, double ticks) = 0;

  // Tones that a key may still change. A sound output keeps some sound
  // queued ahead so that tones follow each other without a gap; code
  // practice keys its tones through these calls, so that a key pressed while
  // a tone waits in that queue reaches it before it is heard.
  //
  // Queues a tone or rest behind those queued before, as PlayTone does,
  // and returns at once.
  virtual void QueueTone(int frequency, double ticks) { PlayTone(frequency, ticks); }
  // Waits, as PlayTone does after queueing, until the next tone may follow
  // without a gap: true. False as soon as a key arrives in the key queue
  // meanwhile; the queued sound goes on.
  virtual bool AwaitTones() { return true; }
  // Takes back the tones queued that have not begun to sound, as though
  // they had never been queued, and gives how many.
  virtual int TakeBackTones() { return 0; }
  // Takes back every tone not begun and ends the one sounding now, with its
  // short fall, so that the output is silent a few milliseconds later.
  virtual void SilenceTones() {}

  // Waits this many clock ticks, showing the screen first.
  virtual void SleepTicks(double ticks) = 0;
  // The clock tick count since the program started; never wraps.
  virtual double Ticks() = 0;
  virtual DateTime Now() = 0;

  // --- machine facts -----------------------------------------------------
  virtual MachineFacts QueryMachine() = 0;

 protected:
  ScreenImage screen_{};
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = true;
  CursorShape cursorShape_ = CursorShape::kUnderline;
  bool blink_ = true;
  std::deque<KeyPress> keys_;
  bool insert_ = false;
  MouseState mouse_;
};

constexpr double kTicksPerSecond = 18.2;

}  // namespace velmora
