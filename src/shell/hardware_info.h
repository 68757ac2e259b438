// The " Hardware & Setup " window that the set-up dialog opens under its
// questions, and the machine queries behind it. Each query asks the
// platform afresh; nothing is kept between calls.
#pragma once

#include <string>

#include "app/app.h"

namespace velmora {

// Processor class: 1 8086/8088, 2 80186/80188, 3 80286, 4 80386 or later.
void GetCpuType(Platform& platform, int& cpuClass);
// Coprocessor kind: 0 none, 1 8087, 2 80287, 3 80387 or later.
void GetFpuType(Platform& platform, int& fpuKind);
// The free bytes of the drive whose letter starts drive (either case), or -1
// when there is no such drive or the query failed. Kept in 64 bits: today's
// disks overflow a 32-bit figure.
void GetFreeSpace(Platform& platform, const std::string& drive, long long& bytes);
// The memory size in kilobytes and the numbers of parallel ports, serial
// ports and game ports.
void GetMemoryAndPorts(Platform& platform, long long& kilobytes, int& parallel, int& serial,
                       int& gamePort);
// The operating system's version; a major number of 0 comes back as 1.0.
void GetDosVersion(Platform& platform, int& major, int& minor);
// Puts the current drive's letter into the first character of text.
void GetCurrentDrive(Platform& platform, std::string& text);
// The current directory without the drive and the leading "\", "\" between
// its parts, at most 63 characters: a longer one is shown as "..." and its
// last 60 characters. length is the number of characters.
void GetCurrentDir(Platform& platform, std::string& text, int& length);

constexpr int kMaxDirLength = 63;

// Draws the window with the machine facts and the operator of config. Leaves
// the current colors black on light grey.
void ShowHardwareInfo(App& app, const Config& config);

}  // namespace velmora
