// A question pool's shape as the exam draws from it: the element, its
// subelements, and in each the groups with their question ids in pool order.
// The pool's text is not needed here; an importer fills this record.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct PoolGroup {
  std::string id;                      // "T1A"
  std::vector<std::string> questions;  // "T1A01", "T1A02", ... in pool order
};

struct PoolSubelement {
  std::string id;         // "T1"
  int examQuestions = 0;  // questions the exam takes from it: one per group
  std::vector<PoolGroup> groups;
};

struct PoolStructure {
  int element = 0;  // 2 Technician, 3 General, 4 Amateur Extra
  std::vector<PoolSubelement> subelements;
};

struct ExamRules {
  int questions = 0;
  int passMark = 0;  // right answers needed to pass
};

// 35 questions and 26 to pass for elements 2 and 3; 50 and 37 for element 4;
// nothing for any other element.
std::optional<ExamRules> ExamRulesFor(int element);

// Why an exam cannot be drawn from the pool as it is (empty when it can): an
// element without rules, a subelement whose exam count is not its number of
// groups, a group without questions, or a total that is not the exam's size.
std::string CheckPoolForExam(const PoolStructure& pool);

}  // namespace velmora
