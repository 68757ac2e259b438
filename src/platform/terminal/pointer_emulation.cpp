#include "platform/terminal/pointer_emulation.h"

namespace velmora {

void PointerMoved(PointerEmulation& p, MouseState& m, int row, int col) {
  p.seen = true;
  m.row = row, m.col = col;
}

void PointerSet(PointerEmulation& p, MouseState& m, int row, int col) {
  if (!p.seen) m.row = row, m.col = col;
}

void PointerLimited(PointerEmulation&, MouseState& m, int top, int left, int bottom, int right) {
  // Clamping the reported cell would put the pointer where it is not: a
  // click below a list would land on its last item.
  m.top = top, m.left = left, m.bottom = bottom, m.right = right;
}

}  // namespace velmora
