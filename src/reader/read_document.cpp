#include "reader/read_document.h"

#include "reader/reader.h"
#include "reader/scroll_viewer.h"
#include "reader/text_loader.h"
#include "ui/input.h"
#include "ui/missing_file.h"

namespace velmora {

namespace {

const std::string kRowWipe(65, ' ');

// The text area of the document window; the frame takes rows 4 and 19 and
// columns 3 and 77.
constexpr int kTextTop = 5, kTextLeft = 4, kTextBottom = 18, kTextRight = 76;

}  // namespace

std::string DocumentStatusText(int mousePresent) {
  return mousePresent != 0
             ? "Use Mouse Buttons, Arrow Keys, PgUp, PgDn to scroll and ESCape to EXIT"
             : "Use Arrow Keys, PgUp, PgDn to scroll and ESCape to EXIT";
}

void ReadDocument(App& app) {
  LineStore& store = app.documentStore;
  ResizeLineStore(store, kDocumentStoreElements);
  SetColors(app, 15, 0);
  app.mousePresent = app.platform.MouseReset();
  CenterText(app.console, 22, kRowWipe);
  CenterAttr(app.platform, 22, " Reading VELMORA Chapter ", app.currentAttr);

  const std::string path = app.config.dataDir + app.selectedFile;
  int count = 0;
  bool failed = false;
  LoadTextFile(path, kDocumentWidth, true, store, count, failed);
  if (failed) {
    // The store keeps its size here; the next document sizes it afresh.
    ReportMissingFile(app.console, path);
    return;
  }

  SetColors(app, 15, 0);
  CenterText(app.console, 22, kRowWipe);
  CenterText(app.console, 22, DocumentStatusText(app.mousePresent));

  // Bright white with bit 7 set on black: with blinking off, the viewer
  // shows bright white on dark grey.
  const Attr windowAttr = MakeAttr(15, 56);
  const std::string title = " VELMORA Chapter " + app.chapterLabel + " ";
  ScrollViewer(app.platform, store, kDocumentWidth, count, kTextTop, kTextLeft, kTextBottom,
               kTextRight, 2, windowAttr, windowAttr, 14, title);

  ResizeLineStore(store, kIdleStoreElements);
  RestoreConfigColors(app);
  app.currentAttr = MakeAttr(app.config.fgColor, app.config.bgColor);
}

}  // namespace velmora
