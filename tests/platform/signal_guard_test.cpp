// The signal guard in child processes on a pseudo-terminal: what each kind
// of signal does to the terminal and to the program, how it gets along with
// handlers installed before it, and the end of a program whose terminal has
// gone.
#include "platform/terminal/signal_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace velmora {
namespace {

constexpr const char* kRestore = "<restored>";

void Say(const char* text) {
  const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void SetHandler(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void (*HandlerOf(int sig))(int) {
  struct sigaction sa {};
  sigaction(sig, nullptr, &sa);
  return sa.sa_handler;
}

// A handler as a sanitizer installs one: it reports, then ends the program.
void ReportAndExit(int) {
  Say("crash report");
  _exit(42);
}
void ReportAndReturn(int) {
  Say("handled");
}
void Other(int) {}

// What a child run ends with.
struct Outcome {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string terminal;  // what the child wrote to the terminal
  std::string stderrText;
  bool modesBack = false;  // the terminal's modes as they were before raw mode
};

std::string Read(int fd) {
  std::string text;
  char buffer[1024];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Runs before() and then body() in a child that holds a terminal in raw
// mode under the guard, with standard error sent to /dev/null as the
// terminal platform does; the real standard error is a pipe the test reads.
Outcome RunGuarded(const std::function<void()>& before, const std::function<void()>& body) {
  Outcome o;
  int master = -1, slave = -1;
  int err[2];
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || pipe(err) != 0) {
    ADD_FAILURE() << "no pty or pipe";
    return o;
  }
  termios saved{};
  tcgetattr(slave, &saved);
  const pid_t pid = fork();
  if (pid == 0) {
    close(master), close(err[0]);
    before();
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    SignalGuardSetup setup;
    setup.ttyFd = slave;
    setup.saved = saved;
    setup.restoreBytes = kRestore;
    setup.stderrFd = err[1];
    InstallSignalGuard(setup);
    body();
    _exit(0);
  }
  close(err[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  fcntl(master, F_SETFL, O_NONBLOCK);
  o.terminal = Read(master);
  o.stderrText = Read(err[0]);
  termios now{};
  tcgetattr(slave, &now);
  o.modesBack =
      now.c_lflag == saved.c_lflag && now.c_iflag == saved.c_iflag && now.c_oflag == saved.c_oflag;
  close(master), close(slave), close(err[0]);
  return o;
}

bool Restored(const Outcome& o) {
  return o.terminal.find(kRestore) != std::string::npos && o.modesBack;
}

TEST(SignalGuard, SignalsThatEndTheProgramPutTheTerminalBackFirst) {
  const int signals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT,  SIGUSR1,      SIGUSR2,
                         SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE,  SIGIO,        SIGPWR,
                         SIGXCPU, SIGSTKFLT, SIGABRT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  for (const int sig : signals) {
    const Outcome o = RunGuarded([] {}, [sig] { raise(sig); });
    EXPECT_EQ(o.signal, sig) << strsignal(sig);
    EXPECT_TRUE(Restored(o)) << strsignal(sig) << ": " << o.terminal;
  }
}

TEST(SignalGuard, HandlersInstalledBeforeItStillRun) {
  // A real fault, as a sanitizer sees it: its report reaches the real
  // standard error after the terminal is back.
  const Outcome crash =
      RunGuarded([] { SetHandler(SIGSEGV, ReportAndExit); },
                 [] {
                   void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                   *static_cast<volatile int*>(page) = 1;
                 });
  EXPECT_EQ(crash.exitCode, 42);
  EXPECT_EQ(crash.stderrText, "crash report");
  EXPECT_TRUE(Restored(crash)) << crash.terminal;

  // A handler that returns: the signal's own end follows.
  const Outcome returned =
      RunGuarded([] { SetHandler(SIGTERM, ReportAndReturn); }, [] { raise(SIGTERM); });
  EXPECT_EQ(returned.signal, SIGTERM);
  EXPECT_EQ(returned.stderrText, "handled");
  EXPECT_TRUE(Restored(returned));

  // A signal ignored from the start (as under nohup) stays ignored.
  const Outcome ignored = RunGuarded([] { SetHandler(SIGHUP, SIG_IGN); },
                                     [] {
                                       raise(SIGHUP);
                                       Say("still running");
                                     });
  EXPECT_EQ(ignored.exitCode, 0);
  EXPECT_EQ(ignored.terminal.find(kRestore), std::string::npos);
}

TEST(SignalGuard, AFileTooLargeIsAWriteErrorNotTheEnd) {
  const Outcome o = RunGuarded(
      [] {
        const rlimit limit{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
      },
      [] {
        char path[] = "/tmp/velmora-fsize-XXXXXX";
        const int fd = mkstemp(path);
        unlink(path);
        const std::string block(8192, 'x');
        const ssize_t first = write(fd, block.data(), block.size());  // cut at the limit
        const ssize_t second = write(fd, block.data(), block.size());
        _exit(first == 4096 && second < 0 && errno == EFBIG ? 7 : 8);
      });
  EXPECT_EQ(o.exitCode, 7) << strsignal(o.signal);
  EXPECT_EQ(o.terminal.find(kRestore), std::string::npos);
}

TEST(SignalGuard, ATerminalThatHasGoneEndsTheProgramAsAHangupWouldEvenWithHangupsBlocked) {
  const Outcome o = RunGuarded(
      [] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGHUP);
        sigprocmask(SIG_BLOCK, &set, nullptr);
      },
      [] {
        raise(SIGHUP);  // stays pending
        EndAsHangup();
      });
  EXPECT_EQ(o.signal, SIGHUP);
  EXPECT_TRUE(Restored(o));
}

TEST(SignalGuard, RemovalPutsBackOnlyWhatIsStillItsOwn) {
  const Outcome o = RunGuarded([] { SetHandler(SIGINT, ReportAndReturn); },
                               [] {
                                 // Someone else takes SIGTERM while the guard is in.
                                 SetHandler(SIGTERM, Other);
                                 RemoveSignalGuard();
                                 const bool ok = HandlerOf(SIGINT) == ReportAndReturn &&
                                                 HandlerOf(SIGTERM) == Other &&
                                                 HandlerOf(SIGQUIT) == SIG_DFL;
                                 _exit(ok ? 5 : 6);
                               });
  EXPECT_EQ(o.exitCode, 5);
}

}  // namespace
}  // namespace velmora
