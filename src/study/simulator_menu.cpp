// The simulator's own menu: the elements, each with the pool it would use,
// and what can be done on the chosen one. Every entry answers to its key
// letter; the arrows and Enter work too.
#include <array>
#include <string>
#include <vector>

#include "exam/core/pool_bank.h"
#include "exam/core/pool_import.h"
#include "study/core/history_db.h"
#include "study/simulator_screen.h"
#include "study/study.h"
#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr int kTop = 7, kLeft = 6, kBottom = 23, kRight = 74;
constexpr int kFirstEntryRow = 8, kActionsRow = 12, kMessageRow = 19, kMessageRows = 4;
constexpr int kPathWidth = kRight - kLeft - 12;

struct Entry {
  char key;
  const char* text;
};
constexpr std::array<Entry, 5> kActions = {{
    {'M', "Mock exam"},
    {'S', "Study"},
    {'R', "Review missed"},
    {'P', "Progress"},
    {'I', "Import a pool file"},
}};
constexpr int kElementCount = static_cast<int>(std::size(kSimulatorElements));
constexpr int kEntryCount = kElementCount + static_cast<int>(kActions.size());

struct MenuState {
  std::array<ElementPool, kElementCount> pools;
  int element = 0;    // chosen
  int highlight = 0;  // of the arrows, over every entry
  std::vector<std::string> message;
};

void LoadPools(MenuState& state) {
  for (int i = 0; i < kElementCount; ++i)
    state.pools[i] = LoadElementPool(kSimulatorElements[i], ".");
}

std::string SourceText(const ElementPool& pool) {
  const std::string count = CountOf(static_cast<int>(pool.questions.size()), "question");
  switch (pool.source) {
    case PoolSource::Imported:
      return "imported pool, " + count;
    case PoolSource::Shipped:
      return "program's banks, " + count;
    case PoolSource::None:
      break;
  }
  return "no pool: press I to import one";
}

char KeyOf(int entry) {
  return entry < kElementCount ? kSimulatorElements[entry] : kActions[entry - kElementCount].key;
}

int RowOf(int entry) {
  return entry < kElementCount ? kFirstEntryRow + entry : kActionsRow + entry - kElementCount;
}

void DrawMenu(App& app, const MenuState& state) {
  const ElementPool& chosen = state.pools[state.element];
  DrawSimulatorFrame(app,
                     "Element: " + ElementTitle(chosen.letter) + " (element " +
                         std::to_string(ElementNumber(chosen.letter)) + ")",
                     "Press a letter, or choose with the arrows and Enter.   Esc: back");
  BWINDOW(app.platform, kTop, kLeft, kBottom, kRight, kDoubleFrame, color::kBlack,
          color::kLightGrey, kNoGrow, kNoShadow, color::kBlack, " Exam simulator ");
  for (int entry = 0; entry < kEntryCount; ++entry) {
    std::string text;
    if (entry < kElementCount) {
      const ElementPool& pool = state.pools[entry];
      text = std::string(entry == state.element ? "\x10" : " ") + " " + KeyOf(entry) + "  " +
             ElementTitle(pool.letter) + " (element " + std::to_string(ElementNumber(pool.letter)) +
             ")";
      text.resize(31, ' ');
      text += SourceText(pool);
    } else {
      text = std::string("  ") + KeyOf(entry) + "  " + kActions[entry - kElementCount].text;
    }
    text.resize(kRight - kLeft - 1, ' ');
    const Attr attr = entry == state.highlight ? MakeAttr(15, 1) : MakeAttr(0, 7);
    PrintAttr(app.platform, text, RowOf(entry), kLeft + 1, attr);
  }
  // Long messages wrap; what does not fit the rows is left out.
  std::vector<std::string> rows;
  for (const std::string& message : state.message)
    for (const std::string& piece : WrapForBank(message, kRight - kLeft - 1)) rows.push_back(piece);
  for (int i = 0; i < kMessageRows && i < static_cast<int>(rows.size()); ++i)
    PrintAttr(app.platform, rows[i], kMessageRow + i, kLeft + 1, MakeAttr(4, 7));
}

// The path field on the message rows; the import's summary or its error
// takes their place.
void ImportPoolFile(App& app, MenuState& state) {
  state.message.clear();
  DrawMenu(app, state);
  PrintAttr(app.platform, "Pool file:", kMessageRow, kLeft + 1, MakeAttr(0, 7));
  PrintAttr(app.platform, "Enter: import   Esc: cancel", kMessageRow + 1, kLeft + 1,
            MakeAttr(8, 7));
  EditFieldSetup(app.console, "_", false, true, true, false);
  std::string field(kPathWidth, ' ');
  int length = 0, exitCode = 0;
  Locate(app.console, kMessageRow, kLeft + 12);
  EditField(app.console, field, length,
            charclass::kLetters | charclass::kDigits | charclass::kOther | charclass::kHigh |
                charclass::kBlank,
            false, MakeAttr(15, 1), exitCode);
  app.platform.ShowCursor(false);
  std::string path = field.substr(0, length);
  while (!path.empty() && path.back() == ' ') path.pop_back();
  if (exitCode != 13 || path.empty()) return;
  const PoolImport imported = ImportPool(path, ".");
  state.message = ImportSummaryLines(imported);
  if (!imported.done) {
    state.message.insert(state.message.begin(), "Not imported; the pools stay as they were:");
    return;
  }
  state.message.insert(state.message.begin(), "Imported:");
  LoadPools(state);
}

void RunAction(App& app, MenuState& state, char key) {
  if (key == 'I') {
    ImportPoolFile(app, state);
    return;
  }
  state.message.clear();
  ElementPool& pool = state.pools[state.element];
  if (pool.source == PoolSource::None) {
    state.message.push_back(ElementTitle(pool.letter) + ": " + pool.problem);
    return;
  }
  SimulatorRun run{app, pool, LoadOperatorHistory(app)};
  std::string message;
  switch (key) {
    case 'M':
      RunMockExam(run, message);
      break;
    case 'S':
      RunStudy(run, message);
      break;
    case 'R':
      RunReviewMissed(run, message);
      break;
    case 'P':
      ShowProgress(run);
      break;
    default:
      break;
  }
  if (!message.empty()) state.message.push_back(message);
  if (!pool.problem.empty()) state.message.push_back(pool.problem);
}

}  // namespace

void RunExamSimulator(App& app) {
  MenuState state;
  LoadPools(state);
  if (const std::string reason = NotRecordingReason(app); !reason.empty())
    state.message.push_back(reason);
  for (int i = 0; i < kElementCount; ++i) {
    if (state.pools[i].source != PoolSource::None) {
      state.element = state.highlight = i;
      break;
    }
  }
  for (;;) {
    DrawMenu(app, state);
    const ScreenKey key = NextScreenKey(app);
    char chosen = key.letter;
    if (key.escape) return;
    if (key.enter) chosen = KeyOf(state.highlight);
    if (key.scan == scan::kUp) state.highlight = (state.highlight + kEntryCount - 1) % kEntryCount;
    if (key.scan == scan::kDown) state.highlight = (state.highlight + 1) % kEntryCount;
    if (chosen == 0) continue;
    for (int entry = 0; entry < kEntryCount; ++entry) {
      if (KeyOf(entry) != chosen) continue;
      state.highlight = entry;
      if (entry < kElementCount) {
        state.element = entry;
        state.message.clear();
        if (!state.pools[entry].problem.empty())
          state.message.push_back(state.pools[entry].problem);
      } else {
        RunAction(app, state, chosen);
      }
    }
  }
}

}  // namespace velmora
