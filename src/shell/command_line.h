// What the command line asks for. The program takes no file names: it runs
// full screen, or it only tells its version or its usage.
#pragma once

#include <string>

namespace velmora {

// The version --version gives; the banner on the main screen says the same.
constexpr const char* kProgramVersion = "2.3";

enum class CommandAction { kRun, kVersion, kHelp, kWrongUsage };

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  // What to print: the version line, the usage, or the one-line complaint.
  std::string text;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The exit statuses the manual page lists.
constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;  // no terminal, no directory for the user's files
constexpr int kExitUsage = 2;

}  // namespace velmora
