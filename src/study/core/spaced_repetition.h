// Which questions to study next. Every question is new (never answered by
// this operator), due, or not due, from its own answers:
// - a miss makes it due again on the next day, and within the session in
//   which it was missed it comes back after kRelearnGap other questions;
// - a right answer makes it due after an interval that grows with the run
//   of right answers it ends: 1, 3, 7, 16, then 35 days.
// Days are the operator's calendar days, so a question answered late in the
// evening is due the next morning.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "study/core/answer_row.h"
#include "study/core/question_summary.h"

namespace velmora {

// The other questions answered in a session before a miss is asked again.
inline constexpr int kRelearnGap = 2;
// Of the questions of a session, every third is a new one while there are
// both new and due questions (the third, sixth, ... counted from the
// session's first answer).
inline constexpr int kNewEvery = 3;

// Days until a question is due again after a run of streak right answers
// (0: after a miss).
int ReviewIntervalDays(int streak);

struct StudyTime {
  std::chrono::sys_seconds now{};
  std::chrono::seconds utcOffset{0};  // of the operator's time zone
};

enum class StudyState { New, Due, NotDue };

struct QuestionStudy {
  StudyState state = StudyState::New;
  std::chrono::sys_days dueDay{};  // the first day it is due (not for New)
};

// record: the question's record in the history (null: never answered).
QuestionStudy StudyStateOf(const QuestionRecord* record, const StudyTime& time);

struct StudyCounts {
  int fresh = 0;
  int due = 0;
  int notDue = 0;
};
StudyCounts CountStudyStates(const std::vector<AnswerRow>& history,
                             const std::vector<std::string>& poolIds, const StudyTime& time);

// The next count questions to ask (fewer when nothing else is due), for the
// operator whose answers history holds, in session. In order: a question
// missed in this session once kRelearnGap others have been answered since;
// then due questions (the longest due first) with a new one (in pool order)
// on every kNewEvery-th question of the session; when neither is left, a
// question missed in this session that has not waited its full gap.
// Asking them in order, one call for the whole list or one call per
// question as the answers come in (each right) gives the same questions.
std::vector<std::string> ChooseStudyQuestions(const std::vector<AnswerRow>& history,
                                              const std::vector<std::string>& poolIds,
                                              const StudyTime& time, int count,
                                              std::int64_t session);

}  // namespace velmora
