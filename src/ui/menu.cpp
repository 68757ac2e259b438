#include "ui/menu.h"

#include <algorithm>

#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

MenuLayout LayoutMenu(const MenuTable& table, const MenuRequest& request) {
  const int menus = request.menuCount;
  MenuLayout layout;
  layout.start.assign(menus + 1, 0);
  layout.end.assign(menus + 1, 0);
  layout.count.assign(menus + 1, 0);
  layout.width.assign(menus + 1, 0);
  std::string bar = request.barText.empty() ? " " : request.barText;
  for (int m = 1; m <= menus; ++m) {
    layout.start[m] = request.barColumn + static_cast<int>(bar.size());
    bar += " " + table.at(m, 0) + " ";
    layout.end[m] = request.barColumn + static_cast<int>(bar.size()) - 1;
    for (int i = 1; i <= request.maxItemRow; ++i) {
      if (!table.at(m, i).empty()) layout.count[m] = i;
    }
    for (int i = 1; i <= layout.count[m]; ++i)
      layout.width[m] = std::max(layout.width[m], static_cast<int>(table.at(m, i).size()));
  }
  bar += " ";
  const int width = request.barWidth == 0 ? 80 : request.barWidth;
  if (width > 1) bar = (bar + std::string(80, ' ')).substr(0, width);
  layout.bar = bar;
  return layout;
}

namespace {

struct Engine {
  Platform& platform;
  const MenuTable& table;
  MenuRequest& rq;
  MenuLayout lay;
  ScreenImage image{};
  std::vector<RegionBuffer> slots;
  RegionBuffer underHighlight, underBox;
  int current = 1, item = 0, open = 0;
  int mouseRow = 0, mouseCol = 0;  // the cell the mouse was last seen on
  bool entered = false;            // the mouse has been over the open list

  ScreenImage& screen() { return platform.Screen(); }
  bool mouse() const { return rq.mouseButtons != 0; }
  int R() const { return rq.barRow; }
  int boxRight(int m) const { return lay.start[m] + lay.width[m] + 3; }

  void Compose() {
    slots.assign(rq.menuCount + 1, {});
    for (int m = 1; m <= rq.menuCount; ++m) {
      const int n = lay.count[m];
      if (n < 1) continue;
      const int w = lay.width[m];
      const Attr fa = rq.boxFrameAttr;
      // The colors that give back the frame attribute, bit 7 included.
      DWINDOW(image, 2, 2, n + 1, w + 3, rq.boxStyle, (fa & 15) + ((fa & 0x80) ? 16 : 0),
              (fa >> 4) & 7, kNoGrow, kNoShadow, color::kBlack, "");
      for (int i = 1; i <= n; ++i) {
        const std::string& text = table.at(m, i);
        if (!text.empty()) {
          PutText(image, text, i + 1, 3, rq.itemAttr);
          PutText(image, text.substr(0, 1), i + 1, 3, rq.itemHotAttr);
        } else {
          unsigned char leftEnd = ' ', rightEnd = ' ';
          if (rq.boxStyle == 1 || rq.boxStyle == 4) leftEnd = 195, rightEnd = 180;
          if (rq.boxStyle == 2 || rq.boxStyle == 3) leftEnd = 199, rightEnd = 182;
          std::string line(w + 4, static_cast<char>(196));
          line.front() = static_cast<char>(leftEnd);
          line.back() = static_cast<char>(rightEnd);
          PutText(image, line, i + 1, 1, rq.boxFrameAttr);
        }
      }
      SaveImageRegion(image, 1, 1, n + 2, w + 4, slots[m]);
    }
    PutText(image, lay.bar, R(), rq.barColumn, rq.barAttr);
    for (int m = 1; m <= rq.menuCount; ++m)
      PutText(image, table.at(m, 0).substr(0, 1), R(), lay.start[m] + 1, rq.barHotAttr);
  }

  void RedrawBar() {
    for (int col = rq.barColumn; col <= kCols; ++col) screen().at(R(), col) = image.at(R(), col);
  }

