#include "shell/hardware_info.h"

#include "ui/window.h"

namespace velmora {

namespace {

const char* ProcessorLabel(int cpuClass) {
  switch (cpuClass) {
    case 1:
      return "8088";
    case 2:
      return "80186";  // the window has no label of its own for this class
    case 3:
      return "80286";
    default:
      return "80386";  // class 4 is "80386 or later"
  }
}

const char* CoprocessorLabel(int fpuKind) {
  switch (fpuKind) {
    case 1:
      return "8087";
    case 2:
      return "80287";
    case 3:
      return "80387";
    default:
      return "None";
  }
}

// The drive number of a drive text: the letter's code with its low five
// bits kept, so A and a are 1.
int DriveNumber(const std::string& drive) {
  return drive.empty() ? 0 : static_cast<unsigned char>(drive[0]) & 31;
}

}  // namespace

void GetCpuType(Platform& platform, int& cpuClass) {
  cpuClass = platform.QueryMachine().cpuClass;
}

void GetFpuType(Platform& platform, int& fpuKind) {
  fpuKind = platform.QueryMachine().fpuKind;
}

void GetFreeSpace(Platform& platform, const std::string& drive, long long& bytes) {
  const MachineFacts facts = platform.QueryMachine();
  // The machine has one drive: the file system of the current directory.
  const int number = DriveNumber(drive);
  bytes = number != 0 && number == DriveNumber(std::string(1, facts.drive)) ? facts.freeBytes : -1;
}

void GetMemoryAndPorts(Platform& platform, long long& kilobytes, int& parallel, int& serial,
                       int& gamePort) {
  const MachineFacts facts = platform.QueryMachine();
  kilobytes = facts.memoryKb;
  parallel = facts.parallelPorts;
  serial = facts.serialPorts;
  gamePort = facts.gamePort;
}

void GetDosVersion(Platform& platform, int& major, int& minor) {
  const MachineFacts facts = platform.QueryMachine();
  major = facts.osMajor;
  minor = facts.osMinor;
  if (major == 0) {
    major = 1;
    minor = 0;
  }
}

void GetCurrentDrive(Platform& platform, std::string& text) {
  if (text.empty()) text = "x:";
  text[0] = platform.QueryMachine().drive;
}

void GetCurrentDir(Platform& platform, std::string& text, int& length) {
  text = platform.QueryMachine().currentDir;
  if (static_cast<int>(text.size()) > kMaxDirLength) {
    // The end of a long path says most about where the program runs, and a
    // line of this length still ends inside the screen row.
    text = "..." + text.substr(text.size() - (kMaxDirLength - 3));
  }
  length = static_cast<int>(text.size());
}

void ShowHardwareInfo(App& app, const Config& config) {
  Platform& p = app.platform;
  p.MouseReset();  // hides the pointer; the count is not needed here
  SetColors(app, 0, 7);
  BWINDOW(p, 12, 2, 23, 40, kDoubleFrame, color::kBlack, color::kLightGrey, kGrow, kNoShadow,
          color::kYellow, " Hardware & Setup ");
  const Attr attr = MakeAttr(0, 7);
  auto line = [&](int row, const std::string& text) { PrintAttr(p, text, row, 5, attr); };

  std::string drive = "x:";
  GetCurrentDrive(p, drive);
  std::string dir;
  int dirLength = 0;
  GetCurrentDir(p, dir, dirLength);
  line(14, "Drive = " + drive + "\\" + dir.substr(0, dirLength));

  long long freeBytes = -1;
  GetFreeSpace(p, drive, freeBytes);
  line(15, "Space = " + std::to_string(freeBytes));

  long long kilobytes = 0;
  int parallel = 0, serial = 0, gamePort = 0;
  GetMemoryAndPorts(p, kilobytes, parallel, serial, gamePort);
  line(16, "Memory          = " + std::to_string(kilobytes) + " kb");
  line(17, "Parallel Ports  = " + std::to_string(parallel));
  line(18, "Serial Ports    = " + std::to_string(serial));

  int cpuClass = 0, fpuKind = 0;
  GetCpuType(p, cpuClass);
  line(19, std::string("Processor       = ") + ProcessorLabel(cpuClass));
  GetFpuType(p, fpuKind);
  line(20, std::string("Co-Processor    = ") + CoprocessorLabel(fpuKind));

  // The version line takes the free row under the operator.
  int major = 0, minor = 0;
  GetDosVersion(p, major, minor);
  line(22, "DOS v = " + std::to_string(major) + "." + std::to_string(minor));

  line(21, config.operatorName + " - " + config.callSign);
}

}  // namespace velmora
