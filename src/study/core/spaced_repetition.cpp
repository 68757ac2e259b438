#include "study/core/spaced_repetition.h"

#include <algorithm>
#include <array>
#include <optional>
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

// The questions of the pool sorted into what study draws from, each list
// in the order it is drawn.
struct StudyQueues {
  std::vector<Relearn> relearn;
  std::vector<DueQuestion> due;
  std::vector<std::size_t> fresh;
  std::size_t nextDue = 0, nextFresh = 0;
};

// The place of each question's latest answer among the session's answers,
// and how many answers the session holds.
struct SessionPlaces {
  int answers = 0;
  std::unordered_map<std::string_view, int> latest;
};

SessionPlaces PlacesInSession(const std::vector<AnswerRow>& history, std::int64_t session) {
  SessionPlaces places;
  for (const AnswerRow& row : history)
    if (row.session == session) places.latest[row.question] = ++places.answers;
  return places;
}

StudyQueues SortIntoQueues(const std::vector<AnswerRow>& history,
                           const std::vector<std::string>& poolIds, const StudyTime& time,
                           std::int64_t session, SessionPlaces& places) {
  const QuestionSummary summary = SummarizeHistory(history);
  StudyQueues q;
  std::unordered_set<std::string_view> sorted;
  for (std::size_t i = 0; i < poolIds.size(); ++i) {
    const std::string& id = poolIds[i];
    if (!sorted.insert(id).second) continue;
    const QuestionRecord* record = FindRecord(summary, id);
    if (!record) {
      q.fresh.push_back(i);
    } else if (!record->latestRight && history[record->latestIndex].session == session) {
      q.relearn.push_back({i, places.answers - places.latest[id]});
    } else if (const QuestionStudy study = StudyStateOf(record, time);
               study.state == StudyState::Due) {
      q.due.push_back({study.dueDay, i});
    }
  }
  // Missed earlier, back earlier: a larger gap is an earlier miss.
  std::stable_sort(q.relearn.begin(), q.relearn.end(),
                   [](const Relearn& a, const Relearn& b) { return a.gap > b.gap; });
  std::stable_sort(q.due.begin(), q.due.end(), [](const DueQuestion& a, const DueQuestion& b) {
    return a.dueDay != b.dueDay ? a.dueDay < b.dueDay : a.pool < b.pool;
  });
  return q;
}

std::optional<std::size_t> TakeRelearn(StudyQueues& q, std::vector<Relearn>::iterator at) {
  if (at == q.relearn.end()) return std::nullopt;
  at->taken = true;
  return at->pool;
}

// The pool index of the next question, `chosen` questions into the draw;
// none when every list is spent.
std::optional<std::size_t> NextQuestion(StudyQueues& q, int chosen, int sessionAnswers) {
  // Each question chosen before this one is one more answer since a miss.
  const auto ready = std::find_if(q.relearn.begin(), q.relearn.end(), [&](const Relearn& r) {
    return !r.taken && r.gap + chosen >= kRelearnGap;
  });
  if (ready != q.relearn.end()) return TakeRelearn(q, ready);
  const bool newTurn = (sessionAnswers + chosen) % kNewEvery == kNewEvery - 1;
  if (newTurn && q.nextFresh < q.fresh.size()) return q.fresh[q.nextFresh++];
  if (q.nextDue < q.due.size()) return q.due[q.nextDue++].pool;
  if (q.nextFresh < q.fresh.size()) return q.fresh[q.nextFresh++];
  return TakeRelearn(q, std::find_if(q.relearn.begin(), q.relearn.end(),
                                     [](const Relearn& r) { return !r.taken; }));
}

}  // namespace

std::vector<std::string> ChooseStudyQuestions(const std::vector<AnswerRow>& history,
                                              const std::vector<std::string>& poolIds,
                                              const StudyTime& time, int count,
                                              std::int64_t session) {
  SessionPlaces places = PlacesInSession(history, session);
  StudyQueues queues = SortIntoQueues(history, poolIds, time, session, places);
  std::vector<std::string> chosen;
  for (int j = 0; j < count; ++j) {
    const std::optional<std::size_t> next = NextQuestion(queues, j, places.answers);
    if (!next) break;
    chosen.push_back(poolIds[*next]);
  }
  return chosen;
}

}  // namespace velmora
