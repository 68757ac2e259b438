// The terminal backend as the user meets it: sizes and resizes, signals,
// keys that a terminal would otherwise take for itself, colors without
// 24-bit support, the mouse switched off, and the bytes a frame costs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
using e2e::RgbOf;
using e2e::TerminalOptions;
namespace keys = e2e::keys;

constexpr const char* kBannerStart = "VELMORA Version 2.3";

TerminalOptions Sized(int rows, int cols, std::vector<std::string> env = {}) {
  TerminalOptions o;
  o.rows = rows, o.cols = cols;
  o.env = std::move(env);
  return o;
}

void StartAtMainMenu(PtyTerminal& term, int top = 0) {
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForRowText(top + 25, kBannerStart)) << term.ScreenText();
  ASSERT_TRUE(term.WaitForRowText(top + 1, " MAIN MENU:")) << term.ScreenText();
}

void ExpectTerminalGivenBack(const PtyTerminal& term) {
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.MouseMode(), 0);
}

TEST(TerminalE2e, ResizesRepaintAndASmallTerminalGetsANotice) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  term.Resize(20, 60);
  ASSERT_TRUE(term.WaitForText("80 x 25")) << term.ScreenText();
  EXPECT_TRUE(term.WaitForText("60 x 20"));
  term.Resize(25, 80);
  ASSERT_TRUE(term.WaitForRowText(25, kBannerStart)) << term.ScreenText();
  EXPECT_EQ(term.RowCp437(17).substr(29, 19), " Super Ham , NOVICE");
  EXPECT_EQ(term.ScreenText().find("80 x 25"), std::string::npos);
  term.Resize(40, 100);
  ASSERT_TRUE(term.WaitForRowText(8, " MAIN MENU:")) << term.ScreenText();
  EXPECT_TRUE(term.WaitForRowText(32, kBannerStart));
  EXPECT_TRUE(term.Cell(1, 1).bgDefault);
  // It still answers keys after all that.
  term.Send(keys::kEnter);
  EXPECT_TRUE(term.WaitForRowText(10, "Setup")) << term.ScreenText();
}

TEST(TerminalE2e, StartInASmallTerminalWaitsUntilItFits) {
  PtyTerminal term(Sized(20, 70));
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForText("80 x 25")) << term.ScreenText();
  // Keys typed at the notice do nothing behind it.
  term.Send(keys::kEnter);
  term.Pump(100);
  term.Resize(25, 80);
  ASSERT_TRUE(term.WaitForRowText(25, kBannerStart)) << term.ScreenText();
  term.Pump(100);
  EXPECT_EQ(term.RowText(3).find("Setup"), std::string::npos) << term.ScreenText();
}

TEST(TerminalE2e, KeysAtTheSizeNoticeEndTheProgram) {
  struct Case {
    const char* what;
    std::string key;
    bool shrinkDuringTheRun;  // else it starts at 80 x 24
  };
  const Case cases[] = {
      {"q", "q", false},
      {"Q", "Q", false},
      {"Esc", keys::kEsc, false},
      {"Ctrl-C", "\x03", false},
      {"q once the window shrank at the main menu", "q", true},
      {"Esc once the window shrank at the main menu", keys::kEsc, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerminal term(Sized(c.shrinkDuringTheRun ? 25 : 24, 80));
    if (c.shrinkDuringTheRun) {
      ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
      term.Resize(24, 80);
    } else {
      ASSERT_TRUE(term.Start());
    }
    ASSERT_TRUE(term.WaitForText("Press q to quit, or enlarge the window to 80 x 25"))
        << term.ScreenText();
    EXPECT_TRUE(term.WaitForText("80 x 24"));
    // Keys that merely begin like Esc, other keys and the mouse leave it be.
    term.Send(std::string(keys::kUp) + keys::kF1 + "x\r");
    term.MouseClick(3, 3);
    term.Pump(150);
    ASSERT_TRUE(term.Running());
    term.Send(c.key);
    const e2e::ExitResult result = term.WaitExit(2000);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
    ExpectTerminalGivenBack(term);
  }
}

// The window-size requests (CSI 8 ; rows ; columns t) among the bytes.
std::vector<std::string> SizeRequests(const std::string& out) {
  std::vector<std::string> found;
  for (std::size_t at = out.find("\x1b[8;"); at != std::string::npos;
       at = out.find("\x1b[8;", at + 1)) {
    const std::size_t end = out.find_first_not_of("0123456789;", at + 4);
    if (end != std::string::npos && out[end] == 't') found.push_back(out.substr(at, end - at + 1));
  }
  return found;
}

TEST(TerminalE2e, ASmallTerminalIsAskedForRoomAndGivenItsSizeBack) {
  struct Case {
    int rows, cols;
    std::vector<std::string> requests;  // the room asked for, then the size back
  };
  const Case cases[] = {
      {24, 80, {"\x1b[8;25;80t", "\x1b[8;24;80t"}},
      {20, 120, {"\x1b[8;25;120t", "\x1b[8;20;120t"}},
      {30, 70, {"\x1b[8;30;80t", "\x1b[8;30;70t"}},
      {25, 80, {}},
      {40, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    PtyTerminal term(Sized(c.rows, c.cols));
    term.HonourSizeRequests(true);
    ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term, (std::max(c.rows, 25) - 25) / 2));
    EXPECT_TRUE(e2e::QuitFromMainMenu(term));
    EXPECT_EQ(SizeRequests(term.Output()), c.requests);
    EXPECT_EQ(term.Rows(), c.rows);
    EXPECT_EQ(term.Cols(), c.cols);
  }
}

