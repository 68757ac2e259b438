// The program's entry: the terminal platform around the run.
#include <cstdio>
#include <string>

#include "platform/terminal/terminal_platform.h"
#include "shell/menu_loop.h"

int main() {
  velmora::TerminalPlatform terminal;
  std::string error;
  if (!terminal.Start(error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  velmora::App app(terminal);
  try {
    velmora::RunProgram(app);
  } catch (const velmora::QuitRequested&) {
    // Asked for where only the terminal saw it; nothing is left half done.
  }
  terminal.Stop();
  for (const std::string& notice : terminal.Notices())
    std::fprintf(stderr, "velmora: %s\n", notice.c_str());
  return 0;
}
