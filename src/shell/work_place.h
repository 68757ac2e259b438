// Where a run keeps its files. Started in a directory that holds the
// program's files (VELMORA.CFG, a document or a question bank), it works
// there as it always has. Anywhere else it works in a directory of the
// user's own, $XDG_DATA_HOME/velmora (~/.local/share/velmora without it),
// so an installed program can be started from any directory and never
// writes to it: the settings and everything else the program keeps in its
// working directory land there, and the shipped documents and banks are
// read from the installed data directory unless the user has a copy there.
#pragma once

#include <string>

namespace velmora {

struct WorkPlace {
  bool perUser = false;
  std::string dir;  // the working directory of the run
  // The shipped files, ending with "/"; empty when not per user or when
  // the program is not installed.
  std::string installedData;
};

// The user's own directory from XDG_DATA_HOME and HOME (either may be
// null); a relative XDG_DATA_HOME does not count. Empty when neither helps.
std::string PerUserDirectory(const char* xdgDataHome, const char* home);

// The installed data directory of an executable: binToData (such as
// "../share/velmora") taken from the executable's folder, ".." steps
// folded away, ending with "/". Empty when exe is not an absolute path.
std::string InstalledDataDirectory(const std::string& exe, const std::string& binToData);

// True when the directory holds VELMORA.CFG or any file the menus open.
bool HoldsProgramFiles(const std::string& dir);

// Decides the place from the current directory and the environment, and
// for a per-user run makes the directory (mode 700) when it is missing,
// enters it and lets reads fall back to the installed data. False, with the
// reason in words, when the user's directory cannot be made or entered.
bool EnterWorkPlace(const std::string& binToData, WorkPlace& place, std::string& reason);

}  // namespace velmora
