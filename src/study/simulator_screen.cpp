#include "study/simulator_screen.h"

#include <algorithm>

#include "exam/core/pool_bank.h"
#include "exam/core/question_bank.h"
#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

namespace {

// The question window as the practice test has it: twelve rows of 74
// characters, and one more row below them for the verdict.
constexpr int kWindowTop = 9, kWindowLeft = 2, kWindowBottom = 23, kWindowRight = 78;
constexpr int kFirstTextRow = 10, kTextColumn = 4, kStatusRow = 23;
constexpr int kChoiceIndent = 3;  // "A. "

constexpr Attr kTextAttr = 0x70;      // black on light grey
constexpr Attr kQuestionAttr = 0x74;  // red on light grey, as the practice test's header line
constexpr Attr kChosenAttr = 0x1F;    // white on blue
constexpr Attr kRightAttr = 0x2F;     // white on green
constexpr Attr kWrongAttr = 0x4F;     // white on red

// The window's text area from row 3 to row 23.
constexpr int kListTop = 3, kListBottom = 23, kListLeft = 3, kListRight = 77;
constexpr int kListRows = kListBottom - kListTop + 1;
constexpr int kListWidth = kListRight - kListLeft + 1;
static_assert(kListWidth == static_cast<int>(kTextWindowWidth));

std::string Fit(std::string_view text, std::size_t width) {
  std::string fitted(text.substr(0, std::min(text.size(), width)));
  fitted.resize(width, ' ');
  return fitted;
}

}  // namespace

