#include "morse/core/copy_check.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// The alignment as "K M R>S -U +X", a blank written "_": a match is the
// character, a substitution sent>copied, a dropped character -sent, an
// added one +copied.
std::string Steps(const CopyCheck& check) {
  auto show = [](char ch) { return ch == ' ' ? std::string("_") : std::string(1, ch); };
  std::string s;
  for (const CopyStep& step : check.steps) {
    if (!s.empty()) s += ' ';
    switch (step.mark) {
      case CopyMark::kMatch:
        s += show(step.sent);
        break;
      case CopyMark::kSubstituted:
        s += show(step.sent) + ">" + show(step.copied);
        break;
      case CopyMark::kDropped:
        s += "-" + show(step.sent);
        break;
      case CopyMark::kAdded:
        s += "+" + show(step.copied);
        break;
    }
  }
  return s;
}

TEST(CheckCopy, AlignsByLeastEdits) {
  struct Case {
    const char* what;
    const char* sent;
    const char* copied;
    const char* steps;
    int sentCount, right, added;
  };
  const Case cases[] = {
      {"identical, in either case", "KMR km", "kmr KM", "K M R _ K M", 5, 5, 0},
      {"a dropped character costs only itself", "KMRSU", "KMSU", "K M -R S U", 5, 4, 0},
      {"an added character", "KMR", "KMXR", "K M +X R", 3, 3, 1},
      {"a wrong character", "KMR", "KMS", "K M R>S", 3, 2, 0},
      // Two edits either way; the alignment that keeps more right wins.
      {"a swapped pair", "KMR", "KRM", "K +R M -R", 3, 2, 1},
      {"an empty copy", "KM R", "", "-K -M -_ -R", 3, 0, 0},
      {"nothing sent", "", "KM", "+K +M", 0, 0, 2},
      {"both empty", "  ", "\n", "", 0, 0, 0},
      {"runs of blanks and line ends are one word space", "KM  RS\n", " KM\tRS", "K M _ R S", 4, 4,
       0},
      {"a missed word space does not count", "KM RS", "KMRS", "K M -_ R S", 4, 4, 0},
      {"a character is never taken for a word space", "KM RS", "KMXRS", "K M +X -_ R S", 4, 4, 1},
      {"a missed group keeps the rest in step", "KMR SUA PTL", "KMR PTL",
       "K M R -_ -S -U -A _ P T L", 9, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CopyCheck check = CheckCopy(c.sent, c.copied);
    EXPECT_EQ(Steps(check), c.steps);
    EXPECT_EQ(check.sentCount, c.sentCount);
    EXPECT_EQ(check.rightCount, c.right);
    EXPECT_EQ(check.addedCount, c.added);
    EXPECT_DOUBLE_EQ(check.score, c.sentCount ? static_cast<double>(c.right) / c.sentCount : 0);
  }
}

TEST(CheckCopy, TalliesEachSentCharacter) {
  // R copied as S twice, M dropped once, K always right.
  const CopyCheck check = CheckCopy("KMR KMR KMR", "KMS KS KMR");
  EXPECT_EQ(Steps(check), "K M R>S _ K -M R>S _ K M R");
  ASSERT_EQ(check.perCharacter.size(), 3u);
  EXPECT_EQ(check.perCharacter.at('K'), (CharacterTally{3, 3, 0, {}}));
  EXPECT_EQ(check.perCharacter.at('M'), (CharacterTally{3, 2, 1, {}}));
  EXPECT_EQ(check.perCharacter.at('R'), (CharacterTally{3, 1, 0, {{'S', 2}}}));
  EXPECT_DOUBLE_EQ(check.score, 6.0 / 9);
}

}  // namespace
}  // namespace velmora
