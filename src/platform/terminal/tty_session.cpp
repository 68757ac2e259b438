#include "platform/terminal/tty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace velmora {

bool OpenTty(TtySession& tty, std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  // Non-blocking, so a read can never wait even when the terminal is in
  // line mode; waits happen in poll.
  tty.fd.Reset(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!tty.fd.Valid()) {
    error =
        std::string("there is no controlling terminal (/dev/tty: ") + std::strerror(errno) + ")";
    return false;
  }
  if (tcgetattr(tty.fd.Get(), &tty.saved) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    CloseTty(tty);
    return false;
  }
  return true;
}

bool EnterRawMode(TtySession& tty) {
  termios t = tty.saved;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  tty.raw = t;
  return tcsetattr(tty.fd.Get(), TCSADRAIN, &tty.raw) == 0;
}

void RestoreModes(const TtySession& tty) {
  if (tty.fd.Valid()) tcsetattr(tty.fd.Get(), TCSADRAIN, &tty.saved);
}

void CloseTty(TtySession& tty) {
  tty.fd.Reset();
}

std::string SetupSequence(bool mouse) {
  std::string s = "\x1b[?1049h\x1b[?7l\x1b[?25l";
  if (mouse) s += "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
  return s;
}

std::string RestoreSequence() {
  // The scroll region and the side margin mode too: a frame cut short by a
  // signal may have left them.
  return "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[r\x1b[?69l"
         "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h\x1b[?1049l";
}

std::string WindowSizeRequest(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p = {fd, POLLOUT, 0};
        poll(&p, 1, 1000);
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool TtyHungUp(int fd) {
  // No events asked for: a hangup and an error are always reported.
  pollfd p = {fd, 0, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool TerminalSize(int fd, int& rows, int& cols) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row, cols = ws.ws_col;
  return true;
}

}  // namespace velmora
