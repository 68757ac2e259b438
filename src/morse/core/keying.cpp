#include "morse/core/keying.h"

#include <algorithm>
#include <cstddef>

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

namespace {

// The platform can take back only what is still queued ahead of the sound,
// far fewer elements than this.
constexpr std::size_t kRememberedElements = 256;

void Queue(Keyer& keyer, KeyedElement element) {
  const KeyingTiming& t = keyer.timing;
  switch (element) {
    case KeyedElement::kDot:
      keyer.platform.QueueTone(keyer.pitch, t.dot);
      break;
    case KeyedElement::kDash:
      keyer.platform.QueueTone(keyer.pitch, t.dash);
      break;
    case KeyedElement::kElementRest:
      keyer.platform.QueueTone(kRestFrequency, t.elementGap);
      break;
    case KeyedElement::kCharacterRest:
      keyer.platform.QueueTone(kRestFrequency, t.characterGap - t.elementGap);
      break;
    case KeyedElement::kWordGap:
      keyer.platform.QueueTone(kRestFrequency, t.wordGap - t.characterGap);
      break;
  }
  keyer.queued.push_back(element);
  if (keyer.queued.size() > kRememberedElements) keyer.queued.pop_front();
  ++keyer.keyedCount;
}

}  // namespace

void KeyElement(Keyer& keyer, KeyedElement element) {
  if (keyer.quitRequested) return;
  Queue(keyer, element);
  for (;;) {
    const bool room = keyer.platform.AwaitTones();
    if (keyer.betweenTones) keyer.betweenTones();
    if (room || keyer.quitRequested) return;
  }
}

void HoldUnheard(Keyer& keyer) {
  const int taken = keyer.platform.TakeBackTones();
  keyer.keyedCount -= taken;
  const auto known =
      static_cast<std::ptrdiff_t>(std::min(static_cast<std::size_t>(taken), keyer.queued.size()));
  keyer.held.insert(keyer.held.end(), keyer.queued.end() - known, keyer.queued.end());
  keyer.queued.erase(keyer.queued.end() - known, keyer.queued.end());
}

void ReleaseHeld(Keyer& keyer) {
  std::vector<KeyedElement> held;
  held.swap(keyer.held);
  for (KeyedElement element : held) Queue(keyer, element);
}

void SilenceKeyer(Keyer& keyer) {
  HoldUnheard(keyer);
  keyer.held.clear();
  keyer.platform.SilenceTones();
}

bool SendMorseCharacter(Keyer& keyer, int index,
                        const std::function<void(const std::string&)>& showPattern) {
  const std::string& pattern = TheMorseTable().pattern[index];
  const long long before = keyer.keyedCount;
  for (char element : pattern) {
    if (keyer.quitRequested) break;
    if (showPattern) showPattern(pattern);
    KeyElement(keyer, element == '.' ? KeyedElement::kDot : KeyedElement::kDash);
    KeyElement(keyer, KeyedElement::kElementRest);
  }
  KeyElement(keyer, KeyedElement::kCharacterRest);
  return keyer.keyedCount > before;
}

void SendWordGap(Keyer& keyer) {
  KeyElement(keyer, KeyedElement::kWordGap);
}

}  // namespace velmora