  void Highlight(int top, int left, int right, Attr attr) {
    SaveRegion(screen(), underHighlight, top, left, top, right);
    PaintAttr(screen(), top, left, top, right, attr);
  }
  void Unhighlight(int top, int left, int right) {
    RestoreRegion(screen(), underHighlight, top, left, top, right);
  }
  void HighlightTitle() {
    Highlight(R(), lay.start[current], lay.end[current], rq.titleHighlightAttr);
  }
  int ItemRow(int i) const { return R() + 1 + i; }
  void HighlightItem() {
    Highlight(ItemRow(item), lay.start[open] + 1, lay.start[open] + lay.width[open] + 2,
              rq.itemHighlightAttr);
  }

  // Where the program would have the mouse. A driver that can move the
  // pointer puts it there; on a terminal it cannot, and the engine follows
  // the pointer's own moves instead (TrackMouse), so it never waits for the
  // mouse to arrive at a cell it set.
  void PutMouse(int row, int col) { MouseSetCell(platform, row, col); }
  void ConfineToBar() {
    MouseLimitCells(platform, R(), lay.start[1], R(), lay.start[rq.menuCount]);
  }

  // The title whose columns (its blanks included) hold the cell, 0 when none.
  int TitleAt(int row, int col) const {
    if (row != R()) return 0;
    for (int m = 1; m <= rq.menuCount; ++m)
      if (col >= lay.start[m] && col <= lay.end[m]) return m;
    return 0;
  }
  // The row of the open list that holds the cell, sides of the frame
  // included (separators too), 0 when none.
  int ItemAt(int row, int col) const {
    if (open == 0 || col < lay.start[open] || col > boxRight(open)) return 0;
    const int i = row - R() - 1;
    return i >= 1 && i <= lay.count[open] ? i : 0;
  }
  bool InBox(int row, int col) const {
    return open != 0 && row > R() && row <= R() + lay.count[open] + 2 && col >= lay.start[open] &&
           col <= boxRight(open);
  }

  void SelectItem(int i) {
    Unhighlight(ItemRow(item), lay.start[open] + 1, lay.start[open] + lay.width[open] + 2);
    item = i;
    HighlightItem();
    if (mouse()) PutMouse(ItemRow(item), lay.start[open]);
  }
  void MoveItem(int step) {
    const int n = lay.count[open];
    int i = item;
    do {
      i += step;
      if (i > n) i = 1;
      if (i < 1) i = n;
    } while (table.at(open, i).empty());
    SelectItem(i);
  }

  void SelectMenu(int m) {
    Unhighlight(R(), lay.start[current], lay.end[current]);
    current = m;
    HighlightTitle();
    if (mouse()) PutMouse(R(), lay.start[current]);
  }
  void MoveMenu(int step) {
    int m = current + step;
    if (m > rq.menuCount) m = 1;
    if (m < 1) m = rq.menuCount;
    SelectMenu(m);
  }

  // Opens the current menu; true when it has no items and the choice is made.
  bool Open() {
    open = current;
    if (lay.count[open] < 1 || table.at(open, 1).empty()) return true;
    const int n = lay.count[open];
    SaveRegion(screen(), underBox, R() + 1, lay.start[open], R() + n + 2, boxRight(open));
    RestoreRegion(screen(), slots[open], R() + 1, lay.start[open], R() + n + 2, boxRight(open));
    entered = false;
    if (mouse()) {
      MouseLimitCells(platform, R(), lay.start[open], R() + n + 1, boxRight(open));
      PutMouse(R() + 2, lay.start[open]);
    }
    item = 1;
    HighlightItem();
    return false;
  }

  void Close() {
    const int n = lay.count[open];
    RestoreRegion(screen(), underBox, R() + 1, lay.start[open], R() + n + 2, boxRight(open));
    RedrawBar();
    if (mouse()) {
      ConfineToBar();
      PutMouse(R(), lay.start[current]);
    }
    item = 0, open = 0;
    HighlightTitle();
  }

