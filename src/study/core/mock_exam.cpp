#include "study/core/mock_exam.h"

#include <cstdint>

namespace velmora {

std::size_t PickBelow(std::mt19937& random, std::size_t n) {
  const std::uint64_t range = std::uint64_t{std::mt19937::max()} + 1;  // 2^32
  // Values at or above the last whole multiple of n would favor the
  // smallest results; they are drawn again.
  const std::uint64_t limit = range - range % n;
  std::uint64_t value;
  do value = random();
  while (value >= limit);
  return static_cast<std::size_t>(value % n);
}

MockExam DrawMockExam(const PoolStructure& pool, std::mt19937& random) {
  MockExam exam;
  exam.error = CheckPoolForExam(pool);
  if (!exam.error.empty()) return exam;
  exam.rules = *ExamRulesFor(pool.element);
  exam.questions.reserve(static_cast<std::size_t>(exam.rules.questions));
  for (const PoolSubelement& sub : pool.subelements)
    for (const PoolGroup& group : sub.groups)
      exam.questions.push_back(
          {group.questions[PickBelow(random, group.questions.size())], sub.id, group.id});
  return exam;
}

}  // namespace velmora
