#include "shell/menu_table.h"

#include <algorithm>

#include "antenna/antenna.h"
#include "exam/exam.h"
#include "morse/morse.h"
#include "reader/reader.h"
#include "shell/setup.h"
#include "study/study.h"

namespace velmora {

namespace {

using A = AfterActivity;

constexpr MenuRow kMainMenuRows[] = {
    {1, 0, "Files", nullptr, nullptr, nullptr, A::kNoChoice},
    {1, 1, "Setup", RunSetup, nullptr, nullptr, A::kFullPass},
    {1, 2, "QUIT", nullptr, nullptr, nullptr, A::kQuit},

    {2, 0, "Textbook", nullptr, nullptr, nullptr, A::kNoChoice},
    {2, 1, "AC/DC THEORY", ReadDocument, "ACDC.CHP", "1", A::kRestoreMenuPass},
    {2, 2, "AMPLIFICATION", ReadDocument, "AMPS.CHP", "2", A::kRestoreMenuPass},
    {2, 3, "RF THEORY", ReadDocument, "RFTHEORY.CHP", "3", A::kRestoreMenuPass},
    {2, 4, "POWER SUPPLIES", ReadDocument, "PWRSUP.CHP", "4", A::kRestoreMenuPass},
    {2, 5, "RCVRS & XMTRS", ReadDocument, "RXTX.CHP", "5", A::kRestoreMenuPass},
    {2, 6, "DIGITAL CIRCUITS", ReadDocument, "DGI.CHP", "6", A::kRestoreMenuPass},
    {2, 7, "OPERATING & SAFETY", ReadDocument, "OPERATE.CHP", "7", A::kRestoreMenuPass},

    {3, 0, "Part 97", nullptr, nullptr, nullptr, A::kNoChoice},
    {3, 1, "GENERAL PROVISIONS", ReadDocument, "FCC97A.DOC", "FCC Part 97 SUBPART A",
     A::kRestoreMenuPass},
    {3, 2, "STATION OPERATION STANDARDS", ReadDocument, "FCC97B.DOC", "FCC Part 97 SUBPART B",
     A::kRestoreMenuPass},
    {3, 3, "SPECIAL OPERATIONS", ReadDocument, "FCC97C.DOC", "FCC Part 97 SUBPART C",
     A::kRestoreMenuPass},
    {3, 4, "TECHNICAL STANDARDS", ReadDocument, "FCC97D.DOC", "FCC Part 97 SUBPART D",
     A::kRestoreMenuPass},
    {3, 5, "EMERGENCY COMMUNICATIONS", ReadDocument, "FCC97E.DOC", "FCC Part 97 SUBPART E",
     A::kRestoreMenuPass},
    {3, 6, "QUALIFYING EXAMINATIONS", ReadDocument, "FCC97F.DOC", "FCC Part 97 SUBPART F",
     A::kRestoreMenuPass},
    {3, 7, "APPENDIX", ReadDocument, "FCC97REF.DOC", "FCC Part 97 Appendix", A::kRestoreMenuPass},

    {4, 0, "Code", nullptr, nullptr, nullptr, A::kNoChoice},
    {4, 1, "TEXT CODE", RunTextCode, nullptr, nullptr, A::kRestoreMenuPass},
    {4, 2, "RANDOM CODE", RunRandomCode, nullptr, nullptr, A::kRestoreMenuPass},
    {4, 3, "KOCH TRAINER", RunKochTrainer, nullptr, nullptr, A::kRestoreMenuPass},

    {5, 0, "Charts", nullptr, nullptr, nullptr, A::kNoChoice},
    {5, 1, "YAGI ANTENNAS", RunYagiDesigner, nullptr, nullptr, A::kRestoreFullPass},
    {5, 2, "DIPOLES", RunDipoleCalculator, nullptr, nullptr, A::kRestoreFullPass},
    {5, 3, "VERTICALS", RunVerticalCalculator, nullptr, nullptr, A::kRestoreFullPass},
    {5, 4, "TABLES", ShowReferenceTables, nullptr, nullptr, A::kFullPass},

    // The banks are read from the current directory; the viewer's title is
    // not theirs to change.
    {6, 0, "Testing", nullptr, nullptr, nullptr, A::kNoChoice},
    {6, 1, "NOVICE     - Part 1", RunPracticeTest, "NOVICE.QST", nullptr, A::kRestoreFullPass},
    {6, 2, "NOVICE     - Part 2", RunPracticeTest, "NOVICE2.QST", nullptr, A::kRestoreFullPass},
    {6, 3, "TECHNICIAN - Part 1", RunPracticeTest, "TECH.QST", nullptr, A::kRestoreFullPass},
    {6, 4, "TECHNICIAN - Part 2", RunPracticeTest, "TECH2.QST", nullptr, A::kRestoreFullPass},
    {6, 5, "GENERAL    - Part 1", RunPracticeTest, "GENERAL.QST", nullptr, A::kRestoreFullPass},
    {6, 6, "GENERAL    - Part 2", RunPracticeTest, "GENERAL2.QST", nullptr, A::kRestoreFullPass},
    {6, 7, "EXAM SIMULATOR", RunExamSimulator, nullptr, nullptr, A::kRestoreFullPass},

    // A title without items: the engine returns it as chosen itself.
    {7, 0, "Help", ReadDocument, "VELMORA.HLP", " Help ", A::kRestoreMenuPass},
};

}  // namespace

std::span<const MenuRow> MainMenuRows() {
  return kMainMenuRows;
}

MenuTable MainMenuTable() {
  int menus = 0, items = 0;
  for (const MenuRow& r : kMainMenuRows) {
    menus = std::max(menus, r.menu);
    items = std::max(items, r.item);
  }
  MenuTable t(menus, items);
  for (const MenuRow& r : kMainMenuRows) t.at(r.menu, r.item) = r.text;
  return t;
}

AfterActivity Dispatch(App& app, const MenuChoice& c) {
  for (const MenuRow& r : kMainMenuRows) {
    if (r.menu != c.menu || r.item != c.item) continue;
    if (r.file) app.selectedFile = r.file;
    if (r.label) app.chapterLabel = r.label;
    if (r.run) r.run(app);
    return r.after;
  }
  return A::kNoChoice;
}

}  // namespace velmora
