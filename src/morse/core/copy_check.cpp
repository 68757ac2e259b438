#include "morse/core/copy_check.h"

#include <algorithm>
#include <utility>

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

// Sent and copied may stand in each other's place: the same character, or
// two characters, but never a word space for a character.
bool MayPair(char sent, char copied) {
  return (sent == ' ') == (copied == ' ');
}

// cost[At(i, j)]: the best alignment of the first i sent and j copied.
struct Alignment {
  std::string sent, copied;
  std::vector<Cost> cost;
  std::size_t At(std::size_t i, std::size_t j) const { return i * (copied.size() + 1) + j; }
  Cost Of(std::size_t i, std::size_t j) const { return cost[At(i, j)]; }
};

Cost BestCostAt(const Alignment& a, std::size_t i, std::size_t j) {
  constexpr Cost kNone{1 << 30, 0};
  Cost best = kNone;
  if (i > 0 && j > 0) {
    const Cost d = a.Of(i - 1, j - 1);
    const char s = a.sent[i - 1], c = a.copied[j - 1];
    if (s == c) {
      best = std::min(best, Cost{d.edits, d.matches + 1});
    } else if (MayPair(s, c)) {
      best = std::min(best, Cost{d.edits + 1, d.matches});
    }
  }
  if (i > 0) best = std::min(best, Cost{a.Of(i - 1, j).edits + 1, a.Of(i - 1, j).matches});
  if (j > 0) best = std::min(best, Cost{a.Of(i, j - 1).edits + 1, a.Of(i, j - 1).matches});
  return best;
}

Alignment Align(std::string sent, std::string copied) {
  Alignment a{std::move(sent), std::move(copied), {}};
  const std::size_t n = a.sent.size(), m = a.copied.size();
  a.cost.resize((n + 1) * (m + 1));
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = 0; j <= m; ++j) {
      if (i == 0 && j == 0) continue;
      a.cost[a.At(i, j)] = BestCostAt(a, i, j);
    }
  }
  return a;
}

// The step that explains the best cost at (i, j), the first that does in
// the order match, substitution, drop, addition.
CopyStep StepInto(const Alignment& a, std::size_t i, std::size_t j) {
  const Cost here = a.Of(i, j);
  if (i > 0 && j > 0) {
    const Cost d = a.Of(i - 1, j - 1);
    const char s = a.sent[i - 1], c = a.copied[j - 1];
    if (s == c && here.edits == d.edits && here.matches == d.matches + 1)
      return {CopyMark::kMatch, s, c};
    if (s != c && MayPair(s, c) && here.edits == d.edits + 1 && here.matches == d.matches)
      return {CopyMark::kSubstituted, s, c};
  }
  if (i > 0 && here.edits == a.Of(i - 1, j).edits + 1 && here.matches == a.Of(i - 1, j).matches)
    return {CopyMark::kDropped, a.sent[i - 1], 0};
  return {CopyMark::kAdded, 0, a.copied[j - 1]};
}

// Back from the end, one step at a time, then put in text order.
std::vector<CopyStep> TraceSteps(const Alignment& a) {
  std::vector<CopyStep> steps;
  std::size_t i = a.sent.size(), j = a.copied.size();
  while (i > 0 || j > 0) {
    const CopyStep step = StepInto(a, i, j);
    if (step.mark != CopyMark::kAdded) --i;
    if (step.mark != CopyMark::kDropped) --j;
    steps.push_back(step);
  }
  std::reverse(steps.begin(), steps.end());
  return steps;
}

void TallyStep(CopyCheck& check, const CopyStep& step) {
  if (step.mark == CopyMark::kAdded) {
    if (step.copied != ' ') ++check.addedCount;
    return;
  }
  if (step.sent == ' ') return;
  CharacterTally& tally = check.perCharacter[step.sent];
  ++tally.sent, ++check.sentCount;
  if (step.mark == CopyMark::kMatch) ++tally.right, ++check.rightCount;
  if (step.mark == CopyMark::kDropped) ++tally.dropped;
  if (step.mark == CopyMark::kSubstituted) ++tally.confusedWith[step.copied];
}

}  // namespace

CopyCheck CheckCopy(std::string_view sentText, std::string_view copiedText) {
  const Alignment alignment = Align(Normalise(sentText), Normalise(copiedText));
  CopyCheck check;
  check.steps = TraceSteps(alignment);
  for (const CopyStep& step : check.steps) TallyStep(check, step);
  check.score = check.sentCount ? static_cast<double>(check.rightCount) / check.sentCount : 0;
  return check;
}

}  // namespace velmora
