// Study and review: one question at a time, the right answer shown after
// every answer, and each answer recorded as it is given.
#include <deque>

#include "study/core/review_missed.h"
#include "study/core/spaced_repetition.h"
#include "study/simulator_screen.h"
#include "ui/input.h"

namespace velmora {

namespace {

enum class Asked { Answered, Left };

// Shows the question, takes an answer and shows how it went until a key
// goes on; answer is the letter given.
Asked AskAndShow(SimulatorRun& run, const Question& q, const std::string& heading, AnswerMode mode,
                 std::int64_t session, char& answer) {
  const std::string keys = AnswerKeys(q);
  DrawSimulatorFrame(
      run.app, heading,
      std::string("A-") + (keys.empty() ? 'D' : keys.back()) + ": answer   Esc: stop");
  DrawQuestion(run.app, q, {}, "");
  for (;;) {
    const ScreenKey key = NextScreenKey(run.app);
    if (key.escape) return Asked::Left;
    if (key.letter != 0 && keys.find(key.letter) != std::string::npos) {
      answer = key.letter;
      break;
    }
  }
  RecordPoolAnswer(run.app, run.history, q, answer, mode, session);
  const bool right = answer == q.key;
  DrawSimulatorFrame(run.app, heading, "Any key: next question   Esc: stop");
  DrawQuestion(run.app, q, {answer, q.key},
               right ? "Right!" : "Not quite: the right answer is " + std::string(1, q.key) + ".");
  return NextScreenKey(run.app).escape ? Asked::Left : Asked::Answered;
}

}  // namespace

void RunStudy(SimulatorRun& run, std::string& message) {
  const std::vector<std::string> ids = run.pool.Ids();
  const std::int64_t session =
      BeginPoolSession(run.app, AnswerMode::Study, run.pool.structure.element);
  int asked = 0, right = 0;
  for (;;) {
    const StudyTime time = StudyTimeNow();
    const std::vector<std::string> next =
        ChooseStudyQuestions(run.history.answers, ids, time, 1, session);
    const Question* q = next.empty() ? nullptr : run.pool.Find(next.front());
    if (!q) {
      message = asked == 0 ? "Nothing to study now: every question is learned for today."
                           : "Nothing more is due today.";
      break;
    }
    const StudyCounts counts = CountStudyStates(run.history.answers, ids, time);
    const std::string heading = "Study, " + ElementTitle(run.pool.letter) + ":  " +
                                std::to_string(counts.fresh) + " new, " +
                                std::to_string(counts.due) + " due;  " + std::to_string(right) +
                                " of " + std::to_string(asked) + " right so far";
    char answer = 0;
    const Asked how = AskAndShow(run, *q, heading, AnswerMode::Study, session, answer);
    if (answer != 0) {
      ++asked;
      right += answer == q->key;
    }
    if (how == Asked::Left) break;
  }
  if (asked > 0 && message.empty())
    message = "Studied " + CountOf(asked, "question") + ", " + std::to_string(right) + " right.";
}

void RunReviewMissed(SimulatorRun& run, std::string& message) {
  std::deque<std::string> left;
  for (const std::string& id : ReviewMissedQuestions(run.history.answers, run.pool.Ids()))
    left.push_back(id);
  if (left.empty()) {
    message = "Nothing to review: no question's latest answer is wrong.";
    return;
  }
  const std::int64_t session =
      BeginPoolSession(run.app, AnswerMode::Review, run.pool.structure.element);
  while (!left.empty()) {
    const Question* q = run.pool.Find(left.front());
    left.pop_front();
    if (!q) continue;
    const std::string heading = "Review missed, " + ElementTitle(run.pool.letter) + ":  " +
                                std::to_string(left.size() + 1) + " to go";
    char answer = 0;
    const Asked how = AskAndShow(run, *q, heading, AnswerMode::Review, session, answer);
    // Until it is answered right, a question comes round again.
    if (answer != 0 && answer != q->key) left.push_back(q->id);
    if (how == Asked::Left) {
      // One left before it was answered is still to review.
      const int toGo = static_cast<int>(left.size()) + (answer == 0 ? 1 : 0);
      message = CountOf(toGo, "missed question") + " left to review.";
      return;
    }
  }
  message = "Every missed question is now answered right.";
}

}  // namespace velmora
