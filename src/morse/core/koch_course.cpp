#include "morse/core/koch_course.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::string_view kOrder = "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X";
static_assert(kOrder.size() == kKochLessons + 1);

// A value in [0, 1) from 32 bits of the generator. The mapping is our own
// rather than a standard distribution's, whose results differ between
// libraries: a seed gives the same groups everywhere.
double Unit(std::mt19937& random) {
  return static_cast<double>(random()) / 4294967296.0;
}

}  // namespace

std::string_view KochOrder() {
  return kOrder;
}

std::string KochCharacters(int lesson) {
  lesson = std::clamp(lesson, 1, kKochLessons);
  return std::string(kOrder.substr(0, static_cast<std::size_t>(lesson) + 1));
}

KochGroups MakeKochGroups(int lesson, std::uint32_t seed) {
  KochGroups groups;
  groups.characters = KochCharacters(lesson);
  groups.random.seed(seed);
  return groups;
}

std::string NextKochGroup(KochGroups& groups) {
  const std::string& chars = groups.characters;
  if (chars.empty()) return "";
  const int low = std::max(1, groups.minLength);
  const int high = std::max(low, groups.maxLength);
  const int length = low + static_cast<int>(Unit(groups.random) * (high - low + 1));
  // Lesson 1 introduces both of its characters at once.
  const double newest = chars.size() > 2 ? std::max(0.0, groups.newestWeight) : 1.0;
  const double total = static_cast<double>(chars.size() - 1) + newest;
  std::string group;
  for (int i = 0; i < length; ++i) {
    const double r = Unit(groups.random) * total;
    const std::size_t pick = std::min(chars.size() - 1, static_cast<std::size_t>(r));
    group += chars[pick];
  }
  return group;
}

}  // namespace velmora
