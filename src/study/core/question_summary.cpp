#include "study/core/question_summary.h"

namespace velmora {

QuestionSummary SummarizeHistory(const std::vector<AnswerRow>& history) {
  QuestionSummary summary;
  for (std::size_t i = 0; i < history.size(); ++i) {
    const AnswerRow& row = history[i];
    QuestionRecord& record = summary[row.question];
    ++record.answers;
    record.right += row.correct ? 1 : 0;
    record.streak = row.correct ? record.streak + 1 : 0;
    record.latestRight = row.correct;
    record.latestAt = row.at;
    record.latestIndex = i;
  }
  return summary;
}

const QuestionRecord* FindRecord(const QuestionSummary& summary, const std::string& question) {
  const auto found = summary.find(question);
  return found == summary.end() ? nullptr : &found->second;
}

}  // namespace velmora