  // The mouse has come to this cell: light what is under it.
  void PointAt(int row, int col) {
    mouseRow = row, mouseCol = col;
    const int title = TitleAt(row, col);
    if (open == 0) {
      if (title != 0 && title != current) SelectMenu(title);
      return;
    }
    if (const int i = ItemAt(row, col)) {
      entered = true;
      if (i != item && !table.at(open, i).empty()) SelectItem(i);
      return;
    }
    if (title != 0 && title != open) {
      Close();
      SelectMenu(title);
    } else if (row < R() + 2 && entered) {
      // Back above the items. Until the pointer has been in the list it may
      // still be on its way there from the title that opened it.
      Close();
    }
  }

  void TrackMouse() {
    int row = 0, col = 0;
    MouseGetCell(platform, row, col);
    if (row != mouseRow || col != mouseCol) PointAt(row, col);
  }

  // A left press: true when it chose (current, item).
  bool Press() {
    int row = 0, col = 0;
    MousePressCell(platform, row, col);
    PointAt(row, col);
    if (open == 0) {
      if (TitleAt(row, col) != current) return false;
      if (Open()) {
        item = 0;
        return true;
      }
      return false;
    }
    const int i = ItemAt(row, col);
    if (i != 0) return !table.at(open, i).empty();
    if (TitleAt(row, col) == open || !InBox(row, col)) Close();
    return false;
  }

  // Waits for a key or a button; the pointer is followed meanwhile.
  void NextInput(int& key, int& scanCode, int& left, int& right) {
    do {
      if (rq.whileWaiting) rq.whileWaiting();
      PollInput(platform, rq.mouseButtons, key, scanCode, left, right);
      // A press acts where it went down, wherever the pointer went since.
      if (mouse() && left == 0) TrackMouse();
    } while (!key && !scanCode && !left && !right);
  }

  // Acts on one input; true when it made the choice, with its item in
  // chosenItem (0 for a menu without items).
  bool Act(int key, int scanCode, int left, int right, int& chosenItem) {
    const bool isOpen = open != 0;
    if (isOpen && (scanCode == scan::kDown || scanCode == scan::kUp)) {
      MoveItem(scanCode == scan::kDown ? +1 : -1);
    } else if (!isOpen && (scanCode == scan::kRight || scanCode == scan::kLeft)) {
      MoveMenu(scanCode == scan::kRight ? +1 : -1);
    } else if (left > 0) {
      if (Press()) {
        chosenItem = item;
        return true;
      }
    } else if (key == 13) {
      // An open menu gives its lit item; a menu without items is chosen as
      // it opens.
      if (isOpen || Open()) {
        chosenItem = isOpen ? item : 0;
        return true;
      }
    } else if (isOpen && (right > 0 || key == 27)) {
      Close();
    }
    return false;
  }
};

}  // namespace

MenuChoice PullDownMenu(Platform& platform, const MenuTable& table, MenuRequest& rq) {
  if (rq.barWidth == 0) rq.barWidth = 80;
  if (rq.barHotAttr == 0) rq.barHotAttr = rq.barAttr;
  if (rq.itemHotAttr == 0) rq.itemHotAttr = rq.itemAttr;
  Engine e{platform, table, rq, LayoutMenu(table, rq), {}, {}, {}, {}};
  // The composition starts from cells of character 0 in attribute 0, which
  // is what the bar row shows beyond the bar's width.
  e.image.cells.fill(ScreenCell{0, 0});
  e.Compose();

  FlushKeys(platform);
  e.RedrawBar();
  e.HighlightTitle();
  if (e.mouse()) {
    e.ConfineToBar();
    e.PutMouse(rq.barRow, e.lay.start[1]);
    // A pointer resting where this call finds it stays until it moves.
    MouseGetCell(platform, e.mouseRow, e.mouseCol);
  }

  for (;;) {
    int key = 0, scanCode = 0, left = 0, right = 0;
    e.NextInput(key, scanCode, left, right);
    int item = 0;
    if (e.Act(key, scanCode, left, right, item)) {
      rq.barText = e.lay.bar;
      return MenuChoice{e.current, item};
    }
    if (e.mouse()) e.TrackMouse();
  }
}

}  // namespace velmora