TEST(TerminalE2e, ControlKeysReachTheProgram) {
  // Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q and Ctrl-\ would otherwise signal or stop
  // the program or its output.
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  term.Send("\x03\x1a\x13\x11\x1c");
  term.Pump(150);
  ASSERT_TRUE(term.Running());
  term.Send(keys::kRight);
  EXPECT_TRUE(term.WaitUntil([&] { return term.Cell(1, 22).bg == RgbOf(0xFFFF55); }))
      << term.ScreenText();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(TerminalE2e, SignalsThatEndTheProgramGiveTheTerminalBack) {
  const int signals[] = {SIGTERM, SIGHUP,  SIGINT,   SIGQUIT,      SIGSEGV, SIGBUS,
                         SIGFPE,  SIGABRT, SIGUSR1,  SIGUSR2,      SIGALRM, SIGVTALRM,
                         SIGPROF, SIGPIPE, SIGIO,    SIGPWR,       SIGXCPU, SIGSTKFLT,
                         SIGSYS,  SIGTRAP, SIGRTMIN, SIGRTMIN + 7, SIGRTMAX};
  for (const int sig : signals) {
    PtyTerminal term;
    ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
    ASSERT_TRUE(term.AltScreen());
    // Once the start-up work behind the first frame (the history) is done:
    // under AddressSanitizer a signal in those first moments is sometimes
    // never handled, which is still to be found.
    ASSERT_TRUE(term.WaitForQuiet(300));
    kill(term.Pid(), sig);
    const e2e::ExitResult result = term.WaitExit();
    ExpectTerminalGivenBack(term);
    if (kAddressSanitizer && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE)) {
      // The sanitizer's own handler had these before the program: it still
      // reports, on the screen the program gave back, and ends the run.
      EXPECT_EQ(result.code, 1) << strsignal(sig);
      EXPECT_NE(term.ScreenText().find("AddressSanitizer"), std::string::npos) << term.ScreenText();
    } else {
      EXPECT_EQ(result.signal, sig) << strsignal(sig);
    }
  }
}

long long FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

TEST(TerminalE2e, ATerminalThatGoesAwayEndsTheProgramWithHangupsBlocked) {
  const struct {
    const char* what;
    int rows, cols;
    std::function<void(PtyTerminal&)> reach;
  } cases[] = {
      {"waiting for a key at the main menu", 25, 80,
       [](PtyTerminal& term) { ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term)); }},
      {"the notice of a terminal too small", 20, 70,
       [](PtyTerminal& term) {
         ASSERT_TRUE(term.Start());
         ASSERT_TRUE(term.WaitForText("80 x 25")) << term.ScreenText();
       }},
      {"sending random code into a recording", 25, 80,
       [](PtyTerminal& term) {
         ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
         ASSERT_TRUE(e2e::StartRandomCode(term)) << term.ScreenText();
       }},
      {"sending random code in a pause", 25, 80,
       [](PtyTerminal& term) {
         ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
         ASSERT_TRUE(e2e::StartRandomCode(term)) << term.ScreenText();
         term.Send("\x1b[20~");  // F9
         ASSERT_TRUE(term.WaitForText("Press any key to continue")) << term.ScreenText();
       }},
  };
  for (const auto& c : cases) {
    TerminalOptions options = Sized(c.rows, c.cols, {"VELMORA_AUDIO=wav:code.wav"});
    options.hangupBlocked = true;
    PtyTerminal term(options);
    ASSERT_NO_FATAL_FAILURE(c.reach(term)) << c.what;
    term.CloseTerminal();
    const e2e::ExitResult result = term.WaitExit(3000);
    EXPECT_EQ(result.signal, SIGHUP) << c.what;
    // Nothing more is recorded once it has ended.
    const long long size = FileSize(term.Dir() + "/code.wav");
    term.Pump(300);
    EXPECT_EQ(FileSize(term.Dir() + "/code.wav"), size) << c.what;
  }
}

