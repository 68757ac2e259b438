// The main menu as one table: every title and item of the bar is a row that
// also says what choosing it does, so the bar and the dispatch cannot drift
// apart and a new item is one more row.
#pragma once

#include <span>

#include "app/app.h"
#include "ui/menu.h"

namespace velmora {

// What the loop does after an activity.
enum class AfterActivity { kRestoreMenuPass, kRestoreFullPass, kFullPass, kQuit, kNoChoice };

struct MenuRow {
  int menu;
  int item;  // 0 is the title on the bar
  const char* text;
  void (*run)(App& app);  // nothing to run for QUIT and for plain titles
  // Put into app.selectedFile and app.chapterLabel before run; a null one
  // leaves the field as it is.
  const char* file;
  const char* label;
  AfterActivity after;
};

std::span<const MenuRow> MainMenuRows();

// The main menu's titles and items.
MenuTable MainMenuTable();

// Runs the activity of a menu choice and says how the loop goes on; a
// choice no row has is kNoChoice.
AfterActivity Dispatch(App& app, const MenuChoice& choice);

}  // namespace velmora
