// Tone keying: how a speed becomes the lengths of dots, dashes and the
// silences between them, and how one character goes out as tones and rests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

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

// The tones and rests of the keying. Each takes its length (and a tone its
// pitch) from the keyer when it is queued.
enum class KeyedElement { kDot, kDash, kElementRest, kCharacterRest, kWordGap };

// What the keying reads afresh for every tone and rest, so a change made
// between two elements applies to the rest of the character.
struct Keyer {
  explicit Keyer(Platform& p) : platform(p) {}

  Platform& platform;
  KeyingTiming timing;
  std::int16_t pitch = 600;
  bool quitRequested = false;
  // Runs whenever a key arrives while a tone or rest waits to be followed,
  // and once after every tone and rest: where the live keys act.
  std::function<void()> betweenTones;
  // The elements queued last, oldest first: the platform may still take
  // back the newest of them.
  std::deque<KeyedElement> queued;
  // Elements taken back and not queued again yet.
  std::vector<KeyedElement> held;
  // Elements queued and not taken back: each of them began to sound.
  long long keyedCount = 0;
};

// Queues one element at the keyer's pitch and timing and waits until the
// next may follow, running betweenTones on the way. Nothing is queued once
// a quit is requested, and a quit ends the wait.
void KeyElement(Keyer& keyer, KeyedElement element);
// Takes back the queued elements that have not begun to sound and holds
// them; ReleaseHeld queues them again at the pitch and timing of that
// moment. Together they make a change reach the tones not yet heard.
void HoldUnheard(Keyer& keyer);
void ReleaseHeld(Keyer& keyer);
// Ends the sound: the element sounding stops with its short fall, and
// nothing queued or held is heard.
void SilenceKeyer(Keyer& keyer);

// Sends the pattern of table entry index (0 to 40). showPattern runs before
// every element with the pattern. A quit stops it where it is: nothing more
// of it sounds. True when its sound began, so the character counts as sent.
bool SendMorseCharacter(Keyer& keyer, int index,
                        const std::function<void(const std::string&)>& showPattern);

// The rest of the word gap, after the character gap of the last character.
void SendWordGap(Keyer& keyer);

}  // namespace velmora
