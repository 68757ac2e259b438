// Whatever frames come one after the other (two at least), the bytes the
// frame writer sends make the terminal show each of them exactly. The fuzz
// bytes describe the frames as edits, so that small inputs reach the
// interesting cases: rows moved together (the scroll path), runs of one
// glyph and color, the cursor anywhere and in every shape, both color
// modes, blinking or bright backgrounds, a terminal larger than the screen
// and a size notice between frames.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/frame_check.h"
#include "platform/replay_terminal.h"
#include "platform/terminal/frame_render.h"

namespace velmora {
namespace {

using fuzz::ByteReader;

// The request for a frame; true when a size notice comes before it.
bool ReadRequest(ByteReader& in, FrameRequest& rq) {
  const std::uint8_t flags = in.Byte();
  rq.cursorVisible = flags & 1;
  rq.cursorShape = static_cast<CursorShape>(std::min((flags >> 1) & 3, 2));
  rq.blink = flags & 8;
  rq.colors = flags & 16 ? ColorMode::kAnsi16 : ColorMode::kTrueColor;
  // A little beyond the screen on both sides: the writer keeps the cursor in.
  rq.cursorRow = in.Below(kRows + 2);
  rq.cursorCol = in.Below(kCols + 2);
  return flags & 32;
}

// Moves rows first to last of the screen by shift rows, as a document
// scrolling in a window does; rows that would come from outside stay.
void ShiftRows(ScreenImage& screen, int first, int last, int shift) {
  if (first > last) std::swap(first, last);
  const ScreenImage before = screen;
  for (int r = first; r <= last; ++r) {
    const int from = r + shift;
    if (from < 1 || from > kRows) continue;
    for (int c = 1; c <= kCols; ++c) screen.at(r, c) = before.at(from, c);
  }
}

// Applies edits to the screen until an end mark or the end of the bytes.
void ReadEdits(ByteReader& in, ScreenImage& screen) {
  int at = 0;
  while (!in.Empty()) {
    const std::uint8_t op = in.Byte();
    switch (op & 3) {
      case 0: {  // a run of one cell
        const int count = 1 + in.Byte();
        const ScreenCell cell{in.Byte(), in.Byte()};
        for (int k = 0; k < count && at < kCells; ++k) screen.cells[at++] = cell;
        break;
      }
      case 1: {  // move to a cell
        const int high = in.Byte();
        at = (high << 8 | in.Byte()) % kCells;
        break;
      }
      case 2: {
        const int first = 1 + in.Below(kRows), last = 1 + in.Below(kRows);
        ShiftRows(screen, first, last, in.Below(7) - 3);
        break;
      }
      default:
        return;
    }
  }
}

struct TerminalSize {
  int rows, cols;
};
constexpr TerminalSize kSizes[] = {{kRows, kCols}, {kRows + 1, kCols + 1}, {31, 97}, {40, 100}};
constexpr int kMostFrames = 8;

// The replay terminal reports bytes it does not expect as test failures.
void FeedAndCheck(testing::ReplayTerminal& term, const std::string& bytes) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    term.Feed(bytes);
  }
  if (failures.size() > 0)
    FUZZ_CHECK(false, std::string("replay: ") + failures.GetTestPartResult(0).message());
}

// Writes the frame and replays the bytes; fails with the difference.
void RenderAndCompare(TerminalView& view, const FrameRequest& rq, testing::ReplayTerminal& term,
                      int frame) {
  std::string out;
  RenderFrame(view, rq, out);
  FeedAndCheck(term, out);
  const std::string difference = testing::FrameDifference(term, rq);
  FUZZ_CHECK(difference.empty(), "frame " + std::to_string(frame) + ": " + difference);
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::ByteReader in{data, size};
  const TerminalSize terminal = kSizes[in.Byte() & 3];
  velmora::testing::ReplayTerminal term(terminal.rows, terminal.cols);
  TerminalView view;
  // Each frame starts from the one before; what the writer remembers of the
  // terminal must stay true however many follow.
  ScreenImage screen;
  for (int frame = 1; frame <= kMostFrames && (frame <= 2 || !in.Empty()); ++frame) {
    FrameRequest rq;
    const bool noticeFirst = ReadRequest(in, rq);
    ReadEdits(in, screen);
    rq.screen = &screen;
    rq.top = (terminal.rows - kRows) / 2;
    rq.left = (terminal.cols - kCols) / 2;
    if (noticeFirst) {
      std::string out;
      RenderSizeNotice(view, terminal.rows - 1, terminal.cols - 1, out);
      FeedAndCheck(term, out);
    }
    RenderAndCompare(view, rq, term, frame);
  }
  return 0;
}
