#include "shell/menu_loop.h"

#include <array>

#include "platform/files.h"
#include "shell/activities.h"
#include "shell/clock.h"
#include "shell/main_screen.h"
#include "ui/row_message.h"

namespace velmora {

MenuTable MainMenuTable() {
  MenuTable t(7, 7);
  const std::array<std::array<const char*, 8>, 8> rows = {{
      {},
      {"Files", "Setup", "QUIT"},
      {"Textbook", "AC/DC THEORY", "AMPLIFICATION", "RF THEORY", "POWER SUPPLIES",
       "DIGITAL CIRCUITS"},
      {"Part 97", "GENERAL PROVISIONS", "STATION OPERATION STANDARDS", "SPECIAL OPERATIONS",
       "TECHNICAL STANDARDS", "EMERGENCY COMMUNICATIONS", "QUALIFYING EXAMINATIONS", "APPENDIX"},
      {"Code", "TEXT CODE", "RANDOM CODE"},
      {"Charts", "YAGI ANTENNAS", "DIPOLES", "VERTICALS", "TABLES"},
      {"Testing", "NOVICE     - Part 1", "NOVICE     - Part 2", "TECHNICIAN - Part 1",
       "TECHNICIAN - Part 2", "GENERAL    - Part 1", "GENERAL    - Part 2"},
      {"Help"},
  }};
  for (int m = 0; m <= 7; ++m)
    for (int r = 0; r <= 7; ++r)
      if (rows[m][r]) t.at(m, r) = rows[m][r];
  return t;
}

MenuRequest MainMenuRequest(App& app) {
  MenuRequest rq;
  rq.mouseButtons = app.mousePresent;
  rq.maxItemRow = 7;
  rq.menuCount = 7;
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

struct DocumentRow {
  const char* file;
  const char* label;
};
constexpr DocumentRow kTextbook[5] = {{"ACDC.CHP", "1"},
                                      {"AMPS.CHP", "2"},
                                      {"RFTHEORY.CHP", "3"},
                                      {"PWRSUP.CHP", "4"},
                                      {"DGI.CHP", "6"}};
constexpr DocumentRow kRegulations[7] = {
    {"FCC97A.DOC", "FCC Part 97 SUBPART A"}, {"FCC97B.DOC", "FCC Part 97 SUBPART B"},
    {"FCC97C.DOC", "FCC Part 97 SUBPART C"}, {"FCC97D.DOC", "FCC Part 97 SUBPART D"},
    {"FCC97E.DOC", "FCC Part 97 SUBPART E"}, {"FCC97F.DOC", "FCC Part 97 SUBPART F"},
    {"FCC97REF.DOC", "FCC Part 97 Appendix"}};
constexpr const char* kBanks[6] = {"NOVICE.QST", "NOVICE2.QST", "TECH.QST",
                                   "TECH2.QST",  "GENERAL.QST", "GENERAL2.QST"};

AfterActivity Read(App& app, const DocumentRow& row) {
  app.selectedFile = row.file;
  app.chapterLabel = row.label;
  ReadDocument(app);
  return AfterActivity::kRestoreMenuPass;
}

}  // namespace

AfterActivity Dispatch(App& app, const MenuChoice& c) {
  using A = AfterActivity;
  switch (c.menu) {
    case 1:
      if (c.item == 1) {
        RunSetup(app);
        return A::kFullPass;
      }
      if (c.item == 2) return A::kQuit;
      break;
    case 2:
      if (c.item >= 1 && c.item <= 5) return Read(app, kTextbook[c.item - 1]);
      break;
    case 3:
      if (c.item >= 1 && c.item <= 7) return Read(app, kRegulations[c.item - 1]);
      break;
    case 4:
      if (c.item == 1) {
        RunTextCode(app);
        return A::kRestoreMenuPass;
      }
      if (c.item == 2) {
        RunRandomCode(app);
        return A::kRestoreMenuPass;
      }
      break;
    case 5:
      switch (c.item) {
        case 1:
          RunYagiDesigner(app);
          return A::kRestoreFullPass;
        case 2:
          RunDipoleCalculator(app);
          return A::kRestoreFullPass;
        case 3:
          RunVerticalCalculator(app);
          return A::kRestoreFullPass;
        case 4:
          ShowReferenceTables(app);
          return A::kFullPass;
        default:
          break;
      }
      break;
    case 6:
      if (c.item >= 1 && c.item <= 6) {
        app.selectedFile = kBanks[c.item - 1];
        RunPracticeTest(app);
        return A::kRestoreFullPass;
      }
      break;
    case 7:
      if (c.item == 0) return Read(app, {"VELMORA.HLP", " Help "});
      break;
    default:
      break;
  }
  return A::kNoChoice;
}

void MainMenuLoop(App& app) {
  const MenuTable table = MainMenuTable();
  bool fullPass = true;
  for (;;) {
    if (fullPass) DrawMainScreen(app);
    fullPass = false;
    PrintAttr(app.platform, std::string(80, ' '), 1, 1, MakeAttr(14, 56));
    app.mousePresent = app.platform.MouseReset();
    MenuRequest rq = MainMenuRequest(app);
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
