#include "platform/audio/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace velmora {

namespace {

void PutLe(std::string& s, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteAllAt(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n, size -= static_cast<std::size_t>(n), offset += n;
  }
  return true;
}

// The two sizes the header holds: the RIFF chunk's and the data chunk's.
bool UpdateSizes(WavWriter& wav) {
  std::string riff, data;
  PutLe(riff, 36 + wav.dataBytes, 4);
  PutLe(data, wav.dataBytes, 4);
  return WriteAllAt(wav.fd.Get(), riff.data(), 4, 4) &&
         WriteAllAt(wav.fd.Get(), data.data(), 4, 40);
}

}  // namespace

std::string WavHeader(int sampleRate, std::uint32_t dataBytes) {
  const int channels = 1, bitsPerSample = 16;
  const int blockAlign = channels * bitsPerSample / 8;
  std::string h = "RIFF";
  PutLe(h, 36 + dataBytes, 4);
  h += "WAVEfmt ";
  PutLe(h, 16, 4);  // size of the format chunk
  PutLe(h, 1, 2);   // plain PCM
  PutLe(h, channels, 2);
  PutLe(h, static_cast<std::uint32_t>(sampleRate), 4);
  PutLe(h, static_cast<std::uint32_t>(sampleRate * blockAlign), 4);
  PutLe(h, blockAlign, 2);
  PutLe(h, bitsPerSample, 2);
  h += "data";
  PutLe(h, dataBytes, 4);
  return h;
}

bool WavCreate(WavWriter& wav, const std::string& path, int sampleRate, std::string& error) {
  wav = WavWriter{};
  wav.fd.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!wav.fd.Valid()) {
    error = std::strerror(errno);
    return false;
  }
  const std::string header = WavHeader(sampleRate, 0);
  if (!WriteAllAt(wav.fd.Get(), header.data(), header.size(), 0)) {
    error = std::strerror(errno);
    WavClose(wav);
    return false;
  }
  return true;
}

bool WavAppend(WavWriter& wav, const std::int16_t* samples, std::size_t count) {
  if (!wav.fd.Valid()) return false;
  if (wav.full || count == 0) return true;
  // The sizes are 32-bit: past about 12 hours at 48 kHz nothing more fits.
  const std::uint64_t room = std::numeric_limits<std::uint32_t>::max() - 36 - wav.dataBytes;
  if (count * 2 > room) {
    count = static_cast<std::size_t>(room / 2);
    wav.full = true;
  }
  std::string bytes;
  bytes.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) PutLe(bytes, static_cast<std::uint16_t>(samples[i]), 2);
  // Samples first, sizes after: a kill in between leaves a header that
  // counts only what was there before, which is still a valid file.
  if (!WriteAllAt(wav.fd.Get(), bytes.data(), bytes.size(), kWavHeaderBytes + wav.dataBytes)) {
    // Part of them may have gone in before the disk was full or the size
    // limit reached: the file ends where its header says.
    const int ignored = ::ftruncate(wav.fd.Get(), kWavHeaderBytes + wav.dataBytes);
    (void)ignored;
    return false;
  }
  wav.dataBytes += static_cast<std::uint32_t>(bytes.size());
  return UpdateSizes(wav);
}

void WavClose(WavWriter& wav) {
  wav.fd.Reset();
}

}  // namespace velmora
