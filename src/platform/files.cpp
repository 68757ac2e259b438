#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace velmora {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of directory dir whose name equals component without regard to
// case, or the component itself when the directory has none.
std::string MatchComponent(const std::string& dir, const std::string& component) {
  const std::string probe = dir.empty() ? component : (dir == "/" ? "/" : dir + "/") + component;
  if (component == "." || component == ".." || Exists(probe)) return component;
  const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()),
                                              ::closedir);
  if (!d) return component;
  while (dirent* entry = ::readdir(d.get()))
    if (::strcasecmp(entry->d_name, component.c_str()) == 0) return entry->d_name;
  return component;
}

// The directories of SetFallbackDirectories. Like the working directory
// that the lookups start from, this is a setting of the whole process, made
// once at start-up before anything is read.
std::vector<std::string>& FallbackDirectories() {
  static std::vector<std::string> directories;
  return directories;
}

// ResolvePath without the fallback: what a name means in the working
// directory alone.
std::string ResolveHere(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || Exists(path)) return path;
  std::string result = path[0] == '/' ? "/" : "";
  std::size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string component = path.substr(start, slash - start);
    if (!component.empty()) {
      const std::string matched = MatchComponent(result, component);
      if (!result.empty() && result != "/") result += "/";
      result += matched;
    }
    start = slash + 1;
  }
  return result;
}

}  // namespace

void SetFallbackDirectories(std::vector<std::string> directories) {
  FallbackDirectories() = std::move(directories);
}

std::string ResolvePath(const std::string& name) {
  const std::string here = ResolveHere(name);
  // Anything standing under the name here, even a broken link, is the
  // user's and hides the shipped file.
  struct stat st;
  if (here.empty() || here[0] == '/' || ::lstat(here.c_str(), &st) == 0) return here;
  for (const std::string& dir : FallbackDirectories()) {
    const std::string there = ResolveHere(dir.ends_with('/') ? dir + here : dir + "/" + here);
    if (Exists(there)) return there;
  }
  return here;
}

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = ResolvePath(name);
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valid()) return false;
  // Only a regular file counts: a directory cannot be read as text, and a
  // pipe or a device could block the program forever.
  struct stat st;
  return ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& name) {
  struct stat st;
  return !name.empty() && ::lstat(ResolvePath(name).c_str(), &st) == 0;
}

