#include "support/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velmora {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Runs of 2 ms blocks whose peak passes half the recording's peak: each
// tone, to within a block. A block covers half a period of any pitch from
// 250 Hz up, so a tone's blocks never dip.
struct CoarseRun {
  long long first, last;  // samples
};

std::vector<CoarseRun> CoarseRuns(const std::vector<std::int16_t>& x, int rate) {
  const long long block = rate / 500;
  int peak = 0;
  for (std::int16_t v : x) peak = std::max(peak, std::abs(static_cast<int>(v)));
  std::vector<CoarseRun> runs;
  if (peak == 0) return runs;
  const long long gapBlocks = 5;  // 10 ms
  long long quiet = gapBlocks;
  for (long long b = 0; b * block < static_cast<long long>(x.size()); ++b) {
    int blockPeak = 0;
    const long long end = std::min<long long>((b + 1) * block, static_cast<long long>(x.size()));
    for (long long i = b * block; i < end; ++i)
      blockPeak = std::max(blockPeak, std::abs(static_cast<int>(x[i])));
    if (2 * blockPeak < peak) {
      ++quiet;
      continue;
    }
    if (quiet >= gapBlocks || runs.empty()) {
      runs.push_back({b * block, end - 1});
    } else {
      runs.back().last = end - 1;
    }
    quiet = 0;
  }
  return runs;
}

// The pitch from the upward zero crossings in the middle of a tone.
double Pitch(const std::vector<std::int16_t>& x, long long from, long long to, int rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (long long i = std::max(1LL, from); i <= to; ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      const double t = static_cast<double>(i - 1) +
                       static_cast<double>(-x[i - 1]) / static_cast<double>(x[i] - x[i - 1]);
      if (crossings == 0) first = t;
      last = t;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * rate / (last - first);
}

// The amplitude of the tone around sample n: the sound shifted down by its
// pitch and passed through a symmetric low-pass of unit gain. Symmetry
// keeps the half-amplitude point of a symmetric rise or fall where it is.
struct Demodulator {
  std::vector<double> kernel;           // odd length, centered
  long long origin = 0;                 // the sample z[0] belongs to
  std::vector<std::complex<double>> z;  // the sound shifted down by its pitch
  long long first = 0, last = 0;        // where Amplitude may be asked
  Demodulator(const std::vector<std::int16_t>& x, double frequency, int rate, long long from,
              long long to) {
    // A Blackman window four periods long: it keeps the envelope and
    // removes the image at twice the pitch.
    const int half = static_cast<int>(std::ceil(2.0 * rate / frequency));
    const int n = 2 * half + 1;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * i / (n - 1);
      kernel.push_back(0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a));
      sum += kernel.back();
    }
    for (double& k : kernel) k /= sum;
    first = std::max(0LL, from);
    last = std::min(to, static_cast<long long>(x.size()) - 1);
    origin = first - half;
    const double omega = 2 * kPi * frequency / rate;
    for (long long m = origin; m <= last + half; ++m) {
      const bool inside = m >= 0 && m < static_cast<long long>(x.size());
      const double phase = omega * static_cast<double>(m);
      z.push_back(inside ? static_cast<double>(x[m]) *
                               std::complex<double>(std::cos(phase), -std::sin(phase))
                         : 0.0);
    }
  }
  double Amplitude(long long n) const {
    std::complex<double> acc = 0;
    const std::complex<double>* at = &z[n - first];  // z index of n minus half
    for (std::size_t k = 0; k < kernel.size(); ++k) acc += kernel[k] * at[k];
    return 2 * std::abs(acc);
  }
};

// Where the amplitude passes level between samples from and to, which lie
// on either side of it: the first such place, rising, or the last, falling.
double Crossing(const Demodulator& d, long long from, long long to, double level, bool rising) {
  from = std::max(from, d.first);
  to = std::min(to, d.last);
  if (rising) {
    double before = d.Amplitude(from);
    for (long long n = from + 1; n <= to; ++n) {
      const double a = d.Amplitude(n);
      if (before < level && a >= level)
        return static_cast<double>(n - 1) + (level - before) / (a - before);
      before = a;
    }
  } else {
    double after = d.Amplitude(to);
    for (long long n = to - 1; n >= from; --n) {
      const double a = d.Amplitude(n);
      if (after < level && a >= level) return static_cast<double>(n) + (a - level) / (a - after);
      after = a;
    }
  }
  return -1;
}

}  // namespace

bool ParseWav(const std::string& b, WavData& wav, std::string& error) {
  wav = WavData{};
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t available = std::min(size, b.size() - body);
    if (id == "fmt " && available >= 16) {
      if (Le(b, body, 2) != 1) {
        error = "not plain PCM";
        return false;
      }
      wav.channels = static_cast<int>(Le(b, body + 2, 2));
      wav.sampleRate = static_cast<int>(Le(b, body + 4, 4));
      wav.bitsPerSample = static_cast<int>(Le(b, body + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || wav.bitsPerSample != 16 || wav.channels < 1) {
        error = "not 16-bit PCM";
        return false;
      }
      if (size > b.size() - body) {
        error = "the data chunk is longer than the file";
        return false;
      }
      const std::size_t frame = 2 * static_cast<std::size_t>(wav.channels);
      for (std::size_t i = 0; i + frame <= size; i += frame)
        wav.samples.push_back(static_cast<std::int16_t>(Le(b, body + i, 2)));
      return true;
    }
    at = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

bool ReadWavFile(const std::string& path, WavData& wav, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseWav(bytes, wav, error);
}

std::vector<ToneSpan> FindToneSpans(const std::vector<std::int16_t>& x, int rate) {
  std::vector<ToneSpan> spans;
  const long long margin = rate / 100;  // 10 ms: past the rise and the coarse error
  for (const CoarseRun& run : CoarseRuns(x, rate)) {
    ToneSpan span;
    const long long middleFrom = run.first + margin, middleTo = run.last - margin;
    span.frequency = middleTo > middleFrom ? Pitch(x, middleFrom, middleTo, rate)
                                           : Pitch(x, run.first, run.last, rate);
    if (span.frequency < 250) continue;
    const Demodulator d(x, span.frequency, rate, run.first - margin, run.last + margin);
    const double level = d.Amplitude((run.first + run.last) / 2) / 2;
    span.start = Crossing(d, run.first - margin, run.first + margin, level, true);
    span.end = Crossing(d, run.last - margin, run.last + margin, level, false);
    if (span.start >= 0 && span.end > span.start) spans.push_back(span);
  }
  return spans;
}

}  // namespace velmora
