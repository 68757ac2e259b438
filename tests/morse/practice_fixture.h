// A code practice run on the headless platform: the App as the menu
// dispatch hands it over, and what the run sounded, read back as text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "morse/core/keying.h"
#include "morse/core/morse_table.h"
#include "morse/morse.h"
#include "platform/headless/headless_platform.h"
#include "support/test_app.h"

namespace velmora {
inline void PrintTo(const RecordedTone& tone, std::ostream* os) {
  *os << "{" << tone.frequency << " Hz, " << tone.ticks << " ticks}";
}
}  // namespace velmora

namespace velmora::testing {

// Random code ends only with F8: a run that misses it stops here instead of
// sending for ever.
struct BoundedPlatform : HeadlessPlatform {
  std::size_t toneLimit = 50000;
  void QueueTone(int frequency, double ticks) override {
    HeadlessPlatform::QueueTone(frequency, ticks);
    if (Tones().size() > toneLimit) throw std::runtime_error("the practice run did not end");
  }
};

class PracticeTest : public testing::BasicAppTest<BoundedPlatform> {
 protected:
  // Runs the activity; true when it ended by itself rather than by the
  // script running out while it waited.
  template <typename F>
  bool Ends(F&& activity) {
    return !RunUntilScriptEnds([&] { activity(app); });
  }
};

// What a sound device keeps queued ahead of what is heard, about 50 ms, for
// HeadlessPlatform::SetToneLead.
constexpr double kDeviceLead = 0.91;

inline KeyingTiming TimingAt(int wpm) {
  KeyingTiming t;
  SetMorseSpeed(t, wpm);
  return t;
}

// The tones and rests of one character; elements limits how many of its
// elements go out.
inline std::vector<RecordedTone> CharacterTones(char ch, const KeyingTiming& t, int pitch,
                                                std::size_t elements = 99) {
  const std::string& pattern = TheMorseTable().pattern[MorseIndex(static_cast<unsigned char>(ch))];
  std::vector<RecordedTone> tones;
  for (std::size_t i = 0; i < pattern.size() && i < elements; ++i) {
    tones.push_back({pitch, pattern[i] == '.' ? t.dot : t.dash});
    tones.push_back({kRestFrequency, t.elementGap});
  }
  tones.push_back({kRestFrequency, t.characterGap - t.elementGap});
  return tones;
}

inline std::vector<RecordedTone> WordGapTones(const KeyingTiming& t) {
  return {{kRestFrequency, t.wordGap - t.characterGap}};
}

// The tones up to the end of the last character rest or word gap: what
// whole characters sounded before a quit cut the sound short.
inline std::vector<RecordedTone> WholeCharacters(const std::vector<RecordedTone>& tones,
                                                 const KeyingTiming& t) {
  std::size_t end = tones.size();
  auto closes = [&](const RecordedTone& tone) {
    return tone.frequency == kRestFrequency &&
           (std::fabs(tone.ticks - (t.characterGap - t.elementGap)) < 1e-6 ||
            std::fabs(tone.ticks - (t.wordGap - t.characterGap)) < 1e-6);
  };
  while (end > 0 && !closes(tones[end - 1])) --end;
  return std::vector<RecordedTone>(tones.begin(), tones.begin() + static_cast<std::ptrdiff_t>(end));
}

inline void Append(std::vector<RecordedTone>& to, const std::vector<RecordedTone>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// One character read back from sent code, or a blank for a word gap, and
// the tick at which its last rest ends.
struct HeardCharacter {
  char ch;
  double end;
};

// Reads sent code back at one speed: the characters, and a blank for each
// word gap. Anything that fits no length of the timing comes out as '#'.
inline std::vector<HeardCharacter> DecodeTimed(const std::vector<RecordedTone>& tones,
                                               const KeyingTiming& t) {
  auto is = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
  std::vector<HeardCharacter> heard;
  std::string pattern;
  double now = 0;
  for (const RecordedTone& tone : tones) {
    now += tone.ticks;
    if (tone.frequency != kRestFrequency) {
      pattern += is(tone.ticks, t.dot) ? "." : is(tone.ticks, t.dash) ? "-" : "#";
    } else if (is(tone.ticks, t.characterGap - t.elementGap)) {
      int index = -1;
      for (int i = 0; i < kMorseEntries; ++i)
        if (TheMorseTable().pattern[i] == pattern) index = i;
      heard.push_back({index < 0 ? '#' : TheMorseTable().symbol[index][0], now});
      pattern.clear();
    } else if (is(tone.ticks, t.wordGap - t.characterGap)) {
      heard.push_back({' ', now});
    } else if (!is(tone.ticks, t.elementGap)) {
      heard.push_back({'#', now});
    }
  }
  return heard;
}

inline std::string Decode(const std::vector<RecordedTone>& tones, const KeyingTiming& t) {
  std::string text;
  for (const HeardCharacter& h : DecodeTimed(tones, t)) text += h.ch;
  return text;
}

}  // namespace velmora::testing
