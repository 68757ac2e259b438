#include "morse/core/keying.h"

#include "morse/core/keyer_timing.h"
#include "morse/core/morse_table.h"

namespace velmora {

void SetMorseSpeed(KeyingTiming& timing, int wpm) {
  SetKeyingSpeeds(timing, PracticeCharacterWpm(wpm), wpm);
}

void SetKeyingSpeeds(KeyingTiming& timing, int characterWpm, int overallWpm) {
  // The speeds stay far inside 16 bits: the practice run keeps 5 to 50.
  timing.wpm = static_cast<std::int16_t>(overallWpm);
  timing.characterSpeed = static_cast<std::int16_t>(characterWpm);
  const MorseTiming t = MorseTimingFor(characterWpm, overallWpm);
  timing.dot = t.dot * kTicksPerSecond;
  timing.dash = t.dash * kTicksPerSecond;
  timing.elementGap = t.elementGap * kTicksPerSecond;
  timing.characterGap = t.characterGap * kTicksPerSecond;
  timing.wordGap = t.wordGap * kTicksPerSecond;
}

void KeyTone(Keyer& keyer, int frequency, double ticks) {
  keyer.platform.PlayTone(frequency, ticks);
  if (keyer.betweenTones) keyer.betweenTones();
}

void SendMorseCharacter(Keyer& keyer, int index,
                        const std::function<void(const std::string&)>& showPattern) {
  const std::string& pattern = TheMorseTable().pattern[index];
  // Only a quit raised during this character cuts it short: one that came
  // before it (in the word gap ahead of it) lets it go out whole.
  const bool quitBefore = keyer.quitRequested;
  for (char element : pattern) {
    if (showPattern) showPattern(pattern);
    KeyTone(keyer, keyer.pitch, element == '.' ? keyer.timing.dot : keyer.timing.dash);
    KeyTone(keyer, kRestFrequency, keyer.timing.elementGap);
    if (keyer.quitRequested && !quitBefore) break;
  }
  KeyTone(keyer, kRestFrequency, keyer.timing.characterGap - keyer.timing.elementGap);
}

void SendWordGap(Keyer& keyer) {
  KeyTone(keyer, kRestFrequency, keyer.timing.wordGap - keyer.timing.characterGap);
}

}  // namespace velmora
