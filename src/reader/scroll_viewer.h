// The framed scrolling window over a LineStore. The rectangle given is the
// text area; the frame lies one cell outside it. Columns left and right of
// the text area stay blank margins: a record's characters start in column
// left + 1 and at most right - left - 1 of them are shown.
#pragma once

#include <string>

#include "app/line_store.h"
#include "platform/platform.h"
#include "ui/screen.h"

namespace velmora {

// Where the view stands: the record on the first text row and the first
// character of each record shown, both from 1.
struct ViewerPosition {
  int topLine = 1;
  int firstColumn = 1;
};

// Saves the screen under the window, draws the frame and the first page and
// scrolls until Esc, then puts the saved screen back. Every redraw is
// composed in an image in memory and copied to the screen as one rectangle.
//
// frameAttr gives the frame's colors (bit 7 of it passed on as color 16 and
// up); titleColor is the foreground of the title on the frame's background.
void ScrollViewer(Platform& platform, const LineStore& store, int width, int count, int top,
                  int left, int bottom, int right, int frameStyle, Attr frameAttr, Attr textAttr,
                  int titleColour, const std::string& title);

// What one poll of keys and buttons asks the viewer to do.
enum class ViewerAction {
  kNone,
  kLeave,
  kLineUp,
  kLineDown,
  kColumnLeft,
  kColumnRight,
  kPageUp,
  kPageDown,
  kFirstLine,
  kLastPage
};

// The buttons come first: a poll with a key and a press acts on the press.
ViewerAction ViewerActionFor(int key, int scanCode, int leftPresses, int rightPresses);

// Moves the view for an action over count records of width characters in a
// window of textRows rows and visibleColumns columns; true when the page has
// to be drawn again.
bool MoveView(ViewerPosition& view, ViewerAction action, int count, int width, int textRows,
              int visibleColumns);

// Composes the page the view shows into image: every cell blank in textAttr,
// then each text row's part of its record from column left + 1.
void ComposeViewerPage(ScreenImage& image, const LineStore& store, int width, int count, int top,
                       int left, int bottom, int right, Attr textAttr, const ViewerPosition& view);

}  // namespace velmora
