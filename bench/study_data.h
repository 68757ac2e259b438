// Made-up pools and histories the study benchmarks share.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "study/core/answer_row.h"
#include "study/core/pool_structure.h"

namespace velmora::bench {

inline const std::chrono::sys_seconds kNow =
    std::chrono::sys_days{std::chrono::year{2024} / std::chrono::June / 1} + std::chrono::hours{12};

// subelements x groups x questions, named like a real pool.
inline PoolStructure MakePool(int element, int subelements, int groups, int questions) {
  PoolStructure pool;
  pool.element = element;
  for (int s = 1; s <= subelements; ++s) {
    PoolSubelement& sub = pool.subelements.emplace_back();
    sub.id = "E" + std::to_string(s);
    sub.examQuestions = groups;
    for (int g = 0; g < groups; ++g) {
      PoolGroup& group = sub.groups.emplace_back();
      group.id = sub.id + static_cast<char>('A' + g);
      for (int q = 1; q <= questions; ++q)
        group.questions.push_back(group.id + (q < 10 ? "0" : "") + std::to_string(q));
    }
  }
  return pool;
}

// 20,000 answers of one operator to the questions of the pool, over 60 days.
inline std::vector<AnswerRow> MakeHistory(const PoolStructure& pool, int rows) {
  std::vector<std::string> ids;
  for (const auto& sub : pool.subelements)
    for (const auto& group : sub.groups)
      ids.insert(ids.end(), group.questions.begin(), group.questions.end());
  std::mt19937 random(5);
  std::vector<AnswerRow> history;
  for (int i = 0; i < rows; ++i) {
    AnswerRow& row = history.emplace_back();
    row.question = ids[random() % ids.size()];
    row.chosen = "A";
    row.correct = random() % 4 != 0;
    row.at =
        kNow - std::chrono::days{60} + std::chrono::seconds{std::int64_t{i} * 86400 * 60 / rows};
    row.operatorName = "Super Ham";
    row.mode = AnswerMode::Study;
    row.element = pool.element;
    row.subelement = row.question.substr(0, 2);
    row.group = row.question.substr(0, 3);
    row.session = i / 50 + 1;
  }
  return history;
}

}  // namespace velmora::bench
