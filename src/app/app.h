// The state that lives for the whole run, handed to every activity.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/config.h"
#include "app/line_store.h"
#include "platform/platform.h"
#include "ui/console.h"

namespace velmora {

struct HistoryDb;  // study/core/history_db.h; the App only holds it

struct App {
  explicit App(Platform& p) : platform(p), console{p, 15, 0, {}} {}

  Platform& platform;
  Console console;  // current colors, cursor printing, field settings
  Config config;
  // The data directory prefix a VELMORA.CFG that the run makes is given:
  // the installed documents when the run keeps the user's files in a
  // directory of the user's own, else empty (the documents stand beside it).
  std::string defaultDataDir;
  ScreenImage mainScreenImage{};
  int mousePresent = 0;  // mouse buttons, 0 without a mouse
  Attr currentAttr = 0x0F;
  int soundOn = 1;
  // The document or question bank the menu chose, and the viewer's title.
  std::string selectedFile;
  std::string chapterLabel;
  // The answer of the practice test's last block; kept from block to block
  // and from test to test, as the bank format relies on.
  std::string correctAnswer;
  // The store a document is read into: full size only while a document is
  // on screen, its idle size once the viewer has returned.
  LineStore documentStore;
  // The answer history, VELMORA.DB, opened once the first frame is up (null
  // until then), and what its opening had to tell the user.
  std::unique_ptr<HistoryDb, void (*)(HistoryDb*)> history{nullptr, nullptr};
  std::string historyNotice;
};

// Sets the current colors.
inline void SetColors(App& app, int fg, int bg) {
  SetColors(app.console, fg, bg);
}
// The configuration's pair as the current colors.
inline void RestoreConfigColors(App& app) {
  SetColors(app.console, app.config.fgColor, app.config.bgColor);
}

// The text at row, col in the current colors; the cursor ends after it.
inline void PrintAt(App& app, int row, int col, std::string_view text) {
  Locate(app.console, row, col);
  PrintText(app.console, text);
}

// The main screen as last drawn, kept so an activity can be taken off it
// without drawing it again.
inline void SaveMainScreen(App& app) {
  app.mainScreenImage = app.platform.Screen();
}
inline void RestoreMainScreen(App& app) {
  app.platform.Screen() = app.mainScreenImage;
}

}  // namespace velmora
