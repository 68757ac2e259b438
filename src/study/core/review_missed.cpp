#include "study/core/review_missed.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "study/core/question_summary.h"

namespace velmora {

std::vector<std::string> ReviewMissedQuestions(const std::vector<AnswerRow>& history,
                                               const std::vector<std::string>& poolIds) {
  const QuestionSummary summary = SummarizeHistory(history);
  std::unordered_set<std::string_view> listed;
  std::vector<std::pair<std::size_t, const std::string*>> missed;  // latest answer's place
  for (const std::string& id : poolIds) {
    const QuestionRecord* record = FindRecord(summary, id);
    if (record && !record->latestRight && listed.insert(id).second)
      missed.emplace_back(record->latestIndex, &id);
  }
  std::sort(missed.begin(), missed.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> ids;
  ids.reserve(missed.size());
  for (const auto& entry : missed) ids.push_back(*entry.second);
  return ids;
}

}  // namespace velmora