bool OpenTextFile(TextFileReader& reader, const std::string& name) {
  CloseTextFile(reader);
  if (!FileExists(name)) return false;
  reader.fd.Reset(::open(ResolvePath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return reader.fd.Valid();
}

namespace {
// Makes at least one more byte available; false at the end of the file.
bool Fill(TextFileReader& reader) {
  if (reader.pos < reader.buffer.size()) return true;
  if (!reader.fd.Valid() || reader.eof) return false;
  reader.bufferStart += reader.buffer.size();
  reader.buffer.resize(reader.chunk);
  reader.pos = 0;
  for (;;) {
    // At the offset the reader keeps, so that a seek costs no call.
    const ssize_t n = ::pread(reader.fd.Get(), reader.buffer.data(), reader.buffer.size(),
                              static_cast<off_t>(reader.bufferStart));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reader.buffer.clear();
      reader.eof = true;
      return false;
    }
    reader.buffer.resize(static_cast<std::size_t>(n));
    return true;
  }
}
}  // namespace

bool ReadTextLine(TextFileReader& reader, std::string& line) {
  line.clear();
  if (!Fill(reader)) return false;
  for (;;) {
    const char* begin = reader.buffer.data() + reader.pos;
    const std::size_t available = reader.buffer.size() - reader.pos;
    const void* lf = ::memchr(begin, '\n', available);
    if (lf) {
      const std::size_t len = static_cast<const char*>(lf) - begin;
      line.append(begin, len);
      reader.pos += len + 1;
      break;
    }
    line.append(begin, available);
    reader.pos = reader.buffer.size();
    if (!Fill(reader)) break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool ReadTextByte(TextFileReader& reader, unsigned char& byte) {
  if (!Fill(reader)) return false;
  byte = static_cast<unsigned char>(reader.buffer[reader.pos++]);
  return true;
}

std::uint64_t TextFileOffset(const TextFileReader& reader) {
  return reader.bufferStart + reader.pos;
}

bool SeekTextFile(TextFileReader& reader, std::uint64_t offset) {
  if (!reader.fd.Valid()) return false;
  reader.buffer.clear();
  reader.pos = 0;
  reader.eof = false;
  reader.bufferStart = offset;
  return true;
}

void CloseTextFile(TextFileReader& reader) {
  reader = TextFileReader{};
}

std::optional<std::string> ReadWholeFile(const std::string& name) {
  return ReadFileStart(name, std::string::npos);
}

namespace {

constexpr int kSuffixLength = 8;
constexpr int kMostLinks = 40;

std::string Reason(const std::string& name) {
  return name + ": " + std::strerror(errno);
}

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name stands for once every symbolic link on the way is
// followed: a settings file that is a link is the file it names. The file
// itself need not exist. False for a loop of links.
bool FollowLinks(const std::string& name, std::string& path) {
  path = ResolveHere(name);
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return true;
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : DirOf(path) + "/" + target;
  }
  errno = ELOOP;
  return false;
}

// Whether this user may write under the path. The kernel lets root write
// whatever the mode bits say; a file or folder with no write bit at all was
// made read-only on purpose, so for root the bits are looked at as well.
bool MayWrite(const std::string& path, const struct stat& st, int how) {
  if (::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) != 0) return false;
  return ::geteuid() != 0 || (st.st_mode & 0222) != 0;
}

bool IsSuffixChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[kSuffixLength];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's randomness the clock and a counter do: the name
    // only has to be new, and O_EXCL makes sure that it is.
    static unsigned counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(::getpid()) << 32) ^ ++counter;
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      b ^= static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix.push_back(kChars[b % (sizeof kChars - 1)]);
  return suffix;
}

// The start of the name of a save's temporary file beside the file base: a
// hidden name that no user file has.
std::string TemporaryPrefix(const std::string& base) {
  return "." + base + kSaveTemporaryMarker;
}

bool IsLeftover(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kSuffixLength || entry.compare(0, prefix.size(), prefix) != 0)
    return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     IsSuffixChar);
}

// A new file beside path that cannot have existed before: a fresh name,
// created exclusively, never through a link. -1 with errno on failure.
int CreateTemporary(const std::string& path, mode_t mode, std::string& temp) {
  const std::string prefix = DirOf(path) + "/" + TemporaryPrefix(BaseOf(path));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = prefix + RandomSuffix();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n =
        ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Rewrites the existing file where it is, for when no new file can take its
// place. The new content goes over the old before the file is cut to its
// length, so a crash in between leaves the new values first, followed by a
// stale tail that a reader of the values never reaches.
bool RewriteInPlace(const std::string& path, const struct stat& before, const std::string& name,
                    const std::string& content, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = Reason(name);
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && (st.st_dev != before.st_dev || st.st_ino != before.st_ino || !S_ISREG(st.st_mode))) {
    errno = EAGAIN;  // it was replaced while we looked
    ok = false;
  }
  ok = ok && WriteAll(fd, content) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 &&
       ::fsync(fd) == 0;
  if (!ok) reason = Reason(name);
  if (::close(fd) != 0 && ok) {
    reason = Reason(name);
    ok = false;
  }
  return ok;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Errors that say the folder, not the disk or the content, stands in the
// way of a new file: an existing file can still be rewritten in place.
bool FolderRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

enum class Replaced { kDone, kFailed, kTryInPlace };

// The new content in a temporary file that then takes the old file's
// place, with the old file's mode and owner, so that an interrupted save
// never leaves half a file.
Replaced ReplaceByRename(const std::string& path, const struct stat* old, const std::string& name,
                         const std::string& content, std::string& reason) {
  std::string temp;
  // A new file gets the usual mode through the umask; a replacement is
  // private until it has the old file's mode.
  const int fd = CreateTemporary(path, old ? 0600 : 0666, temp);
  if (fd < 0) {
    if (FolderRefused(errno)) return old ? Replaced::kTryInPlace : Replaced::kFailed;
    reason = Reason(name);
    return Replaced::kFailed;
  }
  bool ok = WriteAll(fd, content);
  int error = errno;
  if (ok && old) {
    struct stat mine;
    if (::fstat(fd, &mine) == 0 && (mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) &&
        ::fchown(fd, old->st_uid, old->st_gid) != 0) {
      // Another owner's file keeps its owner only when written in place.
      ::close(fd);
      ::unlink(temp.c_str());
      return Replaced::kTryInPlace;
    }
    ok = ::fchmod(fd, old->st_mode & 07777) == 0;
    error = errno;
  }
  if (ok) {
    ok = ::fsync(fd) == 0;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    if (old && FolderRefused(error)) return Replaced::kTryInPlace;
    errno = error;
    reason = Reason(name);
    return Replaced::kFailed;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = error;
    reason = Reason(name);
    return Replaced::kFailed;
  }
  SyncDirectory(DirOf(path));
  return Replaced::kDone;
}

}  // namespace

