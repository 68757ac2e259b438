// What the study tests share: a temporary directory for history files, and
// answers and pools built in a line each.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "study/core/answer_row.h"
#include "study/core/pool_structure.h"

namespace velmora::study_test {

using namespace std::chrono;
using namespace std::chrono_literals;

// Noon UTC on 1 May 2024 plus whole days and hours.
inline sys_seconds Day(int day, int hour = 12) {
  return sys_days{2024y / May / 1} + days{day} + hours{hour};
}

inline AnswerRow Answer(std::string question, bool correct, sys_seconds at,
                        std::int64_t session = 1) {
  AnswerRow row;
  row.question = std::move(question);
  row.chosen = correct ? "A" : "B";
  row.correct = correct;
  row.at = at;
  row.operatorName = "Jo";
  row.mode = AnswerMode::Study;
  row.session = session;
  return row;
}

// An element's pool with the given number of groups per subelement and
// questions per group, named like a real pool: subelements T1, T2 ...,
// groups T1A, T1B ..., questions T1A01, T1A02 ...
inline PoolStructure MakePool(int element, const std::vector<int>& groupsPerSubelement,
                              int questionsPerGroup) {
  PoolStructure pool;
  pool.element = element;
  for (std::size_t s = 0; s < groupsPerSubelement.size(); ++s) {
    PoolSubelement& sub = pool.subelements.emplace_back();
    sub.id = "T" + std::to_string(s + 1);
    sub.examQuestions = groupsPerSubelement[s];
    for (int g = 0; g < groupsPerSubelement[s]; ++g) {
      PoolGroup& group = sub.groups.emplace_back();
      group.id = sub.id + static_cast<char>('A' + g);
      for (int q = 1; q <= questionsPerGroup; ++q)
        group.questions.push_back(group.id + (q < 10 ? "0" : "") + std::to_string(q));
    }
  }
  return pool;
}

// 35 groups in ten subelements, as an element 2 or 3 exam needs.
inline PoolStructure MakeExamPool(int questionsPerGroup = 4) {
  return MakePool(2, {6, 3, 3, 4, 4, 4, 3, 3, 3, 2}, questionsPerGroup);
}

inline std::vector<std::string> PoolIds(const PoolStructure& pool) {
  std::vector<std::string> ids;
  for (const auto& sub : pool.subelements)
    for (const auto& group : sub.groups)
      ids.insert(ids.end(), group.questions.begin(), group.questions.end());
  return ids;
}

class HistoryDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-history-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Tests make directories read-only; without root they must be opened
    // again before what is in them can go.
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored))
      if (entry.is_directory(ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name = "VELMORA.DB") const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

}  // namespace velmora::study_test
