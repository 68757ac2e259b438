// How a speed in words per minute becomes the lengths of keyed code. The
// measure is the word PARIS: 50 units, a dot being one unit, a dash three,
// with one unit between the elements of a character, three between
// characters and seven between words. "PARIS " sent over and over at w words
// per minute takes exactly 60 / w seconds a word.
#pragma once

namespace velmora {

// Lengths in seconds. The gaps are whole silences: the character gap runs
// from the end of a character's last element to the start of the next
// character, the word gap likewise between two words.
struct MorseTiming {
  double dot = 0;
  double dash = 0;
  double elementGap = 0;
  double characterGap = 0;
  double wordGap = 0;
};

// Characters formed at characterWpm and spaced so that the whole goes at
// overallWpm. When overallWpm is the slower, only the character and word
// gaps stretch, keeping their 3 : 7 ratio, so that a PARIS word still takes
// 60 / overallWpm seconds; an overallWpm above characterWpm is taken as
// characterWpm. Both speeds must be above zero.
MorseTiming MorseTimingFor(double characterWpm, double overallWpm);

// Code practice never forms its characters slower than this: learners hear
// each character's rhythm as a whole, and lower speeds only stretch the
// spacing.
constexpr int kSlowestCharacterWpm = 13;
int PracticeCharacterWpm(int wpm);
// The lengths at the speed code practice shows.
MorseTiming PracticeTiming(int wpm);

// The keyer follows every element with an element gap; these are the
// silences it adds on top: after a character's last element, to make up the
// character gap, and after that, to make up the word gap.
inline double CharacterRest(const MorseTiming& t) {
  return t.characterGap - t.elementGap;
}
inline double WordRest(const MorseTiming& t) {
  return t.wordGap - t.characterGap;
}

}  // namespace velmora
