#include "platform/terminal/pointer_emulation.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct Driver {
  PointerEmulation pointer;
  MouseState mouse;
  void Move(int row, int col) { PointerMoved(pointer, mouse, row, col); }
  void Set(int row, int col) { PointerSet(pointer, mouse, row, col); }
  void Limit(int top, int left, int bottom, int right) {
    PointerLimited(pointer, mouse, top, left, bottom, right);
  }
  std::pair<int, int> Cell() const { return {mouse.row, mouse.col}; }
};

using Cell = std::pair<int, int>;

TEST(PointerEmulation, ReportsThePointerWhereverTheProgramConfinesOrPutsTheMouse) {
  // The menu confines the mouse to the bar, then to an open list, and puts
  // it on the list's first item while the pointer is still on the title.
  Driver d;
  d.Limit(1, 13, 1, 62);
  d.Move(10, 30);
  EXPECT_EQ(d.Cell(), Cell(10, 30)) << "below the bar";
  d.Move(1, 15);
  d.Limit(1, 13, 3, 21);
  d.Set(3, 13);
  EXPECT_EQ(d.Cell(), Cell(1, 15)) << "still on the title";
  d.Move(12, 15);
  EXPECT_EQ(d.Cell(), Cell(12, 15)) << "below the list";
  EXPECT_EQ(d.mouse.bottom, 3);  // the rectangle is kept for whoever asks
}

TEST(PointerEmulation, BeforeAnyPointerReportTheSetCellIsReported) {
  Driver d;
  d.Set(20, 70);
  EXPECT_EQ(d.Cell(), Cell(20, 70));
  d.Limit(1, 1, 1, 50);
  d.Set(1, 13);
  EXPECT_EQ(d.Cell(), Cell(1, 13));
  d.Move(5, 5);
  d.Set(1, 13);
  EXPECT_EQ(d.Cell(), Cell(5, 5));
}

}  // namespace
}  // namespace velmora
