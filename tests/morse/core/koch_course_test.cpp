#include "morse/core/koch_course.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "morse/core/morse_table.h"

namespace velmora {
namespace {

TEST(KochCourse, OrderAndLessons) {
  EXPECT_EQ(KochOrder(), "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X");
  const std::set<char> distinct(KochOrder().begin(), KochOrder().end());
  EXPECT_EQ(distinct.size(), KochOrder().size());
  for (char ch : KochOrder()) EXPECT_GE(MorseIndex(static_cast<unsigned char>(ch)), 0) << ch;

  const struct {
    int lesson;
    const char* characters;
  } lessons[] = {{1, "KM"},
                 {2, "KMR"},
                 {12, "KMRSUAPTLOWI."},
                 {kKochLessons, "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X"},
                 {0, "KM"},
                 {-5, "KM"},
                 {kKochLessons + 1, "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X"}};
  for (const auto& l : lessons) EXPECT_EQ(KochCharacters(l.lesson), l.characters) << l.lesson;
}

TEST(KochGroups, LengthsCharactersAndTheWeightOfTheNewest) {
  // lesson, and the share of the newest character: twice the weight of each
  // other one, but in lesson 1 both characters are new.
  const struct {
    int lesson;
    double newestShare;
  } rows[] = {{1, 1.0 / 2}, {2, 2.0 / 4}, {10, 2.0 / 12}, {kKochLessons, 2.0 / 41}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lesson);
    KochGroups groups = MakeKochGroups(r.lesson, 1234);
    const std::string allowed = KochCharacters(r.lesson);
    std::map<std::size_t, int> lengths;
    std::map<char, int> counts;
    int total = 0;
    const int kGroups = 20000;
    for (int i = 0; i < kGroups; ++i) {
      const std::string g = NextKochGroup(groups);
      ++lengths[g.size()];
      for (char ch : g) {
        ASSERT_NE(allowed.find(ch), std::string::npos) << ch;
        ++counts[ch], ++total;
      }
    }
    // Every length from 1 to 7, about equally often.
    ASSERT_EQ(lengths.size(), 7u);
    EXPECT_EQ(lengths.begin()->first, 1u);
    EXPECT_EQ(lengths.rbegin()->first, 7u);
    for (const auto& [length, n] : lengths) EXPECT_NEAR(n, kGroups / 7.0, kGroups * 0.02) << length;
    // Every character turns up; the newest as often as its weight says and
    // the others evenly.
    EXPECT_EQ(counts.size(), allowed.size());
    EXPECT_NEAR(counts[allowed.back()] / static_cast<double>(total), r.newestShare, 0.01);
    const double otherShare = (1 - r.newestShare) / static_cast<double>(allowed.size() - 1);
    EXPECT_NEAR(counts[allowed.front()] / static_cast<double>(total), otherShare, 0.01);
  }
}

TEST(KochGroups, TheSeedDecidesTheGroupsAndTheSettingsAreHonoured) {
  auto draw = [](std::uint32_t seed) {
    KochGroups groups = MakeKochGroups(5, seed);
    std::string all;
    for (int i = 0; i < 20; ++i) all += NextKochGroup(groups) + " ";
    return all;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));

  KochGroups fives = MakeKochGroups(3, 99);
  fives.minLength = fives.maxLength = 5;
  fives.newestWeight = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string g = NextKochGroup(fives);
    EXPECT_EQ(g.size(), 5u);
    EXPECT_EQ(g.find('S'), std::string::npos) << "weight 0: the newest never comes";
  }
}

}  // namespace
}  // namespace velmora
