#include "platform/terminal/signal_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/unique_fd.h"

namespace velmora {

namespace {

// Everything the handlers touch is prepared before they are installed.
constexpr std::size_t kRestoreCapacity = 256;
char gRestore[kRestoreCapacity];
std::size_t gRestoreLength = 0;
termios gSaved{};
int gTtyFd = -1;
int gStderrFd = -1;
UniqueFd gPipeRead, gPipeWrite;
volatile sig_atomic_t gNews = 0;

bool gInstalled = false;

// Which handler each signal has under the guard, and what it had before.
enum class Role { kNone, kFatal, kNoted, kStop, kTooLarge };
Role gRole[NSIG] = {};
struct sigaction gPrevious[NSIG];
stack_t gPreviousStack{};

// Crashes: guarded even when ignored, since ignoring them cannot work.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Everything else whose default action ends the program, real-time signals
// aside. SIGINT only comes from kill: Ctrl-C is a key.
constexpr int kEndingSignals[] = {SIGTERM,   SIGHUP,  SIGQUIT, SIGINT, SIGUSR1, SIGUSR2,   SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGPIPE, SIGIO,  SIGPWR,  SIGSTKFLT, SIGXCPU};

void PutTerminalBack() {
  const char* p = gRestore;
  std::size_t left = gRestoreLength;
  int waits = 0;
  while (left > 0) {
    const ssize_t n = write(gTtyFd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && waits++ < 20) {
      pollfd fd = {gTtyFd, POLLOUT, 0};
      poll(&fd, 1, 50);
      continue;
    }
    if (n <= 0) break;
    p += n, left -= static_cast<std::size_t>(n);
  }
  tcsetattr(gTtyFd, TCSANOW, &gSaved);
}

void PutStderrBack() {
  if (gStderrFd >= 0) dup2(gStderrFd, STDERR_FILENO);
}

void Note(char what) {
  const int saved = errno;
  // The byte first: whoever sees the flag finds the byte already there.
  if (gPipeWrite.Valid()) {
    const ssize_t ignored = write(gPipeWrite.Get(), &what, 1);
    (void)ignored;
  }
  gNews = 1;
  errno = saved;
}

[[noreturn]] void EndBySignal(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached: every signal here ends the program by default
}

// The terminal first, so that whatever the handler before reports lands on
// the normal screen; if that handler returns, the signal's own end.
[[noreturn]] void PutBackChainAndEnd(int sig, siginfo_t* info, void* context) {
  PutTerminalBack();
  PutStderrBack();
  const struct sigaction& before = gPrevious[sig];
  if (gRole[sig] == Role::kNone) {
    // Not the guard's: nothing of its own came before it.
  } else if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction) before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
  }
  EndBySignal(sig);
}

void OnFatal(int sig, siginfo_t* info, void* context) {
  PutBackChainAndEnd(sig, info, context);
}

void OnNoted(int sig, siginfo_t*, void*) {
  Note(sig == SIGWINCH ? 'W' : 'C');
}

// Only there so that the write fails with EFBIG instead of ending the
// program.
void OnTooLarge(int, siginfo_t*, void*) {}

void OnStop(int, siginfo_t*, void*) {
  const int saved = errno;
  PutTerminalBack();
  kill(getpid(), SIGSTOP);
  // Running again: the continue signal asks for raw mode and a repaint.
  errno = saved;
}

using Handler = void (*)(int, siginfo_t*, void*);
Handler HandlerFor(Role role) {
  switch (role) {
    case Role::kFatal:
      return OnFatal;
    case Role::kNoted:
      return OnNoted;
    case Role::kStop:
      return OnStop;
    case Role::kTooLarge:
      return OnTooLarge;
    case Role::kNone:
      break;
  }
  return nullptr;
}

// Installs the role's handler unless the signal was ignored and keepIgnored.
void Guard(int sig, Role role, bool keepIgnored) {
  struct sigaction previous {};
  if (sigaction(sig, nullptr, &previous) != 0) return;
  if (keepIgnored && !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_sigaction = HandlerFor(role);
  sigemptyset(&sa.sa_mask);
  // On a stack of their own, so that even a stack overflow puts the
  // terminal back.
  sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
  if (sigaction(sig, &sa, nullptr) != 0) return;
  gPrevious[sig] = previous;
  gRole[sig] = role;
}

// The handlers' own stack.
alignas(16) char gAltStack[64 * 1024];
void UseAltStack() {
  stack_t st{};
  st.ss_sp = gAltStack;
  st.ss_size = sizeof gAltStack;
  st.ss_flags = 0;
  sigaltstack(&st, &gPreviousStack);
}

void DropAltStack() {
  stack_t now{};
  if (sigaltstack(nullptr, &now) == 0 && now.ss_sp == gAltStack && !(now.ss_flags & SS_ONSTACK))
    sigaltstack(&gPreviousStack, nullptr);
}

}  // namespace

int InstallSignalGuard(const SignalGuardSetup& setup) {
  if (gInstalled) RemoveSignalGuard();
  gTtyFd = setup.ttyFd;
  gSaved = setup.saved;
  gStderrFd = setup.stderrFd;
  const std::string& bytes = setup.restoreBytes;
  gRestoreLength = bytes.size() < kRestoreCapacity ? bytes.size() : kRestoreCapacity;
  std::memcpy(gRestore, bytes.data(), gRestoreLength);
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    gPipeRead.Reset(fds[0]);
    gPipeWrite.Reset(fds[1]);
  }
  UseAltStack();
  for (int sig : kCrashSignals) Guard(sig, Role::kFatal, false);
  for (int sig : kEndingSignals) Guard(sig, Role::kFatal, true);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Guard(sig, Role::kFatal, true);
  Guard(SIGXFSZ, Role::kTooLarge, true);
  Guard(SIGWINCH, Role::kNoted, false);
  Guard(SIGCONT, Role::kNoted, false);
  Guard(SIGTSTP, Role::kStop, true);
  gInstalled = true;
  return gPipeRead.Get();
}

void RemoveSignalGuard() {
  if (!gInstalled) return;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (gRole[sig] == Role::kNone) continue;
    struct sigaction now {};
    // Someone who came after the guard keeps the signal.
    if (sigaction(sig, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) &&
        now.sa_sigaction == HandlerFor(gRole[sig]))
      sigaction(sig, &gPrevious[sig], nullptr);
    gRole[sig] = Role::kNone;
  }
  DropAltStack();
  gPipeWrite.Reset();
  gPipeRead.Reset();
  gInstalled = false;
}

bool SignalNewsWaiting() {
  return gNews != 0;
}

SignalNews TakeSignalNews() {
  SignalNews news;
  gNews = 0;
  if (!gPipeRead.Valid()) return news;
  char buffer[64];
  for (;;) {
    const ssize_t n = read(gPipeRead.Get(), buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == 'W') news.resized = true;
      if (buffer[i] == 'C') news.continued = true;
    }
  }
  return news;
}

void EndAsHangup() {
  siginfo_t info{};
  info.si_signo = SIGHUP;
  info.si_code = SI_KERNEL;
  if (!gInstalled) EndBySignal(SIGHUP);
  // Blocked, a hangup must not come in between and end the program twice.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  PutBackChainAndEnd(SIGHUP, &info, nullptr);
}

}  // namespace velmora
