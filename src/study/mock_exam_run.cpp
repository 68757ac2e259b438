// A mock exam as the real one goes: one question from each group, in pool
// order, answered in any order and changed at will, with nothing said about
// right or wrong until the exam is handed in. The answers are recorded
// then, all together, so an exam left half done leaves no trace.
#include <random>

#include "exam/core/pool_bank.h"
#include "study/core/mock_exam.h"
#include "study/simulator_screen.h"
#include "ui/input.h"

namespace velmora {

namespace {

struct ExamSitting {
  std::vector<const Question*> questions;
  std::vector<std::string> subelements;
  std::vector<char> answers;  // 0: not answered
  ExamRules rules;
};

int Answered(const ExamSitting& sitting) {
  int n = 0;
  for (char a : sitting.answers) n += a != 0;
  return n;
}

std::string Heading(const SimulatorRun& run, const ExamSitting& sitting, int at) {
  const int total = static_cast<int>(sitting.questions.size());
  return "Mock exam, " + ElementTitle(run.pool.letter) + ":  question " + std::to_string(at + 1) +
         " of " + std::to_string(total) + ",  " + std::to_string(Answered(sitting)) + " answered";
}

// The page after the last question. True to hand the exam in.
enum class EndChoice { HandIn, Back, Leave };
EndChoice AskToHandIn(SimulatorRun& run, const ExamSitting& sitting) {
  const int total = static_cast<int>(sitting.questions.size());
  const int open = total - Answered(sitting);
  DrawSimulatorFrame(run.app, "Mock exam, " + ElementTitle(run.pool.letter) + ": the end",
                     "Enter or F: hand in the exam   PgUp: back to the questions   Esc: leave");
  std::string state =
      std::to_string(total - open) + " of " + std::to_string(total) + " questions answered.";
  if (open > 0) state += " An unanswered question counts as wrong.";
  CenterAttr(run.app.platform, 12, state, MakeAttr(15, 0));
  CenterAttr(run.app.platform, 14, "Hand in the exam now?", MakeAttr(14, 0));
  for (;;) {
    const ScreenKey key = NextScreenKey(run.app);
    if (key.enter || key.letter == 'F') return EndChoice::HandIn;
    if (key.scan == scan::kPgUp) return EndChoice::Back;
    if (key.escape) return EndChoice::Leave;
  }
}

std::string ChoiceText(const Question& q, char letter) {
  for (const Choice& c : q.choices)
    if (c.letter == letter) return std::string{letter, '.', ' '} + c.text;
  return std::string(1, letter);
}

// The text after its lead-in, its further lines indented as far.
void AddWrapped(std::vector<ShownTextLine>& lines, const std::string& lead, const std::string& text,
                Attr attr) {
  const std::string indent(lead.size(), ' ');
  bool first = true;
  for (const std::string& piece : WrapForBank(text, kTextWindowWidth - lead.size())) {
    lines.push_back({(first ? lead : indent) + piece, attr});
    first = false;
  }
  if (first) lines.push_back({lead, attr});
}

std::vector<ShownTextLine> ResultLines(const ExamSitting& sitting, int right) {
  const int total = static_cast<int>(sitting.questions.size());
  const bool passed = right >= sitting.rules.passMark;
  std::vector<ShownTextLine> lines;
  lines.push_back({passed ? "PASSED" : "FAILED", passed ? MakeAttr(2, 7) : MakeAttr(4, 7)});
  lines.push_back({std::to_string(right) + " of " + std::to_string(total) + " right; " +
                       std::to_string(sitting.rules.passMark) + " are needed to pass.",
                   0x70});
  lines.push_back({"", 0x70});
  lines.push_back({"Subelement   Right", MakeAttr(1, 7)});
  std::vector<std::pair<std::string, std::pair<int, int>>> table;  // id, right, asked
  for (std::size_t i = 0; i < sitting.questions.size(); ++i) {
    const Question& q = *sitting.questions[i];
    const std::string& sub = sitting.subelements[i];
    if (table.empty() || table.back().first != sub) table.push_back({sub, {0, 0}});
    table.back().second.first += sitting.answers[i] == q.key;
    ++table.back().second.second;
  }
  for (const auto& [sub, counts] : table) {
    std::string line = sub;
    line.resize(13, ' ');
    lines.push_back(
        {line + std::to_string(counts.first) + " of " + std::to_string(counts.second), 0x70});
  }
  lines.push_back({"", 0x70});
  const int missed = total - right;
  lines.push_back(
      {missed == 0 ? "No question missed." : "Missed questions (" + std::to_string(missed) + "):",
       MakeAttr(1, 7)});
  for (std::size_t i = 0; i < sitting.questions.size(); ++i) {
    const Question& q = *sitting.questions[i];
    const char given = sitting.answers[i];
    if (given == q.key) continue;
    lines.push_back({"", 0x70});
    AddWrapped(lines, q.id + "  ", QuestionText(q), MakeAttr(4, 7));
    AddWrapped(lines, "  Right answer: ", ChoiceText(q, q.key), MakeAttr(2, 7));
    if (given == 0) {
      lines.push_back({"  Not answered", 0x70});
    } else {
      AddWrapped(lines, "  Your answer:  ", ChoiceText(q, given), 0x70);
    }
  }
  return lines;
}

}  // namespace

void RunMockExam(SimulatorRun& run, std::string& message) {
  std::mt19937 random(std::random_device{}());
  const MockExam exam = DrawMockExam(run.pool.structure, random);
  if (!exam.error.empty()) {
    message = "No mock exam from this pool: " + exam.error;
    return;
  }
  ExamSitting sitting;
  sitting.rules = exam.rules;
  for (const ExamQuestion& q : exam.questions) {
    sitting.questions.push_back(run.pool.Find(q.id));
    sitting.subelements.push_back(q.subelement);
  }
  const int total = static_cast<int>(sitting.questions.size());
  sitting.answers.assign(total, 0);

  int at = 0;
  for (;;) {
    if (at == total) {
      const EndChoice end = AskToHandIn(run, sitting);
      if (end == EndChoice::HandIn) break;
      if (end == EndChoice::Back) {
        at = total - 1;
        continue;
      }
      if (ConfirmOnBottomRow(run.app, "Leave the exam? Its answers are not recorded. Y/N")) return;
      continue;
    }
    const Question& q = *sitting.questions[at];
    DrawSimulatorFrame(run.app, Heading(run, sitting, at),
                       "A-" + std::string(1, AnswerKeys(q).empty() ? 'D' : AnswerKeys(q).back()) +
                           ": answer   PgUp/PgDn: back/on   Esc: leave the exam");
    const char given = sitting.answers[at];
    DrawQuestion(run.app, q, {given, 0}, given == 0 ? "" : "Your answer: " + std::string(1, given));
    const ScreenKey key = NextScreenKey(run.app);
    if (key.letter != 0 && AnswerKeys(q).find(key.letter) != std::string::npos) {
      sitting.answers[at++] = key.letter;
    } else if (key.scan == scan::kPgUp) {
      at = std::max(0, at - 1);
    } else if (key.scan == scan::kPgDn || key.enter) {
      ++at;
    } else if (key.escape &&
               ConfirmOnBottomRow(run.app, "Leave the exam? Its answers are not recorded. Y/N")) {
      return;
    }
  }

  const std::int64_t session =
      BeginPoolSession(run.app, AnswerMode::Mock, run.pool.structure.element);
  int right = 0;
  for (int i = 0; i < total; ++i) {
    const Question& q = *sitting.questions[i];
    right += sitting.answers[i] == q.key;
    if (sitting.answers[i] != 0)
      RecordPoolAnswer(run.app, run.history, q, sitting.answers[i], AnswerMode::Mock, session);
  }
  ShowTextWindow(run.app, " Mock exam: result ", ResultLines(sitting, right));
  message = std::string(right >= sitting.rules.passMark ? "PASSED" : "FAILED") +
            " the last mock exam, " + std::to_string(right) + " of " + std::to_string(total) + ".";
}

}  // namespace velmora
