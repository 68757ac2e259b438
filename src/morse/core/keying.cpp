#include "morse/core/keying.h"

#include "morse/core/morse_table.h"

namespace velmora {

void SetMorseSpeed(KeyingTiming& timing, int wpm) {
  // The speeds stay far inside 16 bits: the practice run keeps 5 to 50.
  timing.wpm = static_cast<std::int16_t>(wpm);
  timing.characterSpeed = static_cast<std::int16_t>(wpm <= 13 ? 13 : wpm);
  // The constants are single precision; the sums and products in between
  // are carried in double and rounded only where a value is stored.
  timing.dot = static_cast<float>(static_cast<double>(21.84f) / timing.characterSpeed);
  timing.dash = static_cast<float>(3.0 * static_cast<double>(timing.dot));
  if (wpm >= 13) {
    timing.gapUnit = timing.dot;
  } else {
    const double stretch = static_cast<double>(timing.characterSpeed) / wpm;
    timing.gapUnit =
        static_cast<float>((stretch * 13.0 + -11.0) * static_cast<double>(timing.dot) / 2.0);
  }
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
    KeyTone(keyer, kRestFrequency, keyer.timing.dot);
    if (keyer.quitRequested && !quitBefore) break;
  }
  KeyTone(keyer, kRestFrequency, 2.0 * static_cast<double>(keyer.timing.gapUnit));
}

void SendWordGap(Keyer& keyer) {
  KeyTone(keyer, kRestFrequency, 6.0 * static_cast<double>(keyer.timing.gapUnit));
}

}  // namespace velmora
