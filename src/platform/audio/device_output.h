// The sound device: one continuous 48 kHz stream that the synthesiser fills
// on the audio thread from a queue of tones, so tones and rests follow each
// other with no gap, and the sound idles cleanly when the queue runs dry.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/tone_synth.h"

namespace velmora {

struct DeviceOutput;
struct DeviceCloser {
  void operator()(DeviceOutput* device) const;
};
using DeviceHandle = std::unique_ptr<DeviceOutput, DeviceCloser>;

// Opens the system's default output device; empty, with the reason, when
// there is none. Nothing the sound libraries print reaches the terminal.
DeviceHandle DeviceOpen(std::string& why);
// Hands a tone to the audio thread; false when the queue is full.
bool DeviceQueue(DeviceOutput& device, const ToneCommand& command);
// Takes back the tones the audio thread has not begun; gives how many.
int DeviceTakeBack(DeviceOutput& device);
// Has the audio thread end the tone it renders, with its fall, from the
// next buffer the device asks for.
void DeviceCutTone(DeviceOutput& device);
// Samples of queued tones not yet handed to the device.
long long DevicePendingSamples(const DeviceOutput& device);
// Samples of queued tones handed to the device so far: it moves on as long
// as the device plays.
long long DevicePlayedSamples(const DeviceOutput& device);
// How long a sample handed to the device takes to be heard.
double DeviceLatencySeconds(const DeviceOutput& device);
// The most samples the device has asked the audio thread for at once: the
// queue must hold more than that, or the device finds it empty.
long long DeviceLargestRequest(const DeviceOutput& device);
// Marks the device as no longer answering: closing it then does not wait for
// its buffers.
void DeviceAbandon(DeviceOutput& device);

}  // namespace velmora
