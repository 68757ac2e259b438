// A 16-bit mono WAV file written as the sound goes: the sizes in its header
// are brought up to date after every write, so a file cut short by a killed
// program is still a valid recording of everything written until then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/unique_fd.h"

namespace velmora {

constexpr std::size_t kWavHeaderBytes = 44;

struct WavWriter {
  UniqueFd fd;
  std::uint32_t dataBytes = 0;
  bool full = false;  // the format's 4 GB limit was reached; later samples are dropped
};

// Creates (or empties) the file and writes the header of an empty
// recording. False with the reason when the file cannot be written.
bool WavCreate(WavWriter& wav, const std::string& path, int sampleRate, std::string& error);
// Appends the samples, then the sizes. False when the file cannot be written.
bool WavAppend(WavWriter& wav, const std::int16_t* samples, std::size_t count);
void WavClose(WavWriter& wav);

// The 44 header bytes of a recording of dataBytes bytes.
std::string WavHeader(int sampleRate, std::uint32_t dataBytes);

}  // namespace velmora
