#include "study/core/pool_structure.h"

namespace velmora {

std::optional<ExamRules> ExamRulesFor(int element) {
  switch (element) {
    case 2:
    case 3:
      return ExamRules{35, 26};
    case 4:
      return ExamRules{50, 37};
    default:
      return std::nullopt;
  }
}

std::string CheckPoolForExam(const PoolStructure& pool) {
  const auto rules = ExamRulesFor(pool.element);
  if (!rules) return "element " + std::to_string(pool.element) + " has no exam";
  int total = 0;
  for (const PoolSubelement& sub : pool.subelements) {
    if (sub.examQuestions != static_cast<int>(sub.groups.size()))
      return "subelement " + sub.id + " asks " + std::to_string(sub.examQuestions) +
             " questions but has " + std::to_string(sub.groups.size()) + " groups";
    for (const PoolGroup& group : sub.groups)
      if (group.questions.empty()) return "group " + group.id + " has no questions";
    total += sub.examQuestions;
  }
  if (total != rules->questions)
    return "the subelements ask " + std::to_string(total) + " questions, the exam has " +
           std::to_string(rules->questions);
  return {};
}

}  // namespace velmora
