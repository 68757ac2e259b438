// What the Morse measuring programs measure in a recording of keyed code:
// every tone and gap against its nominal length, the speed of "PARIS "
// sent over and over, and the energy that lies away from the carrier.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

#include "morse/core/keyer_timing.h"
#include "support/sound_analysis.h"

namespace velmora {

// The nominal lengths, in samples.
struct Nominal {
  double dot, dash, elementGap, characterGap, wordGap;
};

inline Nominal NominalSamples(const MorseTiming& t, int rate) {
  return {t.dot * rate, t.dash * rate, t.elementGap * rate, t.characterGap * rate,
          t.wordGap * rate};
}

struct Tally {
  const char* name;
  double nominal;
  int rate;
  int count = 0;
  double low = 1e9, high = -1e9, sum = 0;
  void Add(double measured) {
    const double d = measured - nominal;
    ++count, sum += measured, low = std::min(low, d), high = std::max(high, d);
  }
  void Print() const {
    if (count == 0) return std::printf("  %-14s none\n", name), void();
    std::printf(
        "  %-14s %5d  nominal %9.2f samples (%8.3f ms)  mean %9.2f  error %+.2f .. %+.2f samples\n",
        name, count, nominal, nominal * 1000 / rate, sum / count, low, high);
  }
};

// The gap after a tone, taken as the nominal gap nearest to it.
inline int GapKind(double gap, const Nominal& n) {
  const double lengths[] = {n.elementGap, n.characterGap, n.wordGap};
  int best = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs(gap - lengths[k]) < std::fabs(gap - lengths[best])) best = k;
  return best;
}

// Prints the tallies of every tone and gap from spans[first] on and the
// drift from the first tone to the last; gives the number of figures more
// than one sample off.
inline int ReportLengths(const std::vector<ToneSpan>& spans, std::size_t first, const Nominal& n,
                         int rate) {
  if (first >= spans.size()) return std::printf("  no code recorded\n"), 1;
  Tally dots{"dots", n.dot, rate}, dashes{"dashes", n.dash, rate},
      elementGaps{"element gaps", n.elementGap, rate},
      characterGaps{"character gaps", n.characterGap, rate}, wordGaps{"word gaps", n.wordGap, rate};
  Tally* gaps[] = {&elementGaps, &characterGaps, &wordGaps};
  double nominalSum = 0;
  for (std::size_t i = first; i < spans.size(); ++i) {
    const double length = spans[i].Length();
    Tally& tone = std::fabs(length - n.dot) < std::fabs(length - n.dash) ? dots : dashes;
    tone.Add(length);
    nominalSum += tone.nominal;
    if (i + 1 == spans.size()) break;
    const double gap = spans[i + 1].start - spans[i].end;
    Tally& kind = *gaps[GapKind(gap, n)];
    kind.Add(gap);
    nominalSum += kind.nominal;
  }
  const double measured = spans.back().end - spans[first].start;
  std::printf("  %zu tones over %.1f s\n", spans.size() - first, measured / rate);
  int failures = 0;
  for (const Tally* t : {&dots, &dashes, &elementGaps, &characterGaps, &wordGaps}) {
    t->Print();
    if (t->count && (t->low < -1 || t->high > 1)) ++failures;
  }
  std::printf(
      "  drift: first tone to last, measured %.2f samples against nominal %.2f: %+.2f samples\n",
      measured, nominalSum, measured - nominalSum);
  if (std::fabs(measured - nominalSum) > 1) ++failures;
  return failures;
}

// The speed of "PARIS " sent over and over, from the starts of its words:
// spans[first], which must begin a word, and every tone after a word gap.
struct ParisSpeed {
  int words = 0;            // whole words measured
  double wpm = 0;           // from the first word start to the last
  double worstWordWpm = 0;  // the word furthest from the speed asked for
  int tonesPerWordOff = 0;  // words without the 14 tones of PARIS
};

inline ParisSpeed MeasureParis(const std::vector<ToneSpan>& spans, std::size_t first,
                               const Nominal& n, int rate, double asked) {
  std::vector<std::size_t> starts = {first};
  for (std::size_t i = first; i + 1 < spans.size(); ++i)
    if (GapKind(spans[i + 1].start - spans[i].end, n) == 2) starts.push_back(i + 1);
  ParisSpeed s;
  if (starts.size() < 2) return s;
  s.words = static_cast<int>(starts.size()) - 1;
  const double span = spans[starts.back()].start - spans[starts.front()].start;
  s.wpm = 60.0 * rate * s.words / span;
  s.worstWordWpm = asked;
  for (std::size_t w = 0; w + 1 < starts.size(); ++w) {
    const double wpm = 60.0 * rate / (spans[starts[w + 1]].start - spans[starts[w]].start);
    if (std::fabs(wpm - asked) > std::fabs(s.worstWordWpm - asked)) s.worstWordWpm = wpm;
    if (starts[w + 1] - starts[w] != 14) ++s.tonesPerWordOff;
  }
  return s;
}

// An in-place radix-2 transform; the size is a power of two.
inline void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step =
        std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
      }
    }
  }
}

// The share of the sound's energy that lies more than offset hertz from the
// carrier, in dB, from an average of Hann-windowed spectra of 8192 samples
// overlapping by half (the window's own leakage that far out is below
// -90 dB). Also gives the strongest 10 Hz band beyond the offset against the
// strongest band overall.
struct OffCarrier {
  double shareDb = 0;
  double worstBandDb = 0;
  double worstBandHz = 0;
};

inline OffCarrier MeasureOffCarrier(const std::vector<std::int16_t>& x, int rate, double carrier,
                                    double offset) {
  const std::size_t size = 8192;
  std::vector<double> power(size / 2 + 1, 0.0), window(size);
  for (std::size_t i = 0; i < size; ++i)
    window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / size);
  std::vector<std::complex<double>> a(size);
  for (std::size_t from = 0; from + size <= x.size(); from += size / 2) {
    for (std::size_t i = 0; i < size; ++i) a[i] = window[i] * x[from + i];
    Fft(a);
    for (std::size_t k = 0; k <= size / 2; ++k) power[k] += std::norm(a[k]);
  }
  const double binHz = static_cast<double>(rate) / size;
  double total = 0, away = 0;
  for (std::size_t k = 0; k <= size / 2; ++k) {
    total += power[k];
    if (std::fabs(k * binHz - carrier) > offset) away += power[k];
  }
  OffCarrier o;
  o.shareDb = 10 * std::log10(std::max(away, 1e-300) / total);
  // 10 Hz bands.
  const std::size_t band = std::max<std::size_t>(1, static_cast<std::size_t>(10 / binHz));
  double strongest = 0, worstAway = 0;
  for (std::size_t k = 0; k + band <= power.size(); k += band) {
    double sum = 0;
    for (std::size_t j = k; j < k + band; ++j) sum += power[j];
    strongest = std::max(strongest, sum);
    const double centre = (k + band / 2.0) * binHz;
    if (std::fabs(centre - carrier) > offset + 5 && sum > worstAway)
      worstAway = sum, o.worstBandHz = centre;
  }
  o.worstBandDb = 10 * std::log10(std::max(worstAway, 1e-300) / strongest);
  return o;
}

}  // namespace velmora
