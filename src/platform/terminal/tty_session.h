// The controlling terminal: opening it, raw mode, the sequences that set it
// up for the program and put it back, writing and its size.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace velmora {

struct TtySession {
  UniqueFd fd;
  termios saved{};  // the modes the terminal had before the program
  termios raw{};    // the modes the program runs in
};

// Opens /dev/tty and saves its modes; false with a message when standard
// input or output is not a terminal or there is no controlling terminal.
bool OpenTty(TtySession& tty, std::string& error);
// Raw input: no echo, no line editing, and Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q
// and Ctrl-V arrive as keys. Reads return at once with what is there.
bool EnterRawMode(TtySession& tty);
void RestoreModes(const TtySession& tty);
void CloseTty(TtySession& tty);

// The alternate screen, no autowrap, a hidden cursor and, when asked for,
// mouse reports of presses, drags and motion in the SGR form.
std::string SetupSequence(bool mouse);
// Undoes the set-up: mouse reports off, cursor shown in its default shape,
// autowrap on, the main screen back.
std::string RestoreSequence();

// Asks the terminal to make its window this many rows and columns (a
// terminal that cannot resize its window ignores it).
std::string WindowSizeRequest(int rows, int cols);

// Writes all bytes, going on after partial writes and interruptions; false
// when the terminal refuses them.
bool WriteAll(int fd, std::string_view bytes);

// True when the terminal has gone: hung up, or the other side of a
// pseudo-terminal closed. Never waits.
bool TtyHungUp(int fd);

// The terminal's size; false when it cannot be told.
bool TerminalSize(int fd, int& rows, int& cols);

}  // namespace velmora
