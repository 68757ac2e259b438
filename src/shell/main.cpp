// The program's entry: the command line, the terminal platform around the
// run, and the directory the run keeps its files in.
#include <cstdio>
#include <string>

#include "platform/terminal/terminal_platform.h"
#include "shell/command_line.h"
#include "shell/menu_loop.h"
#include "shell/work_place.h"

#ifndef VELMORA_BIN_TO_DATA
#define VELMORA_BIN_TO_DATA "../share/velmora"
#endif

int main(int argc, char** argv) {
  const velmora::CommandLine command = velmora::ParseCommandLine(argc, argv);
  switch (command.action) {
    case velmora::CommandAction::kVersion:
    case velmora::CommandAction::kHelp:
      std::fputs(command.text.c_str(), stdout);
      return std::fflush(stdout) == 0 ? velmora::kExitOk : velmora::kExitCannotStart;
    case velmora::CommandAction::kWrongUsage:
      std::fputs(command.text.c_str(), stderr);
      return velmora::kExitUsage;
    case velmora::CommandAction::kRun:
      break;
  }

  velmora::TerminalPlatform terminal;
  std::string error;
  if (!terminal.Start(error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return velmora::kExitCannotStart;
  }
  // Only once the terminal is known to be there: a run that cannot start
  // leaves no directory behind.
  velmora::WorkPlace place;
  if (!velmora::EnterWorkPlace(VELMORA_BIN_TO_DATA, place, error)) {
    terminal.Stop();
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return velmora::kExitCannotStart;
  }
  velmora::App app(terminal);
  app.defaultDataDir = place.installedData;
  try {
    velmora::RunProgram(app);
  } catch (const velmora::QuitRequested&) {
    // Asked for where only the terminal saw it; nothing is left half done.
  }
  terminal.Stop();
  for (const std::string& notice : terminal.Notices())
    std::fprintf(stderr, "velmora: %s\n", notice.c_str());
  return velmora::kExitOk;
}
