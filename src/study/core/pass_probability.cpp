#include "study/core/pass_probability.h"

#include <algorithm>
#include <cstddef>

namespace velmora {

double PassProbability(const std::vector<double>& rates, int passMark) {
  if (passMark <= 0) return 1.0;
  if (static_cast<std::size_t>(passMark) > rates.size()) return 0.0;
  const std::size_t mark = static_cast<std::size_t>(passMark);
  // chance[k]: the chance of exactly k right among the questions taken so
  // far, with every count of mark or more gathered in chance[mark]. Each
  // question moves the counts up by one with its rate, from the top down so
  // that every step reads the counts before it.
  std::vector<double> chance(mark + 1, 0.0);
  chance[0] = 1.0;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    const double p = rates[i] > 0 ? std::min(rates[i], 1.0) : 0.0;  // NaN too
    chance[mark] += p * chance[mark - 1];
    for (std::size_t k = std::min(i + 1, mark - 1); k >= 1; --k)
      chance[k] = chance[k] * (1 - p) + chance[k - 1] * p;
    chance[0] *= 1 - p;
  }
  return std::clamp(chance[mark], 0.0, 1.0);
}

}  // namespace velmora
