// The question pool the exam simulator works on for one element: the pool
// imported with velmora-pool (POOLT.QST and POOLT.IDX in the directory)
// when there is one, otherwise the program's own banks, whose captions name
// each question's subelement and group.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "exam/core/question.h"
#include "study/core/pool_structure.h"

namespace velmora {

// The simulator's elements, in the order it lists them.
inline constexpr char kSimulatorElements[] = {'T', 'G', 'E'};

// The banks that stand in for an element nobody has imported (none for
// Extra).
std::vector<std::string> ShippedBanksOf(char letter);

// How many questions the exam of the element draws from the subelement
// ("T1" gives 6); 0 for one the exam does not know.
int ExamQuestionsOf(const std::string& subelement);

enum class PoolSource { None, Imported, Shipped };

struct ElementPool {
  char letter = 0;
  PoolSource source = PoolSource::None;
  PoolStructure structure;
  std::vector<Question> questions;                    // in pool order
  std::unordered_map<std::string, std::size_t> byId;  // into questions
  // Why the imported pool could not be used (the shipped banks, if any,
  // stand in), or why there is no pool at all; empty when all is well.
  std::string problem;

  const Question* Find(const std::string& id) const;
  std::vector<std::string> Ids() const;
};

// The structure of an element made of the questions whose ids belong to it,
// subelements and groups in the order they first occur; a question whose id
// was seen before is left out. Exam counts come from ExamQuestionsOf.
ElementPool PoolFromQuestions(char letter, std::vector<Question> questions);

// The element's pool as found in dir.
ElementPool LoadElementPool(char letter, const std::string& dir);

}  // namespace velmora
