// What the fuzz targets share: reading structured values off the fuzz
// bytes, failing loudly, and a private directory for files built from them.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// Each target defines the entry point libFuzzer calls; the corpus replay
// program calls the same function.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace velmora::fuzz {

// A property that does not hold is a crash, so that libFuzzer saves the
// input and the replay program fails.
#define FUZZ_CHECK(condition, what)                                                  \
  do {                                                                               \
    if (!(condition)) ::velmora::fuzz::Fail(__FILE__, __LINE__, #condition, (what)); \
  } while (0)

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              std::string_view what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n  %.*s\n", file, line, condition,
               static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

// Takes values off the front of the fuzz bytes; once they run out every
// value is 0, so any input, even an empty one, means something.
struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;

  bool Empty() const { return pos >= size; }
  std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  int Below(int n) { return Byte() % n; }
  std::string_view Rest() {
    const std::string_view rest(reinterpret_cast<const char*>(data) + pos, size - pos);
    pos = size;
    return rest;
  }
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A directory of this process's own, made on first use and removed when the
// process ends, so parallel fuzzing jobs never share a file. Its name is a
// plain array: it must outlive every destructor, the removal runs after them.
inline const char* PrivateDir() {
  static char dir[] = "/tmp/velmora-fuzz-XXXXXX";
  static const bool made = [] {
    if (::mkdtemp(dir) == nullptr) Fail(__FILE__, __LINE__, "mkdtemp", dir);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
    return true;
  }();
  (void)made;
  return dir;
}

// Writes the bytes to a file of the private directory and gives its path.
inline std::string WriteFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = std::filesystem::path(PrivateDir()) / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail(__FILE__, __LINE__, "write", path.string());
  return path.string();
}

}  // namespace velmora::fuzz
