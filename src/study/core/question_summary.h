// What the history says about each question, in one pass over the answers.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "study/core/answer_row.h"

namespace velmora {

struct QuestionRecord {
  int answers = 0;
  int right = 0;
  // Right answers in a row up to the latest one (0 when the latest missed).
  int streak = 0;
  bool latestRight = false;
  std::chrono::sys_seconds latestAt{};
  std::size_t latestIndex = 0;  // of the latest answer in the history
};

using QuestionSummary = std::unordered_map<std::string, QuestionRecord>;

// history: one operator's answers in the order they were given.
QuestionSummary SummarizeHistory(const std::vector<AnswerRow>& history);

// The record of a question, or null when it was never answered.
const QuestionRecord* FindRecord(const QuestionSummary& summary, const std::string& question);

}  // namespace velmora
