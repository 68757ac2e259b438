#include "reader/scroll_viewer.h"

#include <algorithm>
#include <cstdlib>

#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

namespace {

// The control keys that stand in for the arrows and the page keys.
constexpr int kEscKey = 27;
constexpr int kCtrlE = 5, kCtrlX = 24, kCtrlS = 19, kCtrlD = 4, kCtrlR = 18, kCtrlC = 3;

void DrawPage(Platform& platform, ScreenImage& image, RegionBuffer& region, const LineStore& store,
              int width, int count, int top, int left, int bottom, int right, Attr textAttr,
              const ViewerPosition& view) {
  ComposeViewerPage(image, store, width, count, top, left, bottom, right, textAttr, view);
  SaveImageRegion(image, top, left, bottom, right, region);
  RestoreRegion(platform.Screen(), region, top, left, bottom, right);
}

// The keys of each action: a control key (0 for none) and up to two
// extended keys.
struct ViewerKeys {
  int control;
  int scanCode, otherScanCode;
  ViewerAction action;
};
constexpr ViewerKeys kViewerKeys[] = {
    {kCtrlE, scan::kUp, 0, ViewerAction::kLineUp},
    {kCtrlX, scan::kDown, 0, ViewerAction::kLineDown},
    {kCtrlS, scan::kLeft, 0, ViewerAction::kColumnLeft},
    {kCtrlD, scan::kRight, 0, ViewerAction::kColumnRight},
    {kCtrlR, scan::kPgUp, 0, ViewerAction::kPageUp},
    {kCtrlC, scan::kPgDn, 0, ViewerAction::kPageDown},
    {0, scan::kHome, scan::kCtrlHome, ViewerAction::kFirstLine},
    {0, scan::kEnd, scan::kCtrlEnd, ViewerAction::kLastPage},
};

}  // namespace

ViewerAction ViewerActionFor(int key, int scanCode, int leftPresses, int rightPresses) {
  if (leftPresses > 0) return ViewerAction::kLineDown;
  if (rightPresses > 0) return ViewerAction::kLineUp;
  if (key == kEscKey) return ViewerAction::kLeave;
  const bool extended = key == 0;
  for (const ViewerKeys& k : kViewerKeys) {
    if (k.control != 0 && key == k.control) return k.action;
    if (extended &&
        (scanCode == k.scanCode || (k.otherScanCode != 0 && scanCode == k.otherScanCode)))
      return k.action;
  }
  return ViewerAction::kNone;
}

bool MoveView(ViewerPosition& view, ViewerAction action, int count, int width, int textRows,
              int visibleColumns) {
  const int lastPageTop = std::max(count - textRows + 1, 1);
  switch (action) {
    case ViewerAction::kLineUp:
      if (view.topLine <= 1) return false;
      --view.topLine;
      return true;
    case ViewerAction::kLineDown:
      if (view.topLine + textRows - 1 >= count) return false;
      ++view.topLine;
      return true;
    case ViewerAction::kColumnLeft:
      if (view.firstColumn <= 1) return false;
      --view.firstColumn;
      return true;
    case ViewerAction::kColumnRight:
      if (view.firstColumn + visibleColumns > width) return false;
      ++view.firstColumn;
      return true;
    case ViewerAction::kPageUp:
      view.topLine = view.topLine > textRows ? view.topLine - textRows : 1;
      return true;
    case ViewerAction::kPageDown:
      // Jumps a whole page while the new top stays above the last record, so
      // the view can land on a nearly blank page; the next page down falls
      // back to the last full one.
      view.topLine = view.topLine + textRows < count ? view.topLine + textRows : lastPageTop;
      return true;
    case ViewerAction::kFirstLine:
      view.topLine = 1;
      return true;
    case ViewerAction::kLastPage:
      view.topLine = lastPageTop;
      return true;
    case ViewerAction::kNone:
    case ViewerAction::kLeave:
      break;
  }
  return false;
}

void ComposeViewerPage(ScreenImage& image, const LineStore& store, int width, int count, int top,
                       int left, int bottom, int right, Attr textAttr, const ViewerPosition& view) {
  ClearScreenAttr(image, textAttr);
  const int textRows = bottom - top + 1;
  const int visibleColumns = right - left - 1;
  std::string line;
  for (int i = 1; i <= textRows; ++i) {
    const int n = view.topLine + i - 1;
    line.assign(static_cast<std::size_t>(std::max(width, 0)), ' ');
    if (n >= 1 && n <= count) LineStoreGet(store, n, line);
    if (visibleColumns < 1 || view.firstColumn > width) continue;
    const std::string_view shown = std::string_view(line).substr(
        static_cast<std::size_t>(view.firstColumn - 1), static_cast<std::size_t>(visibleColumns));
    PutText(image, shown, top + i - 1, left + 1, textAttr);
  }
}

void ScrollViewer(Platform& platform, const LineStore& store, int width, int count, int top,
                  int left, int bottom, int right, int frameStyle, Attr frameAttr, Attr textAttr,
                  int titleColour, const std::string& title) {
  const int textRows = bottom - top + 1;
  const int visibleColumns = right - left - 1;

  // The screen under the window, frame included, comes back on Esc.
  RegionBuffer saved;
  SaveRegion(platform.Screen(), saved, top - 1, left - 1, bottom + 1, right + 1);
  // The page is composed here and copied to the screen through region.
  RegionBuffer region;
  ScreenImage image;

  ViewerPosition view;
  // A frame attribute with bit 7 set reaches the window routine as a
  // foreground of 16 and up, which sets the same bit again.
  const int frameFg = (frameAttr & 0x80) ? (frameAttr & 15) + 16 : (frameAttr & 15);
  const int frameBg = (frameAttr & 0x70) / 16;
  BWINDOW(platform, top, left, bottom, right, frameStyle, frameFg, frameBg, kNoGrow, kNoShadow,
          titleColour, title);
  DrawPage(platform, image, region, store, width, count, top, left, bottom, right, textAttr, view);

  const int mouseButtons = platform.MouseReset();
  for (;;) {
    int key = 0, scanCode = 0, leftPresses = 0, rightPresses = 0;
    PollInput(platform, mouseButtons, key, scanCode, leftPresses, rightPresses);
    const int notches = mouseButtons != 0 ? MouseTakeWheel(platform) : 0;
    if (key == 0 && scanCode == 0 && leftPresses == 0 && rightPresses == 0 && notches == 0)
      continue;
    // Unlike the buttons, every notch of the wheel is a line.
    bool moved = false;
    const ViewerAction wheelStep = notches > 0 ? ViewerAction::kLineDown : ViewerAction::kLineUp;
    for (int i = 0; i < std::abs(notches); ++i)
      moved = MoveView(view, wheelStep, count, width, textRows, visibleColumns) || moved;
    const ViewerAction action = ViewerActionFor(key, scanCode, leftPresses, rightPresses);
    if (action == ViewerAction::kLeave) break;
    moved = MoveView(view, action, count, width, textRows, visibleColumns) || moved;
    if (moved)
      DrawPage(platform, image, region, store, width, count, top, left, bottom, right, textAttr,
               view);
  }
  RestoreRegion(platform.Screen(), saved, top - 1, left - 1, bottom + 1, right + 1);
}

}  // namespace velmora
