// Checks what a learner copied against what was sent. The two texts are
// aligned by least edits, so that one missed or extra character costs only
// itself and does not count everything after it as wrong.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class CopyMark {
  kMatch,        // copied as sent
  kSubstituted,  // sent one character, copied another
  kDropped,      // sent, not copied
  kAdded,        // copied, not sent
};

// One position of the alignment. sent is 0 for an added character, copied
// 0 for a dropped one.
struct CopyStep {
  CopyMark mark = CopyMark::kMatch;
  char sent = 0;
  char copied = 0;
  bool operator==(const CopyStep&) const = default;
};

// How one sent character fared.
struct CharacterTally {
  int sent = 0;
  int right = 0;
  int dropped = 0;
  std::map<char, int> confusedWith;  // copied instead, and how often
  bool operator==(const CharacterTally&) const = default;
};

struct CopyCheck {
  std::vector<CopyStep> steps;  // in text order, word spaces included
  int sentCount = 0;            // sent characters, word spaces not counted
  int rightCount = 0;
  int addedCount = 0;  // copied characters that were never sent
  // rightCount / sentCount: the share of the sent characters copied right
  // (0 when nothing was sent).
  double score = 0;
  std::map<char, CharacterTally> perCharacter;  // by sent character
};

// Both texts are compared in upper case, with a run of blanks, tabs and
// line ends taken as one word space and none at either end. Word spaces
// are aligned too, which keeps the groups in step, but are never
// substituted for a character and count neither in the score nor in the
// tallies. Time and memory grow with the product of the two lengths: a
// session of a thousand characters takes about 8 MB for a moment.
CopyCheck CheckCopy(std::string_view sent, std::string_view copied);

}  // namespace velmora