TEST(TerminalE2e, StopAndContinue) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  // A stop request gives the terminal back first.
  kill(term.Pid(), SIGTSTP);
  ASSERT_TRUE(term.WaitUntil([&] { return !term.AltScreen(); })) << term.ScreenText();
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.MouseMode(), 0);
  // Something else draws meanwhile; on continuing the program takes the
  // terminal again and repaints all of it.
  term.FeedEmulator("\x1b[?1049h\x1b[2J");
  kill(term.Pid(), SIGCONT);
  ASSERT_TRUE(term.WaitForRowText(25, kBannerStart)) << term.ScreenText();
  EXPECT_TRUE(term.WaitForRowText(1, " MAIN MENU:"));
  EXPECT_NE(term.MouseMode(), 0);
  // The same after a stop that could not be caught.
  kill(term.Pid(), SIGSTOP);
  term.FeedEmulator("\x1b[2J");
  kill(term.Pid(), SIGCONT);
  EXPECT_TRUE(term.WaitForRowText(25, kBannerStart)) << term.ScreenText();
}

TEST(TerminalE2e, SixteenColoursWithoutTrueColour) {
  PtyTerminal term(Sized(25, 80, {"COLORTERM"}));
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  // Palette indices in the ANSI order: 7 light grey, 8 dark grey, 11 bright
  // yellow, 1 red.
  EXPECT_EQ(term.Cell(3, 5).bgIndex, 7);
  EXPECT_EQ(term.Cell(4, 40).bgIndex, 8);
  EXPECT_EQ(term.Cell(1, 3).fgIndex, 11);
  EXPECT_EQ(term.Cell(25, 10).fgIndex, 1);
  EXPECT_FALSE(term.Cell(1, 3).bold);
}

TEST(TerminalE2e, MouseCanBeSwitchedOff) {
  PtyTerminal term(Sized(25, 80, {"VELMORA_MOUSE=off"}));
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  EXPECT_EQ(term.MouseMode(), 0);
  // A report sent all the same is not a click.
  term.Send("\x1b[<0;3;1M\x1b[<0;3;1m");
  term.Pump(150);
  EXPECT_EQ(term.RowText(3).find("Setup"), std::string::npos);
}

TEST(TerminalE2e, ClickOutsideTheScreenIsIgnored) {
  PtyTerminal term(Sized(40, 100));
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term, 7));
  // Above the bar, in the columns of Files: at the screen's edge it would
  // open Files.
  term.MouseClick(3, 25);
  term.Pump(150);
  EXPECT_EQ(term.ScreenText().find("Setup"), std::string::npos);
  term.MouseClick(8, 25);
  EXPECT_TRUE(term.WaitForText("Setup")) << term.ScreenText();
}

TEST(TerminalE2e, ClockAndHighlightMovesCostFewBytes) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  auto clock = [&] { return term.RowText(19); };
  // One second of the clock, measured between two changes of its text.
  std::string shown = clock();
  ASSERT_TRUE(term.WaitUntil([&] { return clock() != shown; }, 2500));
  shown = clock();
  const std::size_t before = term.BytesReceived();
  ASSERT_TRUE(term.WaitUntil([&] { return clock() != shown; }, 2500));
  term.WaitForQuiet(50);
  EXPECT_LT(term.BytesReceived() - before, 100u);
  // One step of the highlight along the bar, just after a clock second.
  shown = clock();
  ASSERT_TRUE(term.WaitUntil([&] { return clock() != shown; }, 2500));
  term.WaitForQuiet(30);
  const std::size_t beforeMove = term.BytesReceived();
  term.Send(keys::kRight);
  ASSERT_TRUE(term.WaitUntil([&] { return term.Cell(1, 22).bg == RgbOf(0xFFFF55); }));
  term.WaitForQuiet(50);
  EXPECT_LT(term.BytesReceived() - beforeMove, 100u);
  // Between two clock seconds nothing at all is written.
  shown = clock();
  ASSERT_TRUE(term.WaitUntil([&] { return clock() != shown; }, 2500));
  term.WaitForQuiet(30);
  const std::size_t idle = term.BytesReceived();
  term.Pump(500);
  EXPECT_EQ(term.BytesReceived(), idle);
}

}  // namespace
}  // namespace velmora
