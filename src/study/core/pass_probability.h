// The chance of passing an exam whose questions are answered right or wrong
// independently, each with its own probability: the tail of a
// Poisson-binomial distribution.
#pragma once

#include <vector>

namespace velmora {

// The probability that at least passMark of the questions are answered
// right, question i with probability rates[i] (taken
// as 0 below 0 and as 1 above 1).
double PassProbability(const std::vector<double>& rates, int passMark);

}  // namespace velmora
