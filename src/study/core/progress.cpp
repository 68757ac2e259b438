#include "study/core/progress.h"

#include "study/core/pass_probability.h"

namespace velmora {

namespace {

double QuestionRate(const QuestionRecord* record) {
  if (!record) return kGuessRate;
  return record->latestRight ? 1.0 : 0.0;
}

}  // namespace

double GroupRate(const PoolGroup& group, const QuestionSummary& summary) {
  if (group.questions.empty()) return kGuessRate;
  double sum = 0;
  for (const std::string& id : group.questions) sum += QuestionRate(FindRecord(summary, id));
  return sum / static_cast<double>(group.questions.size());
}

PoolProgress ComputeProgress(const PoolStructure& pool, const std::vector<AnswerRow>& history) {
  const QuestionSummary summary = SummarizeHistory(history);
  PoolProgress progress;
  for (const PoolSubelement& sub : pool.subelements) {
    SubelementProgress& line = progress.subelements.emplace_back();
    line.id = sub.id;
    for (const PoolGroup& group : sub.groups) {
      for (const std::string& id : group.questions) {
        const QuestionRecord* record = FindRecord(summary, id);
        ++line.questions;
        line.seen += record ? 1 : 0;
        line.latestRight += record && record->latestRight ? 1 : 0;
      }
      progress.groupRates.push_back(GroupRate(group, summary));
    }
    progress.questions += line.questions;
    progress.seen += line.seen;
    progress.latestRight += line.latestRight;
  }
  if (CheckPoolForExam(pool).empty())
    progress.passProbability =
        PassProbability(progress.groupRates, ExamRulesFor(pool.element)->passMark);
  return progress;
}

}  // namespace velmora
