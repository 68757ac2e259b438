// Signals while the program owns the terminal. Every signal whose default
// action ends the program puts the terminal back first (a prepared byte
// string written with write(), the saved modes set again, standard error
// pointed at its own file again), hands the signal to the handler that was
// there before the guard (a sanitizer's crash report, say), and then ends
// the program by that same signal. A termination signal that was ignored
// when the guard came stays ignored.
//
// A file grown past the size limit (SIGXFSZ) is no end: the write fails
// with EFBIG, as on a full disk, and its caller copes. A resize and a
// continue after a stop are only noted, through a pipe that the waits
// watch; the platform repaints at its next chance. A stop request (SIGTSTP)
// puts the terminal back before the program stops.
#pragma once

#include <termios.h>

#include <string>

namespace velmora {

struct SignalGuardSetup {
  int ttyFd = -1;
  termios saved{};           // the modes put back on ttyFd
  std::string restoreBytes;  // written to ttyFd first
  int stderrFd = -1;         // standard error's own file while fd 2 is elsewhere; -1 to leave fd 2
};

struct SignalNews {
  bool resized = false;
  bool continued = false;
};

// Installs the handlers. Gives the pipe's reading end, -1 when it could not
// be made.
int InstallSignalGuard(const SignalGuardSetup& setup);
// The handlers that were there before come back, for every signal whose
// handler is still the guard's own.
void RemoveSignalGuard();
// What the signals said since the last call; empties the pipe.
SignalNews TakeSignalNews();
// True when a signal has said something not yet taken; cheap.
bool SignalNewsWaiting();

// The terminal has gone: puts back what can be put back and ends the
// program as a hangup would, even with SIGHUP blocked or ignored.
[[noreturn]] void EndAsHangup();

}  // namespace velmora
