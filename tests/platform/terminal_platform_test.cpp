// The terminal platform on a pseudo-terminal: the program's side runs in a
// child process, the test plays the terminal on the other side.
#include "platform/terminal/terminal_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/terminal/signal_guard.h"

namespace velmora {
namespace {

// A child process on a pty running body with a started platform; what the
// body prints to report goes back through a pipe.
struct PtyChild {
  int master = -1;
  pid_t pid = -1;
  int report = -1;
  std::string output;  // what the child wrote to the terminal

  // env: settings for the child before the platform starts.
  bool Spawn(int rows, int cols, const std::function<void(TerminalPlatform&, int)>& body,
             std::vector<std::pair<std::string, std::string>> env = {}) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows), ws.ws_col = static_cast<unsigned short>(cols);
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return false;
    if (pid == 0) {
      close(fds[0]);
      setenv("VELMORA_AUDIO", "none", 1);
      setenv("COLORTERM", "truecolor", 1);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      TerminalPlatform p;
      std::string error;
      if (!p.Start(error)) _exit(3);
      body(p, fds[1]);
      p.Stop();
      _exit(0);
    }
    close(fds[1]);
    report = fds[0];
    fcntl(master, F_SETFL, O_NONBLOCK);
    return true;
  }
  void Drain(int ms) {
    pollfd fd{master, POLLIN, 0};
    while (poll(&fd, 1, ms) > 0) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      output.append(buffer, static_cast<std::size_t>(n));
      ms = 20;
    }
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads reports (and the terminal output) until one holds text.
  bool WaitReport(const std::string& text, std::string& reports, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
      Drain(0);
      pollfd fd{report, POLLIN, 0};
      if (poll(&fd, 1, 10) > 0) {
        char buffer[512];
        const ssize_t n = read(report, buffer, sizeof buffer);
        if (n > 0) reports.append(buffer, static_cast<std::size_t>(n));
      }
      if (reports.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Reads the child's reports until it exits; gives its exit status.
  int Finish(std::string& reports) {
    int status = 0;
    for (int i = 0; i < 500; ++i) {
      Drain(10);
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        break;
      }
    }
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      pid = -1;
    }
    Drain(0);
    char buffer[4096];
    ssize_t n;
    while ((n = read(report, buffer, sizeof buffer)) > 0) reports.append(buffer, n);
    close(report);
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }
};

void Report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) _exit(4);
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs Start in a child whose standard streams and terminal are as set up
// by prepare; gives the error text (empty when Start succeeded).
std::string StartErrorIn(const std::function<void()>& prepare) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    prepare();
    TerminalPlatform p;
    std::string error;
    const bool ok = p.Start(error);
    p.Stop();
    if (write(fds[1], error.data(), error.size()) < 0 || ok) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  std::string error;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) error.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "Start did not fail";
  return error;
}

TEST(TerminalPlatform, StartFailsClearlyWithoutATerminal) {
  const std::string notTerminal = StartErrorIn([] {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1);
  });
  EXPECT_NE(notTerminal.find("must be a terminal"), std::string::npos) << notTerminal;

  // Standard streams on a pty that is not the controlling terminal.
  const std::string noControlling = StartErrorIn([] {
    setsid();
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) _exit(2);
    dup2(slave, 0), dup2(slave, 1);
  });
  EXPECT_NE(noControlling.find("no controlling terminal"), std::string::npos) << noControlling;
}

std::string ModesText(const termios& t) {
  return std::to_string(t.c_iflag) + "/" + std::to_string(t.c_oflag) + "/" +
         std::to_string(t.c_cflag) + "/" + std::to_string(t.c_lflag) + "/" +
         std::to_string(t.c_cc[VMIN]) + "/" + std::to_string(t.c_cc[VTIME]);
}

