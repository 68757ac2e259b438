#include "study/core/pass_probability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace velmora {
namespace {

// Every pattern of right and wrong answers, summed.
double BruteForce(const std::vector<double>& rates, int passMark) {
  const int n = static_cast<int>(rates.size());
  double total = 0;
  for (unsigned pattern = 0; pattern < (1u << n); ++pattern) {
    double chance = 1;
    int right = 0;
    for (int i = 0; i < n; ++i) {
      const bool isRight = pattern >> i & 1;
      chance *= isRight ? rates[i] : 1 - rates[i];
      right += isRight;
    }
    if (right >= passMark) total += chance;
  }
  return total;
}

TEST(PassProbabilityTest, MatchesEveryPatternOfAnswersOnSmallExams) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> rate(0.0, 1.0);
  for (int n = 0; n <= 12; ++n)
    for (int trial = 0; trial < 3; ++trial) {
      std::vector<double> rates;
      for (int i = 0; i < n; ++i) rates.push_back(trial == 2 && i % 3 == 0 ? 1.0 : rate(random));
      for (int mark = -1; mark <= n + 1; ++mark)
        EXPECT_NEAR(PassProbability(rates, mark), BruteForce(rates, mark), 1e-12)
            << n << " questions, " << mark << " to pass";
    }
}

// The binomial tail: at least mark of n, each right with chance p.
double BinomialTail(int n, double p, int mark) {
  double total = 0;
  for (int k = mark; k <= n; ++k) {
    double ways = 1;
    for (int i = 1; i <= k; ++i) ways = ways * (n - k + i) / i;
    total += ways * std::pow(p, k) * std::pow(1 - p, n - k);
  }
  return total;
}

TEST(PassProbabilityTest, EqualRatesGiveTheBinomialTail) {
  for (const auto& [n, mark] : {std::pair{35, 26}, std::pair{50, 37}})
    for (const double p : {0.0, 0.25, 0.5, 0.74, 0.9, 1.0}) {
      const double expected = BinomialTail(n, p, mark);
      EXPECT_NEAR(PassProbability(std::vector<double>(n, p), mark), expected,
                  1e-12 + 1e-9 * expected)
          << n << " at " << p;
    }
  // Worked out apart, in exact fractions: guessing everything passes about
  // once in 750 million tries; knowing three answers in four passes less
  // than two times in three.
  EXPECT_NEAR(PassProbability(std::vector<double>(35, 0.25), 26), 1.3215054559204283e-09, 1e-20);
  EXPECT_NEAR(PassProbability(std::vector<double>(35, 0.75), 26), 0.626323716386366, 1e-14);
  EXPECT_NEAR(PassProbability(std::vector<double>(50, 0.75), 37), 0.6370366645044652, 1e-14);
}

TEST(PassProbabilityTest, RatesOutsideZeroToOneAreHeldToIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_DOUBLE_EQ(PassProbability({1.5, -0.2, nan}, 1), 1.0);
  EXPECT_DOUBLE_EQ(PassProbability({1.5, -0.2, nan}, 2), 0.0);
}

}  // namespace
}  // namespace velmora
