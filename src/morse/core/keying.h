// Tone keying: how a speed becomes the lengths of dots, dashes and the
// silences between them, and how one character goes out as tones and rests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace velmora {

// Every silence of the keying is sounded as a tone at this inaudible
// frequency.
constexpr int kRestFrequency = 32767;

// Lengths in clock ticks (1/18.2 s), fractions allowed: the lengths of
// PracticeTiming(wpm), so that the speed shown is the speed sent.
struct KeyingTiming {
  std::int16_t wpm = 10;
  // Characters are never formed slower than 13 words per minute; lower
  // speeds only stretch the gaps between them.
  std::int16_t characterSpeed = 13;
  double dot = 0;
  double dash = 0;
  double elementGap = 0;
  double characterGap = 0;
  double wordGap = 0;
};

// wpm is 5 to 50 in practice; anything from 1 up computes.
void SetMorseSpeed(KeyingTiming& timing, int wpm);
// Characters formed at characterWpm, spaced for overallWpm (MorseTimingFor);
// wpm becomes overallWpm.
void SetKeyingSpeeds(KeyingTiming& timing, int characterWpm, int overallWpm);

// What the keying reads afresh for every tone and rest, so a change made
// between two elements applies to the rest of the character.
struct Keyer {
  Platform& platform;
  KeyingTiming timing;
  std::int16_t pitch = 600;
  bool quitRequested = false;
  // Runs after every tone and rest: the only moment the live keys can act.
  std::function<void()> betweenTones;
};

// One tone or rest, then the between-tones step.
void KeyTone(Keyer& keyer, int frequency, double ticks);

// Sends the pattern of table entry index (0 to 40). showPattern runs before
// every element with the pattern. A quit raised while the character goes
// out lets the element in progress and its rest finish and drops the rest of
// the pattern; the character rest still sounds.
void SendMorseCharacter(Keyer& keyer, int index,
                        const std::function<void(const std::string&)>& showPattern);

// The rest of the word gap, after the character gap of the last character.
void SendWordGap(Keyer& keyer);

}  // namespace velmora
