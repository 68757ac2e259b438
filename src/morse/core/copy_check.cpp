#include "morse/core/copy_check.h"

#include <algorithm>

namespace velmora {

namespace {

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

// Upper case, one blank for each run of blanks, none at the ends.
std::string Normalise(std::string_view text) {
  std::string out;
  bool pendingBlank = false;
  for (char ch : text) {
    if (IsBlank(ch)) {
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    out += ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
  }
  return out;
}

// The cost of an alignment, compared edits first: among alignments with the
// fewest edits, the one with the most matches is kept, so that a swapped
// pair reads as one character out of place rather than two wrong ones.
struct Cost {
  int edits = 0;
  int matches = 0;
  bool operator<(const Cost& o) const {
    return edits != o.edits ? edits < o.edits : matches > o.matches;
  }
};

}  // namespace

CopyCheck CheckCopy(std::string_view sentText, std::string_view copiedText) {
  const std::string s = Normalise(sentText), c = Normalise(copiedText);
  const std::size_t n = s.size(), m = c.size();
  // cost[i][j]: the best alignment of the first i sent and j copied.
  std::vector<Cost> cost((n + 1) * (m + 1));
  auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
  constexpr Cost kNone{1 << 30, 0};
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = 0; j <= m; ++j) {
      if (i == 0 && j == 0) continue;
      Cost best = kNone;
      if (i > 0 && j > 0) {
        const Cost d = cost[at(i - 1, j - 1)];
        if (s[i - 1] == c[j - 1]) {
          best = std::min(best, Cost{d.edits, d.matches + 1});
        } else if ((s[i - 1] == ' ') == (c[j - 1] == ' ')) {
          best = std::min(best, Cost{d.edits + 1, d.matches});
        }
      }
      if (i > 0)
        best = std::min(best, Cost{cost[at(i - 1, j)].edits + 1, cost[at(i - 1, j)].matches});
      if (j > 0)
        best = std::min(best, Cost{cost[at(i, j - 1)].edits + 1, cost[at(i, j - 1)].matches});
      cost[at(i, j)] = best;
    }
  }

  // Back from the end, taking the first step that explains the best cost.
  CopyCheck check;
  std::size_t i = n, j = m;
  while (i > 0 || j > 0) {
    const Cost here = cost[at(i, j)];
    if (i > 0 && j > 0) {
      const Cost d = cost[at(i - 1, j - 1)];
      if (s[i - 1] == c[j - 1] && here.edits == d.edits && here.matches == d.matches + 1) {
        check.steps.push_back({CopyMark::kMatch, s[i - 1], c[j - 1]});
        --i, --j;
        continue;
      }
      if (s[i - 1] != c[j - 1] && (s[i - 1] == ' ') == (c[j - 1] == ' ') &&
          here.edits == d.edits + 1 && here.matches == d.matches) {
        check.steps.push_back({CopyMark::kSubstituted, s[i - 1], c[j - 1]});
        --i, --j;
        continue;
      }
    }
    if (i > 0 && here.edits == cost[at(i - 1, j)].edits + 1 &&
        here.matches == cost[at(i - 1, j)].matches) {
      check.steps.push_back({CopyMark::kDropped, s[i - 1], 0});
      --i;
      continue;
    }
    check.steps.push_back({CopyMark::kAdded, 0, c[j - 1]});
    --j;
  }
  std::reverse(check.steps.begin(), check.steps.end());

  for (const CopyStep& step : check.steps) {
    if (step.mark == CopyMark::kAdded) {
      if (step.copied != ' ') ++check.addedCount;
      continue;
    }
    if (step.sent == ' ') continue;
    CharacterTally& tally = check.perCharacter[step.sent];
    ++tally.sent, ++check.sentCount;
    if (step.mark == CopyMark::kMatch) ++tally.right, ++check.rightCount;
    if (step.mark == CopyMark::kDropped) ++tally.dropped;
    if (step.mark == CopyMark::kSubstituted) ++tally.confusedWith[step.copied];
  }
  check.score = check.sentCount ? static_cast<double>(check.rightCount) / check.sentCount : 0;
  return check;
}

}  // namespace velmora
