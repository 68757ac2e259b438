// Measures keyed tones in recorded sound: where each tone rises through and
// falls back through half its amplitude, to a fraction of a sample, and its
// pitch. This is how a recording of code practice is checked against the
// lengths the keying asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;  // the first channel
};

// Reads a 16-bit PCM WAV file; false with the reason for anything else.
bool ParseWav(const std::string& bytes, WavData& wav, std::string& error);
bool ReadWavFile(const std::string& path, WavData& wav, std::string& error);

// One tone: its half-amplitude crossings, in samples from the start of the
// recording, and its pitch in hertz.
struct ToneSpan {
  double start = 0;
  double end = 0;
  double frequency = 0;
  double Length() const { return end - start; }
};

// The tones of a recording in order. Tones must be at least 250 Hz and
// 15 ms long, and at least 10 ms apart: code practice at any speed is.
std::vector<ToneSpan> FindToneSpans(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace velmora
