#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

}  // namespace

std::string ResolvePath(const std::string& name) {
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
  reader.buffer.resize(64 * 1024);
  reader.pos = 0;
  for (;;) {
    const ssize_t n = ::read(reader.fd.Get(), reader.buffer.data(), reader.buffer.size());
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

void CloseTextFile(TextFileReader& reader) {
  reader = TextFileReader{};
}

std::optional<std::string> ReadWholeFile(const std::string& name) {
  TextFileReader reader;
  if (!OpenTextFile(reader, name)) return std::nullopt;
  std::string content;
  while (Fill(reader)) {
    content.append(reader.buffer, reader.pos, std::string::npos);
    reader.pos = reader.buffer.size();
  }
  CloseTextFile(reader);
  return content;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf;
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

bool WriteFileAtomically(const std::string& name, const std::string& content) {
  const std::string path = ResolvePath(name);
  const std::string temp = path + ".tmp";
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.Valid()) return false;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd.Get(), content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = done == content.size() && ::fsync(fd.Get()) == 0;
  if (fd.Close() != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace velmora