std::optional<std::string> ReadFileStart(const std::string& name, std::size_t limit) {
  TextFileReader reader;
  if (!OpenTextFile(reader, name)) return std::nullopt;
  std::string content;
  while (content.size() < limit && Fill(reader)) {
    const std::size_t take = std::min(reader.buffer.size() - reader.pos, limit - content.size());
    content.append(reader.buffer, reader.pos, take);
    reader.pos += take;
  }
  CloseTextFile(reader);
  return content;
}

bool SaveFile(const std::string& name, const std::string& content, std::string& reason) {
  reason.clear();
  std::string path;
  if (!FollowLinks(name, path)) {
    reason = Reason(name);
    return false;
  }
  struct stat st;
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    reason = Reason(name);
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    reason = name + " is not a file";
    return false;
  }
  if (exists && !MayWrite(path, st, W_OK)) {
    reason = name + " is read-only";
    return false;
  }
  const std::string dir = DirOf(path);
  struct stat dirStat;
  if (::stat(dir.c_str(), &dirStat) != 0) {
    reason = Reason(name);
    return false;
  }
  if (MayWrite(dir, dirStat, W_OK | X_OK)) {
    switch (ReplaceByRename(path, exists ? &st : nullptr, name, content, reason)) {
      case Replaced::kDone:
        return true;
      case Replaced::kFailed:
        if (reason.empty()) reason = "its folder is read-only";
        return false;
      case Replaced::kTryInPlace:
        break;
    }
  }
  if (!exists) {
    reason = "its folder is read-only";
    return false;
  }
  return RewriteInPlace(path, st, name, content, reason);
}

bool MakePrivateDirectories(const std::string& path, std::string& reason) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = Reason(part);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    reason = Reason(path);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    reason = path + " is not a directory";
    return false;
  }
  return true;
}

std::string ExecutablePath() {
  std::string path(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return "";
  path.resize(static_cast<std::size_t>(n));
  return path;
}

void RemoveSaveLeftovers(const std::string& name) {
  std::string path;
  if (!FollowLinks(name, path)) return;
  const std::string prefix = TemporaryPrefix(BaseOf(path));
  DIR* d = ::opendir(DirOf(path).c_str());
  if (!d) return;
  const int dirFd = ::dirfd(d);
  while (dirent* entry = ::readdir(d)) {
    struct stat st;
    // Only a regular file under the save's own kind of name is a leftover.
    if (IsLeftover(entry->d_name, prefix) &&
        ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(d);
}

}  // namespace velmora