TEST(TerminalPlatform, StartSetsUpTheTerminalAndStopPutsEverythingBack) {
  for (const bool mouse : {true, false}) {
    PtyChild child;
    ASSERT_TRUE(child.Spawn(
        25, 80,
        [](TerminalPlatform& p, int out) {
          termios raw{};
          tcgetattr(0, &raw);
          Report(out,
                 "raw " +
                     std::string((raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) ? "no" : "yes") +
                     ((raw.c_iflag & (IXON | ICRNL)) ? " flow" : " noflow"));
          Report(out, "buttons " + std::to_string(p.MouseReset()));
          p.Screen().at(1, 1).ch = 'Q';
          p.ShowCursor(true);
          p.SetCursorShape(CursorShape::kFullBlock);
          p.Bell();
          p.Present();
          // A paced drawing step takes 64 us a cell.
          const double start = Now();
          p.PaceCells(2000);
          const double paced = Now() - start;
          Report(out, "paced " + std::to_string(paced > 0.12 && paced < 0.4));
        },
        mouse ? std::vector<std::pair<std::string, std::string>>{}
              : std::vector<std::pair<std::string, std::string>>{{"VELMORA_MOUSE", "off"}}));
    std::string reports;
    EXPECT_EQ(child.Finish(reports), 0);
    EXPECT_NE(reports.find("raw yes noflow"), std::string::npos) << reports;
    EXPECT_NE(reports.find(mouse ? "buttons 2" : "buttons 0"), std::string::npos) << reports;
    EXPECT_NE(reports.find("paced 1"), std::string::npos) << reports;

    const std::string& o = child.output;
    for (const char* mode : {"\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h", "\x1b[?1006h"})
      EXPECT_EQ(o.find(mode) != std::string::npos, mouse) << "mouse " << mouse;
    const std::size_t setup = o.find("\x1b[?1049h");
    const std::size_t frame = o.find("Q");
    const std::size_t restore = o.rfind("\x1b[?1049l");
    ASSERT_NE(setup, std::string::npos);
    ASSERT_NE(frame, std::string::npos);
    ASSERT_NE(restore, std::string::npos);
    EXPECT_LT(setup, frame);
    EXPECT_LT(frame, restore);
    EXPECT_NE(o.find("\x1b[?7l"), std::string::npos);
    EXPECT_NE(o.find("\x1b[2 q"), std::string::npos);
    EXPECT_NE(o.find('\a', frame), std::string::npos);  // the bell goes out with the frame
    // After the frame: mouse off, cursor shown in its default shape,
    // autowrap on, the main screen.
    const std::string tail = o.substr(frame);
    for (const char* undo : {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1003l", "\x1b[?1006l",
                             "\x1b[?25h", "\x1b[0 q", "\x1b[?7h"})
      EXPECT_NE(tail.find(undo), std::string::npos) << "mouse " << mouse;
  }
}

TEST(TerminalPlatform, ModesComeBackExactly) {
  PtyChild child;
  ASSERT_TRUE(child.Spawn(25, 80, [](TerminalPlatform& p, int out) {
    p.Stop();
    termios after{};
    tcgetattr(0, &after);
    Report(out, "after " + ModesText(after));
  }));
  std::string reports;
  EXPECT_EQ(child.Finish(reports), 0);
  // The child's modes before Start are a new pty's defaults.
  int m = -1, s = -1;
  ASSERT_EQ(openpty(&m, &s, nullptr, nullptr, nullptr), 0);
  termios fresh{};
  tcgetattr(s, &fresh);
  close(m), close(s);
  EXPECT_NE(reports.find("after " + ModesText(fresh)), std::string::npos) << reports;
}

TEST(TerminalPlatform, WaitsEndOnInputOnTheSecondAndOnTheEscTimeout) {
  PtyChild child;
  ASSERT_TRUE(child.Spawn(25, 80, [](TerminalPlatform& p, int out) {
    // Nothing typed: the wait ends when the time of day turns its second.
    p.WaitForInput();  // starts just after a second
    const int second = p.Now().second;
    double start = Now();
    p.WaitForInput();
    Report(out, "second " + std::to_string(p.Now().second != second) + " " +
                    std::to_string(Now() - start < 1.1));
    // A lone Esc comes through after the short timeout, not at the second.
    KeyPress key;
    start = Now();
    while (!p.TakeKey(key)) p.WaitForInput();
    Report(out, "esc " + std::to_string(key.ch) + "," + std::to_string(key.scan) + " " +
                    std::to_string(Now() - start < 0.5));
    // A click inside the screen counts; the reported cell is the pointer's.
    while (p.Mouse().leftPresses == 0) p.WaitForInput();
    Report(out, "click " + std::to_string(p.Mouse().row) + "," + std::to_string(p.Mouse().col) +
                    " " + std::to_string(p.Mouse().leftPresses));
    // Keys typed during a sleep wait for the program, in order.
    Report(out, "sleeping");
    start = Now();
    p.SleepTicks(5);
    const bool slept = Now() - start > 0.25;
    std::string typed;
    while (p.TakeKey(key)) typed.push_back(static_cast<char>(key.ch));
    Report(out, "typed " + typed + " " + std::to_string(slept));
  }));
  std::string reports;
  ASSERT_TRUE(child.WaitReport("second", reports)) << reports;
  child.Send("\x1b");
  ASSERT_TRUE(child.WaitReport("esc", reports)) << reports;
  child.Send("\x1b[<0;10;5M\x1b[<0;10;5m");
  ASSERT_TRUE(child.WaitReport("sleeping", reports)) << reports;
  child.Send("xy");
  EXPECT_EQ(child.Finish(reports), 0);
  EXPECT_NE(reports.find("second 1 1"), std::string::npos) << reports;
  EXPECT_NE(reports.find("esc 27,1 1"), std::string::npos) << reports;
  EXPECT_NE(reports.find("click 5,10 1"), std::string::npos) << reports;
  EXPECT_NE(reports.find("typed xy 1"), std::string::npos) << reports;
}

TEST(TerminalPlatform, MouseIsShiftedBackInALargerTerminal) {
  PtyChild child;
  ASSERT_TRUE(child.Spawn(31, 90, [](TerminalPlatform& p, int out) {
    p.Present();
    Report(out, "ready");
    while (p.Mouse().leftPresses + p.Mouse().rightPresses < 1) p.WaitForInput();
    Report(out, "at " + std::to_string(p.Mouse().row) + "," + std::to_string(p.Mouse().col) +
                    " left " + std::to_string(p.Mouse().leftPresses) + " right " +
                    std::to_string(p.Mouse().rightPresses));
  }));
  std::string reports;
  ASSERT_TRUE(child.WaitReport("ready", reports));
  // The screen starts at row 4, column 6. A click beside it does not count;
  // the right click on the screen's first cell does.
  child.Send("\x1b[<0;2;10M\x1b[<0;2;10m\x1b[<2;6;4M");
  EXPECT_EQ(child.Finish(reports), 0);
  EXPECT_NE(reports.find("at 1,1 left 0 right 1"), std::string::npos) << reports;
  // The frame was drawn there too.
  EXPECT_NE(child.output.find("\x1b[4;6H"), std::string::npos);
}

TEST(TerminalPlatform, PressesKeepTheirCellAndTheWheelCountsNotches) {
  PtyChild child;
  ASSERT_TRUE(child.Spawn(31, 90, [](TerminalPlatform& p, int out) {
    p.Present();
    Report(out, "ready");
    KeyPress key;
    while (!p.TakeKey(key)) p.WaitForInput();
    const MouseState& m = p.Mouse();
    Report(out, "press " + std::to_string(m.leftPresses) + " at " + std::to_string(m.leftRow) +
                    "," + std::to_string(m.leftCol) + " now " + std::to_string(m.row) + "," +
                    std::to_string(m.col) + " wheel " + std::to_string(m.wheel));
  }));
  std::string reports;
  ASSERT_TRUE(child.WaitReport("ready", reports));
  // The screen starts at row 4, column 6. A press, then the pointer moves
  // on, leaves the screen (where neither it nor the wheel counts) and the
  // wheel turns twice down and once up over the screen; a key ends it.
  child.Send(
      "\x1b[<0;20;10M\x1b[<0;20;10m\x1b[<35;40;12M\x1b[<35;1;1M\x1b[<64;1;1M"
      "\x1b[<65;40;12M\x1b[<65;40;12M\x1b[<64;40;12Mx");
  EXPECT_EQ(child.Finish(reports), 0);
  EXPECT_NE(reports.find("press 1 at 7,15 now 9,35 wheel 1"), std::string::npos) << reports;
}

TEST(TerminalPlatform, EveryWaitEndsTheProgramWhenTheTerminalGoes) {
  // Hangups blocked, as a parent may leave them, and the program not the
  // session's leader, as under a shell, so no continue signal follows the
  // hangup either: each kind of wait must see for itself that the terminal
  // has gone. None of them draws anything.
  const struct {
    const char* what;
    std::function<void(TerminalPlatform&)> wait;
  } cases[] = {
      {"tones", [](TerminalPlatform& p) { p.PlayTone(600, 1); }},
      {"rests", [](TerminalPlatform& p) { p.PlayTone(32767, 1); }},
      {"sleeps", [](TerminalPlatform& p) { p.SleepTicks(1); }},
      {"paced drawing", [](TerminalPlatform& p) { p.PaceCells(500); }},
      {"key waits", [](TerminalPlatform& p) { p.WaitForInput(); }},
      {"key polls",
       [](TerminalPlatform& p) {
         KeyPress key;
         p.TakeKey(key);
       }},
  };
  for (const auto& c : cases) {
    PtyChild child;
    ASSERT_TRUE(child.Spawn(25, 80, [&c](TerminalPlatform& p, int out) {
      sigset_t hangup;
      sigemptyset(&hangup);
      sigaddset(&hangup, SIGHUP);
      sigprocmask(SIG_BLOCK, &hangup, nullptr);
      p.Present();
      const pid_t program = fork();
      if (program == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
        Report(out, "waiting");
        for (;;) c.wait(p);
      }
      // The leader only waits; its signals are not the program's.
      RemoveSignalGuard();
      int status = 0;
      while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
      }
      _exit(WIFSIGNALED(status) ? 60 + WTERMSIG(status) : 59);
    }));
    std::string reports;
    ASSERT_TRUE(child.WaitReport("waiting", reports)) << c.what;
    close(child.master);
    child.master = -1;
    EXPECT_EQ(child.Finish(reports), 60 + SIGHUP) << c.what;
  }
}

}  // namespace
}  // namespace velmora
