#include "shell/work_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/config.h"
#include "platform/files.h"
#include "shell/menu_table.h"

namespace velmora {

namespace {

// The path with "." and ".." steps folded away, without a final "/".
std::string Folded(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string folded;
  for (const std::string& part : parts) folded += "/" + part;
  return folded.empty() ? "/" : folded;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

const char* HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? entry->pw_dir : nullptr;
}

}  // namespace

std::string PerUserDirectory(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return Folded(std::string(xdgDataHome) + "/velmora");
  if (home && home[0] == '/') return Folded(std::string(home) + "/.local/share/velmora");
  return "";
}

std::string InstalledDataDirectory(const std::string& exe, const std::string& binToData) {
  if (exe.empty() || exe[0] != '/') return "";
  const std::string bin = exe.substr(0, exe.rfind('/'));
  const std::string data = Folded(binToData.starts_with('/') ? binToData : bin + "/" + binToData);
  return data == "/" ? data : data + "/";
}

bool HoldsProgramFiles(const std::string& dir) {
  // Anything under the settings' name counts, even a file that cannot be
  // read: it is the user's, and the run reports it where it stands.
  if (PathExists(dir + "/" + kConfigFileName)) return true;
  for (const MenuRow& row : MainMenuRows())
    if (row.file && FileExists(dir + "/" + row.file)) return true;
  return false;
}

bool EnterWorkPlace(const std::string& binToData, WorkPlace& place, std::string& reason) {
  place = WorkPlace{};
  place.dir = ".";
  const std::string own = PerUserDirectory(std::getenv("XDG_DATA_HOME"), HomeDirectory());
  // The user's own directory is per user even when the run starts in it.
  if (HoldsProgramFiles(".") && (own.empty() || !SameDirectory(".", own))) return true;
  if (own.empty()) {
    reason = "no directory for your files: neither XDG_DATA_HOME nor HOME names one";
    return false;
  }
  if (!MakePrivateDirectories(own, reason)) return false;
  if (::chdir(own.c_str()) != 0) {
    reason = own + ": " + std::strerror(errno);
    return false;
  }
  place.perUser = true;
  place.dir = own;
  // A program that is not installed (run from its build tree) has no data
  // directory: naming one in a new VELMORA.CFG would outlive the run, since
  // the prefix is never rewritten, and an empty prefix finds the documents
  // of a later install through the fallback.
  const std::string data = InstalledDataDirectory(ExecutablePath(), binToData);
  struct stat st;
  if (!data.empty() && ::stat(data.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    place.installedData = data;
    SetFallbackDirectories({data});
  }
  return true;
}

}  // namespace velmora