std::string CountOf(int n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string ElementTitle(char letter) {
  const char* name = ElementName(letter);
  return name ? name : std::string(1, letter);
}

void DrawSimulatorFrame(App& app, std::string_view heading, std::string_view keys) {
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  app.platform.ShowCursor(false);
  CenterAttr(app.platform, 1, "VELMORA EXAM SIMULATOR", MakeAttr(14, 0));
  PrintAttr(app.platform, Fit(heading, 76), 3, 3, MakeAttr(11, 0));
  PrintAttr(app.platform, Fit(keys, 76), 5, 3, MakeAttr(7, 0));
}

QuestionLayout LayOutQuestion(const Question& question) {
  QuestionLayout layout;
  std::vector<std::string> text = WrapForBank(QuestionText(question), kShownWidth);
  if (!question.figure.empty()) text.push_back("(see Figure " + question.figure + ")");
  std::vector<std::vector<std::string>> choices;
  std::size_t choiceLines = 0;
  for (const Choice& choice : question.choices) {
    std::vector<std::string>& lines = choices.emplace_back();
    for (const std::string& piece : WrapForBank(choice.text, kShownWidth - kChoiceIndent))
      lines.push_back(
          (lines.empty() ? std::string{choice.letter, '.', ' '} : std::string(kChoiceIndent, ' ')) +
          piece);
    if (lines.empty()) lines.push_back(std::string{choice.letter, '.'});
    choiceLines += lines.size();
  }
  // A blank line between the question and its choices when there is room.
  const bool gap = text.size() + choiceLines < static_cast<std::size_t>(kShownRows);
  layout.lines = std::move(text);
  if (gap) layout.lines.emplace_back();
  for (const std::vector<std::string>& lines : choices) {
    layout.choiceLine.push_back(static_cast<int>(layout.lines.size()));
    layout.lines.insert(layout.lines.end(), lines.begin(), lines.end());
    layout.choiceEnd.push_back(static_cast<int>(layout.lines.size()));
  }
  if (layout.lines.size() > static_cast<std::size_t>(kShownRows)) layout.lines.resize(kShownRows);
  return layout;
}

void DrawQuestion(App& app, const Question& question, const ChoiceMarks& marks,
                  std::string_view status) {
  BWINDOW(app.platform, kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, kDoubleFrame,
          color::kBlack, color::kLightGrey, kNoGrow, kNoShadow, color::kBlack, question.id);
  const QuestionLayout layout = LayOutQuestion(question);
  const int firstChoice =
      layout.choiceLine.empty() ? static_cast<int>(layout.lines.size()) : layout.choiceLine.front();
  for (int i = 0; i < static_cast<int>(layout.lines.size()); ++i) {
    Attr attr = i < firstChoice ? kQuestionAttr : kTextAttr;
    for (std::size_t c = 0; c < layout.choiceLine.size(); ++c) {
      if (i < layout.choiceLine[c] || i >= layout.choiceEnd[c]) continue;
      const char letter = question.choices[c].letter;
      if (marks.right != 0 && letter == marks.right) {
        attr = kRightAttr;
      } else if (letter == marks.chosen) {
        attr = marks.right != 0 ? kWrongAttr : kChosenAttr;
      }
    }
    PrintAttr(app.platform, Fit(layout.lines[i], kShownWidth), kFirstTextRow + i, kTextColumn,
              attr);
  }
  PrintAttr(app.platform, Fit(status, kShownWidth), kStatusRow, kTextColumn, MakeAttr(1, 7));
}

std::string AnswerKeys(const Question& question) {
  std::string keys;
  for (const Choice& choice : question.choices) keys += choice.letter;
  return keys;
}

ScreenKey NextScreenKey(App& app) {
  KeyPress key;
  while (!app.platform.TakeKey(key)) app.platform.WaitForInput();
  ScreenKey got;
  if (key.ch == 27) {
    got.escape = true;
  } else if (key.ch == 13) {
    got.enter = true;
  } else if (key.ch == 0) {
    got.scan = key.scan;
  } else {
    char c = static_cast<char>(key.ch);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    got.letter = c;
  }
  return got;
}

bool ConfirmOnBottomRow(App& app, std::string_view question) {
  RegionBuffer saved;
  SaveRegion(app.platform.Screen(), saved, 25, 1, 25, 80);
  PrintAttr(app.platform, std::string(80, ' '), 25, 1, MakeAttr(15, 0));
  CenterAttr(app.platform, 25, question, MakeAttr(14, 4));
  const bool yes = GetKeyFromSet(app.platform, "YN\x1b") == 'Y';
  RestoreRegion(app.platform.Screen(), saved, 25, 1, 25, 80);
  return yes;
}

void DrawTextWindow(App& app, std::string_view title, const std::vector<ShownTextLine>& lines,
                    int top) {
  const int count = static_cast<int>(lines.size());
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  app.platform.ShowCursor(false);
  BWINDOW(app.platform, kListTop, kListLeft - 1, kListBottom, kListRight + 1, kDoubleFrame,
          color::kBlack, color::kLightGrey, kNoGrow, kNoShadow, color::kBlack, title);
  for (int row = 0; row < kListRows && top + row < count; ++row) {
    const ShownTextLine& line = lines[top + row];
    PrintAttr(app.platform, Fit(line.text, kListWidth), kListTop + row, kListLeft, line.attr);
  }
  std::string keys = "Esc or Enter: back";
  if (count > kListRows)
    keys = "Lines " + std::to_string(top + 1) + "-" +
           std::to_string(std::min(count, top + kListRows)) + " of " + std::to_string(count) +
           "   \x18\x19 PgUp PgDn Home End: scroll   " + keys;
  CenterAttr(app.platform, 25, keys, MakeAttr(7, 0));
}

void ShowTextWindow(App& app, std::string_view title, const std::vector<ShownTextLine>& lines) {
  const int last = std::max(0, static_cast<int>(lines.size()) - kListRows);
  int top = 0;
  for (;;) {
    DrawTextWindow(app, title, lines, top);
    const ScreenKey key = NextScreenKey(app);
    if (key.escape || key.enter) return;
    switch (key.scan) {
      case scan::kUp:
        top = std::max(0, top - 1);
        break;
      case scan::kDown:
        top = std::min(last, top + 1);
        break;
      case scan::kPgUp:
        top = std::max(0, top - (kListRows - 1));
        break;
      case scan::kPgDn:
        top = std::min(last, top + (kListRows - 1));
        break;
      case scan::kHome:
        top = 0;
        break;
      case scan::kEnd:
        top = last;
        break;
      default:
        break;
    }
  }
}

}  // namespace velmora
