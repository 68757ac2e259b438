// The practice test: the questions of one bank one after another, each
// answered with a letter key, with a tune for a right answer, a buzz and a
// flash for a wrong one, and a running score. Every answer goes into the
// history too.
#include <chrono>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "exam/core/bank_cursor.h"
#include "exam/core/question_bank.h"
#include "exam/exam.h"
#include "exam/feedback.h"
#include "platform/files.h"
#include "study/core/history_db.h"
#include "ui/input.h"
#include "ui/missing_file.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr std::string_view kFirstTitle = "Velmora Testing";
constexpr std::string_view kScoreTitle = " Score ";

// The question window's interior, where the question is shown and flashed.
constexpr int kWindowTop = 9, kWindowLeft = 2, kWindowBottom = 23, kWindowRight = 78;
constexpr int kFirstTextRow = 10, kPastLastTextRow = 22, kTextColumn = 4;

struct TestState {
  // 16-bit in the bank format; held wider so that the step past 32767, or a
  // first header such as "!99999", can be seen and treated as a question
  // the bank does not hold.
  long questionNumber = 0;
  // These grow by one a question or a wrong try; a sitting cannot come near
  // the 16-bit limit.
  int questionsAsked = 0;
  int answersCorrect = 0;
  bool retry = false;
  bool continuing = false;
  QuestionBlock block;
  std::int64_t session = 0;  // begun with the first answer
  // Where the headers read so far are, so each question costs its own lines.
  BankCursor cursor;
};

void DrawQuestionWindow(App& app, std::string_view title) {
  BWINDOW(app.platform, kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, kDoubleFrame,
          color::kBlack, color::kLightGrey, kNoGrow, kNoShadow, color::kBlack, title);
}

// The box under the header row that holds the prompts, in its colors.
void DrawPromptBox(App& app, int fg, int bg, std::string_view title) {
  BWINDOW(app.platform, 4, 10, 5, 30, kDoubleFrame, fg, bg, kNoGrow, kNoShadow, color::kBlack,
          title);
}

void ShowQuestion(App& app, const QuestionBlock& block) {
  DrawQuestionWindow(app, block.questionCaption);
  // Twelve rows hold the text; a longer question starts over at the top
  // row, writing over what stood there.
  int row = kFirstTextRow;
  for (const ShownLine& shown : ShownLinesOf(block)) {
    if (shown.index == 0) {
      SetColors(app, 4, 7);
    } else {
      SetColors(app, 0, 7);
    }
    Locate(app.console, row, kTextColumn);
    PrintLine(app.console, std::string_view(*shown.text).substr(0, kShownWidth));
    if (++row == kPastLastTextRow) row = kFirstTextRow;
  }
  DrawPromptBox(app, 15, 3, block.questionCaption);
}

char AskForAnswer(App& app) {
  SetColors(app, 15, 3);
  Locate(app.console, 4, 14);
  PrintText(app.console, "Enter Answer");
  return GetKeyFromSet(app.platform, "ABCDEFGQ");
}

// With sound off a wrong answer just counts as not correct. With sound on
// it buzzes, flashes the question window for a second and has the same
// question answered again, every try counting as one more asked.
void WrongAnswer(App& app, TestState& state) {
  if (app.soundOn == 0) return;
  PlayWrongAnswerBuzz(app.platform);
  app.currentAttr = MakeAttr(0, 7);
  ScreenImage& screen = app.platform.Screen();
  PaintAttr(screen, kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, MakeAttr(15, 56));
  DelaySeconds(app.platform, 1);
  PaintAttr(screen, kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, app.currentAttr);
  state.retry = true;
  ++state.questionsAsked;
}

void ShowScore(App& app, const TestState& state) {
  BWINDOW(app.platform, 3, 60, 5, 75, kDoubleFrame, color::kBrightWhite, color::kCyan, kNoGrow,
          kNoShadow, color::kYellow, kScoreTitle);
  SetColors(app, 15, 3);
  const int percent = ScorePercentage(state.answersCorrect, state.questionsAsked);
  Locate(app.console, 3, 61);
  PrintText(app.console, NumberText(state.questionsAsked) + " ASKED");
  Locate(app.console, 4, 61);
  PrintText(app.console, NumberText(state.answersCorrect) + " CORRECT");
  Locate(app.console, 5, 61);
  PrintText(app.console, NumberText(percent) + "%");
}

