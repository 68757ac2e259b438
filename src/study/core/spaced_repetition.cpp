#include "study/core/spaced_repetition.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "study/core/utc_time.h"

namespace velmora {

using namespace std::chrono;

int ReviewIntervalDays(int streak) {
  constexpr std::array<int, 6> kDays{1, 1, 3, 7, 16, 35};
  return kDays[static_cast<std::size_t>(std::clamp(streak, 0, 5))];
}

QuestionStudy StudyStateOf(const QuestionRecord* record, const StudyTime& time) {
  if (!record) return {StudyState::New, {}};
  const sys_days due = LocalDay(record->latestAt, time.utcOffset) +
                       days{ReviewIntervalDays(record->latestRight ? record->streak : 0)};
  const bool isDue = LocalDay(time.now, time.utcOffset) >= due;
  return {isDue ? StudyState::Due : StudyState::NotDue, due};
}

StudyCounts CountStudyStates(const std::vector<AnswerRow>& history,
                             const std::vector<std::string>& poolIds, const StudyTime& time) {
  const QuestionSummary summary = SummarizeHistory(history);
  std::unordered_set<std::string_view> counted;
  StudyCounts counts;
  for (const std::string& id : poolIds) {
    if (!counted.insert(id).second) continue;
    switch (StudyStateOf(FindRecord(summary, id), time).state) {
      case StudyState::New:
        ++counts.fresh;
        break;
      case StudyState::Due:
        ++counts.due;
        break;
      case StudyState::NotDue:
        ++counts.notDue;
        break;
    }
  }
  return counts;
}

namespace {

struct Relearn {
  std::size_t pool;  // index in poolIds
  int gap;           // other answers of the session since the miss
  bool taken = false;
};

struct DueQuestion {
  sys_days dueDay;
  std::size_t pool;
};

}  // namespace

std::vector<std::string> ChooseStudyQuestions(const std::vector<AnswerRow>& history,
                                              const std::vector<std::string>& poolIds,
                                              const StudyTime& time, int count,
                                              std::int64_t session) {
  const QuestionSummary summary = SummarizeHistory(history);
  // The place of each question's latest answer among the session's answers.
  int sessionAnswers = 0;
  std::unordered_map<std::string_view, int> latestInSession;
  for (const AnswerRow& row : history)
    if (row.session == session) latestInSession[row.question] = ++sessionAnswers;

  std::vector<Relearn> relearn;
  std::vector<DueQuestion> due;
  std::vector<std::size_t> fresh;
  std::unordered_set<std::string_view> sorted;
  for (std::size_t i = 0; i < poolIds.size(); ++i) {
    const std::string& id = poolIds[i];
    if (!sorted.insert(id).second) continue;
    const QuestionRecord* record = FindRecord(summary, id);
    if (!record) {
      fresh.push_back(i);
      continue;
    }
    if (!record->latestRight && history[record->latestIndex].session == session) {
      relearn.push_back({i, sessionAnswers - latestInSession[id]});
      continue;
    }
    const QuestionStudy study = StudyStateOf(record, time);
    if (study.state == StudyState::Due) due.push_back({study.dueDay, i});
  }
  // Missed earlier, back earlier: a larger gap is an earlier miss.
  std::stable_sort(relearn.begin(), relearn.end(),
                   [](const Relearn& a, const Relearn& b) { return a.gap > b.gap; });
  std::stable_sort(due.begin(), due.end(), [](const DueQuestion& a, const DueQuestion& b) {
    return a.dueDay != b.dueDay ? a.dueDay < b.dueDay : a.pool < b.pool;
  });

  std::vector<std::string> chosen;
  std::size_t nextDue = 0, nextFresh = 0;
  for (int j = 0; j < count; ++j) {
    // Each question chosen before this one is one more answer since a miss.
    auto ready = std::find_if(relearn.begin(), relearn.end(), [&](const Relearn& r) {
      return !r.taken && r.gap + j >= kRelearnGap;
    });
    const bool newTurn = (sessionAnswers + j) % kNewEvery == kNewEvery - 1;
    if (ready != relearn.end()) {
      ready->taken = true;
      chosen.push_back(poolIds[ready->pool]);
    } else if (newTurn && nextFresh < fresh.size()) {
      chosen.push_back(poolIds[fresh[nextFresh++]]);
    } else if (nextDue < due.size()) {
      chosen.push_back(poolIds[due[nextDue++].pool]);
    } else if (nextFresh < fresh.size()) {
      chosen.push_back(poolIds[fresh[nextFresh++]]);
    } else {
      auto waiting =
          std::find_if(relearn.begin(), relearn.end(), [](const Relearn& r) { return !r.taken; });
      if (waiting == relearn.end()) break;
      waiting->taken = true;
      chosen.push_back(poolIds[waiting->pool]);
    }
  }
  return chosen;
}

}  // namespace velmora
