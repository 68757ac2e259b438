// What the simulator's screens share: the run's element, pool and history,
// the frame every screen stands in, a question laid out in its window, and
// a window of lines that scrolls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "exam/core/question.h"
#include "study/core/element_pool.h"
#include "study/run_history.h"

namespace velmora {

struct SimulatorRun {
  App& app;
  const ElementPool& pool;  // of the element chosen
  OperatorHistory history;
};

// "1 question", "2 questions".
std::string CountOf(int n, const char* noun);

// The element's name as the screens give it: "Technician".
std::string ElementTitle(char letter);

// A clear screen with the simulator's title on row 1, the heading on row 3
// and the keys that work on row 5.
void DrawSimulatorFrame(App& app, std::string_view heading, std::string_view keys);

// The question's text wrapped to the window, its figure as "(see Figure
// T-1)", then its choices "A. ..." with their continuation lines indented;
// at most 12 lines. choiceLine[i] is the first line of choice i.
struct QuestionLayout {
  std::vector<std::string> lines;
  std::vector<int> choiceLine;
  std::vector<int> choiceEnd;  // one past its last line
};
QuestionLayout LayOutQuestion(const Question& question);

// How a question window marks its choices.
struct ChoiceMarks {
  char chosen = 0;  // the user's answer, shown in its own color
  char right = 0;   // once the answer is to be shown: the right choice
};

// The question window with the question's pool id as its title; status is
// the window's last row (a verdict, the answer given).
void DrawQuestion(App& app, const Question& question, const ChoiceMarks& marks,
                  std::string_view status);

// The keys that answer a question: the letters of its choices.
std::string AnswerKeys(const Question& question);

// One line of a text window, in its color.
struct ShownTextLine {
  std::string text;
  Attr attr = 0x70;
};

// The text window's width in characters.
inline constexpr std::size_t kTextWindowWidth = 75;

// Lines in a framed window from row 3 to row 23, scrolled with the arrows,
// PgUp, PgDn, Home and End; Esc or Enter ends it.
void ShowTextWindow(App& app, std::string_view title, const std::vector<ShownTextLine>& lines);
// The window once, its first line shown being lines[top].
void DrawTextWindow(App& app, std::string_view title, const std::vector<ShownTextLine>& lines,
                    int top);

// A letter key or an extended key, for the screens that take both.
struct ScreenKey {
  char letter = 0;        // folded to upper case; 0 for an extended key
  std::uint8_t scan = 0;  // of an extended key
  bool escape = false;
  bool enter = false;
};
ScreenKey NextScreenKey(App& app);

// Asks a yes-no question on row 25: true for Y.
bool ConfirmOnBottomRow(App& app, std::string_view question);

// The simulator's activities, each on the run's element.
void RunMockExam(SimulatorRun& run, std::string& message);
void RunStudy(SimulatorRun& run, std::string& message);
void RunReviewMissed(SimulatorRun& run, std::string& message);
void ShowProgress(SimulatorRun& run);

// The progress window's lines (for measuring it apart from the screen).
std::vector<ShownTextLine> ProgressLines(const PoolStructure& pool,
                                         const std::vector<AnswerRow>& history);

}  // namespace velmora
