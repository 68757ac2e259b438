#include "shell/command_line.h"

#include <string_view>

namespace velmora {

namespace {

constexpr const char* kUsage =
    "usage: velmora [--help | --version]\n"
    "Study and practice for the US amateur radio license exams, full screen in a\n"
    "terminal of at least 80 x 25 characters. Started in a directory without its\n"
    "files, it keeps them in $XDG_DATA_HOME/velmora (~/.local/share/velmora).\n"
    "See velmora(1) for the menus, the keys and the files.\n";

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  // A wrong argument anywhere is refused, before --help or --version acts.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version" || arg == "-V") {
      if (result.action == CommandAction::kRun) {
        result.action = CommandAction::kVersion;
        result.text = std::string("velmora ") + kProgramVersion + "\n";
      }
    } else if (arg == "--help" || arg == "-h") {
      if (result.action == CommandAction::kRun) {
        result.action = CommandAction::kHelp;
        result.text = kUsage;
      }
    } else {
      const char* what = arg.starts_with('-') ? "unknown option" : "unexpected argument";
      return {CommandAction::kWrongUsage, std::string("velmora: ") + what + " '" +
                                              std::string(arg) + "' (try velmora --help)\n"};
    }
  }
  return result;
}

}  // namespace velmora
