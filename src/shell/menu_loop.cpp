#include "shell/menu_loop.h"

#include "platform/files.h"
#include "shell/clock.h"
#include "shell/main_screen.h"
#include "study/study.h"
#include "ui/row_message.h"

namespace velmora {

MenuRequest MainMenuRequest(App& app) {
  MenuRequest rq;
  rq.mouseButtons = app.mousePresent;
  const MenuTable table = MainMenuTable();
  rq.maxItemRow = static_cast<int>(table.cells[0].size()) - 1;
  rq.menuCount = static_cast<int>(table.cells.size()) - 1;
  rq.barText = " MAIN MENU: ";
  rq.barRow = 1;
  rq.barColumn = 1;
  rq.barWidth = 79;
  rq.barAttr = MakeAttr(14, 56);
  rq.titleHighlightAttr = MakeAttr(56, 14);
  rq.barHotAttr = MakeAttr(31, 56);
  rq.itemAttr = MakeAttr(15, 56);
  rq.itemHighlightAttr = MakeAttr(56, 15);
  rq.itemHotAttr = MakeAttr(15, 56);
  rq.boxFrameAttr = MakeAttr(14, 56);
  rq.boxStyle = 1;
  rq.whileWaiting = [&app] { ShowClock(app, 0, 0); };
  return rq;
}

namespace {

// The banner under a notice that has been read.
void RestoreBottomRow(App& app) {
  for (int col = 1; col <= kCols; ++col)
    app.platform.Screen().at(kRows, col) = app.mainScreenImage.at(kRows, col);
}

}  // namespace

void MainMenuLoop(App& app) {
  const MenuTable table = MainMenuTable();
  bool fullPass = true, historyOpen = false;
  for (;;) {
    if (fullPass) DrawMainScreen(app);
    fullPass = false;
    PrintAttr(app.platform, std::string(80, ' '), 1, 1, MakeAttr(14, 56));
    app.mousePresent = app.platform.MouseReset();
    MenuRequest rq = MainMenuRequest(app);
    if (!historyOpen) {
      // Opening the history can mean checking or setting aside a file: the
      // user sees the menu first, and what is typed meanwhile is kept for
      // it.
      rq.whileWaiting = [&app, &historyOpen, clock = rq.whileWaiting] {
        if (!historyOpen) {
          historyOpen = true;
          app.platform.Present();
          OpenRunHistory(app);
          if (!app.historyNotice.empty()) RestoreBottomRow(app);
        }
        clock();
      };
    }
    const MenuChoice choice = PullDownMenu(app.platform, table, rq);
    app.currentAttr = 0x0F;
    SetColors(app, 15, 0);
    switch (Dispatch(app, choice)) {
      case AfterActivity::kQuit:
        return;
      case AfterActivity::kRestoreMenuPass:
        RestoreMainScreen(app);
        break;
      case AfterActivity::kRestoreFullPass:
        RestoreMainScreen(app);
        fullPass = true;
        break;
      case AfterActivity::kFullPass:
        fullPass = true;
        break;
      case AfterActivity::kNoChoice:
        app.platform.PlayTone(50, 1);
        break;
    }
  }
}

void RunProgram(App& app) {
  app.mainScreenImage = ScreenImage{};
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  RemoveSaveLeftovers(kConfigFileName);
  const std::string notice = LoadConfig(app);
  if (!notice.empty()) ShowRowMessage(app.console, notice);
  MainMenuLoop(app);
  SetColors(app, 7, 0);
  ClearScreen(app.console);
  app.platform.Present();
}

}  // namespace velmora
