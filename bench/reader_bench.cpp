// Cost of the reading activity: opening a document of 457 records and
// scrolling it one line, in CPU time on the headless platform and in bytes
// the terminal's frame writer would send for the same screens.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON
//   cmake --build build-bench --target reader_bench && build-bench/reader_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "base/strings.h"
#include "platform/files.h"
#include "platform/headless/headless_platform.h"
#include "platform/terminal/frame_render.h"
#include "reader/read_document.h"
#include "reader/reader.h"
#include "reader/text_loader.h"

namespace velmora {
namespace {

constexpr int kRecords = 457;
constexpr int kScrollSteps = kRecords - 14;  // line down from the top to the last page

// A 457-line document of real prose: the shipped first chapter, its lines
// repeated as often as needed.
std::string BenchDocumentPath() {
  static const std::string path = [] {
    const auto source = ReadWholeFile(std::string(VELMORA_SOURCE_DIR) + "/data/ACDC.CHP");
    std::vector<std::string> lines;
    if (source) lines = SplitLines(*source);
    if (lines.empty())
      lines = {"The quick brown fox jumps over the lazy dog near the old radio mast."};
    std::string text;
    for (int i = 0; i < kRecords; ++i) text += lines[i % lines.size()].substr(0, 70) + "\r\n";
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora-reader-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "ACDC.CHP";
    std::ofstream(file, std::ios::binary) << text;
    return (dir / "").string();
  }();
  return path;
}

// The headless platform that also runs every shown screen through the
// terminal's frame writer and counts the bytes.
class MeteredPlatform : public HeadlessPlatform {
 public:
  void Present() override {
    HeadlessPlatform::Present();
    if (!metering) return;
    FrameRequest request;
    request.screen = &Screen();
    request.cursorRow = CursorRow();
    request.cursorCol = CursorCol();
    request.cursorVisible = CursorVisible();
    request.cursorShape = GetCursorShape();
    request.blink = Blink();
    request.colors = ColorMode::kAnsi16;
    out.clear();
    RenderFrame(view, request, out);
    frameBytes.push_back(out.size());
  }
  bool metering = false;
  TerminalView view;
  std::string out;
  std::vector<std::size_t> frameBytes;
};

// A screen like the main one behind the menu, already on the terminal.
void ShowBackdrop(MeteredPlatform& p) {
  for (int i = 0; i < kCells; ++i) p.Screen().cells[i] = ScreenCell{0xB1, 0x17};
  p.Present();
}

void PrepareApp(App& app) {
  app.config.dataDir = BenchDocumentPath();
  app.config.fgColor = 0;
  app.config.bgColor = 7;
  app.selectedFile = "ACDC.CHP";
  app.chapterLabel = "1";
  app.currentAttr = 0x0F;
  app.platform.SetBlink(false);
}

// ReadDocument from the menu to Esc, with the window shown once.
template <bool kMetered>
void BM_OpenDocument(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MeteredPlatform p;
    App app(p);
    PrepareApp(app);
    p.metering = kMetered;
    if (kMetered) ShowBackdrop(p);
    p.Wait(1).Key(27);
    state.ResumeTiming();
    ReadDocument(app);
    if (kMetered) bytes = p.frameBytes.back();
  }
  if (kMetered) state.counters["bytes_to_open"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OpenDocument<false>)->Name("OpenDocument/headless")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDocument<true>)
    ->Name("OpenDocument/with_frame_writer")
    ->Unit(benchmark::kMicrosecond);

// Just the loader: the file into the store.
void BM_LoadTextFile(benchmark::State& state) {
  LineStore store;
  ResizeLineStore(store, kDocumentStoreElements);
  const std::string path = BenchDocumentPath() + "ACDC.CHP";
  for (auto _ : state) {
    int count = 0;
    bool failed = false;
    LoadTextFile(path, 70, true, store, count, failed);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_LoadTextFile)->Unit(benchmark::kMicrosecond);

// Line down from the top of the document to its last page, each key a poll
// of its own; the time and bytes are per step. The viewer's opening is in
// the time too, spread over the 443 steps.
template <bool kMetered>
void BM_ScrollOneLine(benchmark::State& state) {
  double bytesPerStep = 0, maxStep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MeteredPlatform p;
    App app(p);
    PrepareApp(app);
    p.metering = kMetered;
    if (kMetered) ShowBackdrop(p);
    for (int i = 0; i < kScrollSteps; ++i) p.Wait(1).Extended(scan::kDown);
    p.Wait(1).Key(27);
    state.ResumeTiming();
    ReadDocument(app);
    if (kMetered) {
      // Frame 0 is the backdrop and frame 1 the opened window; each later
      // one follows a single line down.
      std::size_t total = 0, biggest = 0;
      for (std::size_t f = 2; f < p.frameBytes.size(); ++f) {
        total += p.frameBytes[f];
        biggest = std::max(biggest, p.frameBytes[f]);
      }
      bytesPerStep = static_cast<double>(total) / static_cast<double>(p.frameBytes.size() - 2);
      maxStep = static_cast<double>(biggest);
    }
  }
  state.SetItemsProcessed(state.iterations() * kScrollSteps);
  if (kMetered) {
    state.counters["bytes_per_step"] = bytesPerStep;
    state.counters["max_bytes_step"] = maxStep;
  }
}
BENCHMARK(BM_ScrollOneLine<false>)->Name("ScrollOneLine/headless")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneLine<true>)
    ->Name("ScrollOneLine/with_frame_writer")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
