// How far the operator has come through a pool, and how likely a pass is
// today.
//
// A group's rate is the chance of answering right the question the exam
// draws from it, each of its questions being equally likely: the mean over
// its questions of 1 for one whose latest answer was right, 0 for one whose
// latest answer was wrong, and kGuessRate for one never answered. A group
// never seen is therefore at kGuessRate, as guessing among four choices is.
// The exam takes one question from each group, so the pass probability is
// the chance that at least the pass mark of these independent draws are
// right.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "study/core/answer_row.h"
#include "study/core/pool_structure.h"
#include "study/core/question_summary.h"

namespace velmora {

inline constexpr double kGuessRate = 0.25;

struct SubelementProgress {
  std::string id;
  int questions = 0;    // in the pool
  int seen = 0;         // answered at least once
  int latestRight = 0;  // whose latest answer was right
};

struct PoolProgress {
  std::vector<SubelementProgress> subelements;  // in pool order
  int questions = 0;
  int seen = 0;
  int latestRight = 0;
  std::vector<double> groupRates;  // every group's rate, in pool order
  // Of passing a mock exam now; nothing when the pool cannot make an exam
  // (CheckPoolForExam).
  std::optional<double> passProbability;
};

double GroupRate(const PoolGroup& group, const QuestionSummary& summary);

// history: one operator's answers in the order they were given.
PoolProgress ComputeProgress(const PoolStructure& pool, const std::vector<AnswerRow>& history);

}  // namespace velmora