bool AskForAnother(App& app) {
  DrawPromptBox(app, 0, 7, kScoreTitle);
  SetColors(app, 0, 7);
  Locate(app.console, 4, 15);
  PrintText(app.console, "Another Y-N");
  // Esc, where a user reaches to leave, is a no.
  return GetKeyFromSet(app.platform, "YN\x1b") == 'Y';
}

// The end of the bank: the box keeps the title drawn last, in black on
// black, so only its brackets show.
void ShowEndOfBank(App& app, std::string_view lastTitle) {
  PlayMissingQuestionTone(app.platform);
  DrawPromptBox(app, 14, 0, lastTitle);
  SetColors(app, 14, 0);
  Locate(app.console, 4, 11);
  PrintText(app.console, "Exceeds Questions");
  Locate(app.console, 5, 14);
  PrintText(app.console, "Available...");
  DelaySeconds(app.platform, 1);
}

bool LookUp(App& app, TestState& state) {
  return FitsQuestionNumber(static_cast<double>(state.questionNumber)) &&
         FindQuestionFrom(state.cursor, app.selectedFile, static_cast<int>(state.questionNumber),
                          state.block, app.correctAnswer);
}

// Asks for answers to the question shown until one needs no retry; false
// when Q ends the test.
void RecordPracticeAnswer(App& app, TestState& state, char chosen, bool correct);

bool AnswerQuestion(App& app, TestState& state) {
  do {
    state.retry = false;
    const char key = AskForAnswer(app);
    if (key == 'Q') return false;
    RecordPracticeAnswer(app, state, key, std::string(1, key) == app.correctAnswer);
    if (std::string(1, key) == app.correctAnswer) {
      ++state.answersCorrect;
      if (app.soundOn != 0) PlayRightAnswerTune(app.platform);
    } else {
      WrongAnswer(app, state);
    }
    ShowScore(app, state);
  } while (state.retry);
  return true;
}

// As "TECH.QST:12", placed in its element when the caption names a pool
// question.
void RecordPracticeAnswer(App& app, TestState& state, char chosen, bool correct) {
  if (!app.history) return;
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  if (state.session == 0)
    state.session =
        BeginSession(*app.history, {app.config.operatorName, AnswerMode::Practice, 0, now}).id;
  AnswerRow row;
  row.question = app.selectedFile + ":" + std::to_string(state.questionNumber);
  row.chosen = std::string(1, chosen);
  row.correct = correct;
  row.at = now;
  row.operatorName = app.config.operatorName;
  row.mode = AnswerMode::Practice;
  TakePoolPlace(row, state.block.questionCaption);
  row.session = state.session;
  RecordAnswer(*app.history, row);
}

}  // namespace

void RunPracticeTest(App& app) {
  TestState state;
  if (!FileExists(app.selectedFile)) {
    ReportMissingFile(app.console, app.selectedFile);
    return;
  }
  // A bank without any header starts at 0, which no header can match.
  double first = 0;
  int headerLine = 0;
  FindStartingNumber(app.selectedFile, first, headerLine);
  state.questionNumber = FitsQuestionNumber(first) ? static_cast<long>(first) : 32768L;

  SetColors(app, 15, 0);
  ClearScreen(app.console);
  CenterAttr(app.platform, 1, "VELMORA TEST MODULE", MakeAttr(14, 0));

  for (;;) {
    if (!state.continuing) DrawQuestionWindow(app, kFirstTitle);
    ++state.questionsAsked;
    if (!FileExists(app.selectedFile)) {
      ReportMissingFile(app.console, app.selectedFile);
      return;
    }
    if (!LookUp(app, state)) {
      ShowEndOfBank(app, state.continuing ? kScoreTitle : kFirstTitle);
      return;
    }
    ShowQuestion(app, state.block);
    if (!AnswerQuestion(app, state)) return;
    state.block = QuestionBlock{};  // only one question's lines are ever held
    if (!AskForAnother(app)) return;
    state.continuing = true;
    ++state.questionNumber;
  }
}

}  // namespace velmora
