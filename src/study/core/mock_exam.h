// Drawing a mock exam: one question from every group of the pool, in pool
// order, each chosen at random within its group.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "study/core/pool_structure.h"

namespace velmora {

struct ExamQuestion {
  std::string id;  // "T1A07"
  std::string subelement;
  std::string group;
};

struct MockExam {
  std::vector<ExamQuestion> questions;  // empty when error is set
  ExamRules rules;
  std::string error;  // CheckPoolForExam's reason
};

// The same generator state gives the same exam on every system.
MockExam DrawMockExam(const PoolStructure& pool, std::mt19937& random);

// A whole number in [0, n), n > 0, the same for the same generator state on
// every system (unlike the standard distributions), without bias.
std::size_t PickBelow(std::mt19937& random, std::size_t n);

}  // namespace velmora
