#include "study/core/element_pool.h"

#include <map>

#include "exam/core/bank_reader.h"
#include "exam/core/pool_index.h"
#include "platform/files.h"

namespace velmora {

namespace {

// The questions the real exams take from each subelement.
const std::map<std::string, int>& ExamCounts() {
  static const std::map<std::string, int> counts = {
      {"T1", 6}, {"T2", 3}, {"T3", 3}, {"T4", 2}, {"T5", 4}, {"T6", 4}, {"T7", 4},
      {"T8", 4}, {"T9", 2}, {"T0", 3}, {"G1", 5}, {"G2", 5}, {"G3", 3}, {"G4", 5},
      {"G5", 3}, {"G6", 2}, {"G7", 3}, {"G8", 3}, {"G9", 4}, {"G0", 2},
  };
  return counts;
}

std::string InDir(const std::string& dir, const std::string& name) {
  return dir.empty() || dir == "." ? name : dir + "/" + name;
}

void IndexQuestions(ElementPool& pool) {
  pool.byId.clear();
  for (std::size_t i = 0; i < pool.questions.size(); ++i) pool.byId[pool.questions[i].id] = i;
}

// An imported element: the index gives the structure and the exam counts,
// the bank the questions. False with the reason when they do not agree.
bool LoadImported(ElementPool& pool, const std::string& dir, std::string& problem) {
  PoolIndex index;
  PoolError error;
  const std::string indexName = PoolIndexName(pool.letter);
  if (!ReadPoolIndex(InDir(dir, indexName), index, error)) {
    problem =
        indexName + (error.line > 0 ? ":" + std::to_string(error.line) : "") + ": " + error.message;
    return false;
  }
  const auto questions = ReadBankQuestions(InDir(dir, index.bank));
  if (!questions) {
    problem = index.bank + " cannot be read";
    return false;
  }
  std::unordered_map<std::string, const Question*> inBank;
  for (const Question& q : *questions) inBank.emplace(q.id, &q);
  pool.structure = PoolStructure{};
  pool.structure.element = ElementNumber(pool.letter);
  std::unordered_map<std::string, PoolGroup*> groups;
  for (const SubelementOutline& outline : index.subelements) {
    PoolSubelement& sub = pool.structure.subelements.emplace_back();
    sub.id = outline.id;
    sub.examQuestions = outline.examQuestions;
    for (const std::string& group : outline.groups) sub.groups.push_back(PoolGroup{group, {}});
  }
  for (PoolSubelement& sub : pool.structure.subelements)
    for (PoolGroup& group : sub.groups) groups[group.id] = &group;
  pool.questions.clear();
  for (const PoolIndexQuestion& listed : index.questions) {
    const auto found = inBank.find(listed.id);
    const auto group = groups.find(listed.group);
    if (found == inBank.end() || group == groups.end()) {
      problem = indexName + ": " + listed.id + " is not in " + index.bank;
      return false;
    }
    group->second->questions.push_back(listed.id);
    pool.questions.push_back(*found->second);
  }
  IndexQuestions(pool);
  return true;
}

}  // namespace

std::vector<std::string> ShippedBanksOf(char letter) {
  switch (letter) {
    case 'T':
      return {"TECH.QST", "TECH2.QST"};
    case 'G':
      return {"GENERAL.QST", "GENERAL2.QST"};
    default:
      return {};
  }
}

int ExamQuestionsOf(const std::string& subelement) {
  const auto found = ExamCounts().find(subelement);
  return found == ExamCounts().end() ? 0 : found->second;
}

const Question* ElementPool::Find(const std::string& id) const {
  const auto found = byId.find(id);
  return found == byId.end() ? nullptr : &questions[found->second];
}

std::vector<std::string> ElementPool::Ids() const {
  std::vector<std::string> ids;
  ids.reserve(questions.size());
  for (const Question& q : questions) ids.push_back(q.id);
  return ids;
}

ElementPool PoolFromQuestions(char letter, std::vector<Question> questions) {
  ElementPool pool;
  pool.letter = letter;
  pool.structure.element = ElementNumber(letter);
  std::unordered_map<std::string, std::size_t> subIndex;
  std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> groupIndex;
  for (Question& q : questions) {
    const std::optional<PoolId> id = ParsePoolId(q.id);
    if (!id || id->element != letter || pool.byId.contains(q.id)) continue;
    const std::string subId = SubelementOf(*id), groupId = GroupOf(*id);
    auto [sub, newSub] = subIndex.emplace(subId, pool.structure.subelements.size());
    if (newSub)
      pool.structure.subelements.push_back(PoolSubelement{subId, ExamQuestionsOf(subId), {}});
    PoolSubelement& subelement = pool.structure.subelements[sub->second];
    auto [group, newGroup] =
        groupIndex.emplace(groupId, std::pair{sub->second, subelement.groups.size()});
    if (newGroup) subelement.groups.push_back(PoolGroup{groupId, {}});
    subelement.groups[group->second.second].questions.push_back(q.id);
    pool.byId.emplace(q.id, pool.questions.size());
    pool.questions.push_back(std::move(q));
  }
  // Pool order is subelement by subelement, whatever order the files
  // gave them in.
  std::vector<Question> ordered;
  ordered.reserve(pool.questions.size());
  for (const PoolSubelement& sub : pool.structure.subelements)
    for (const PoolGroup& group : sub.groups)
      for (const std::string& id : group.questions)
        ordered.push_back(std::move(pool.questions[pool.byId.at(id)]));
  pool.questions = std::move(ordered);
  IndexQuestions(pool);
  return pool;
}

ElementPool LoadElementPool(char letter, const std::string& dir) {
  ElementPool pool;
  pool.letter = letter;
  std::string problem;
  if (PathExists(InDir(dir, PoolIndexName(letter)))) {
    if (LoadImported(pool, dir, problem)) {
      pool.source = PoolSource::Imported;
      return pool;
    }
  }
  std::vector<Question> all;
  for (const std::string& bank : ShippedBanksOf(letter)) {
    auto questions = ReadBankQuestions(InDir(dir, bank));
    if (!questions) continue;
    for (Question& q : *questions) all.push_back(std::move(q));
  }
  ElementPool shipped = PoolFromQuestions(letter, std::move(all));
  if (!shipped.questions.empty()) {
    shipped.source = PoolSource::Shipped;
  } else if (problem.empty()) {
    problem = ShippedBanksOf(letter).empty() ? "no pool: import one first"
                                             : "no pool: neither an import nor its banks";
  }
  shipped.problem = problem;
  return shipped;
}

}  // namespace velmora
