// The mouse driver on a terminal. The terminal shows its own pointer, which
// the program can neither move nor hold inside a rectangle, so the driver
// reports the cell the pointer is really over: a confinement is only noted,
// and a set moves the reported cell only while no pointer report has come
// yet (there is nothing truer to report then). Whatever follows the mouse
// reacts to the pointer moving, not to the cell it last set.
#pragma once

#include "platform/platform.h"

namespace velmora {

struct PointerEmulation {
  bool seen = false;  // a pointer report has arrived
};

// The pointer is now over this cell of the screen.
void PointerMoved(PointerEmulation& pointer, MouseState& mouse, int row, int col);
// The program put the mouse on a cell.
void PointerSet(PointerEmulation& pointer, MouseState& mouse, int row, int col);
// The program changed the confinement rectangle.
void PointerLimited(PointerEmulation& pointer, MouseState& mouse, int top, int left, int bottom,
                    int right);

}  // namespace velmora
