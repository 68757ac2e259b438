// Measures the heap that loading the settings takes, for the file the
// program writes and for hostile files far larger than any settings file:
// the peak of live heap bytes during one LoadConfig, against the file size.
//
//   cmake --build build-bench --target config_measure && build-bench/config_measure
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "app/app.h"
#include "app/config.h"
#include "platform/headless/headless_platform.h"
#include "shell/main_screen.h"

namespace {

// Every allocation carries its size in front, so that the live total and
// its peak can be kept.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* raw = std::malloc(size + kHeader);
  if (!raw) throw std::bad_alloc();
  *static_cast<std::size_t*>(raw) = size;
  const long long now = live += static_cast<long long>(size);
  long long seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return static_cast<char*>(raw) + kHeader;
}

void Release(void* p) {
  if (!p) return;
  void* raw = static_cast<char*>(p) - kHeader;
  live -= static_cast<long long>(*static_cast<std::size_t*>(raw));
  std::free(raw);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}

int main() {
  char pattern[] = "/tmp/velmora-config-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::filesystem::path dir = pattern;
  std::filesystem::current_path(dir);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::size_t big = 10u << 20;
  const Case cases[] = {
      {"the file the program writes",
       "\"\",\"\",\"Super Ham\",15,1\r\n\"EGA\",\"LPT1:\",\"NOVICE\"\r\n"
       "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n"},
      {"10 MB of commas", std::string(big, ',')},
      {"10 MB of line ends", std::string(big, '\n')},
      {"a 10 MB quoted value", "\"" + std::string(big, 'x') + "\""},
  };
  std::printf("%-30s %12s %14s %8s\n", "file", "bytes", "peak heap", "ratio");
  for (const Case& c : cases) {
    std::ofstream(dir / "VELMORA.CFG", std::ios::binary) << c.bytes;
    velmora::HeadlessPlatform platform;
    velmora::App app(platform);
    const long long before = live.load();
    peak = before;
    velmora::LoadConfig(app);
    const long long used = peak.load() - before;
    std::printf("%-30s %12zu %14lld %8.3f\n", c.what, c.bytes.size(), used,
                static_cast<double>(used) / static_cast<double>(c.bytes.size()));
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
