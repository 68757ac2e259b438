// The configuration record and its file, VELMORA.CFG in the current
// directory: three CR LF lines of quoted texts and decimal numbers.
#pragma once

#include <string>

namespace velmora {

struct App;

struct Config {
  std::string dataDir;    // put directly in front of every document name
  std::string spareText;  // read and written back unchanged
  std::string operatorName = "Super Ham";
  int fgColor = 15;  // also the program's current foreground between redraws
  int bgColor = 1;
  std::string monitorType = "EGA";
  std::string printerPort = "LPT1:";
  std::string callSign = "NOVICE";
  std::string soundSwitch = "1";  // "1" sound on, "0" off
  std::string reservedText = "{reserved}";
};

constexpr const char* kConfigFileName = "VELMORA.CFG";
// The file is a few hundred bytes; no more than this of it is read.
constexpr std::size_t kConfigReadLimit = 64 * 1024;

// The file's bytes for a record.
std::string FormatConfig(const Config& config);
// Reads the twelve values of the file's text in order; values the text does
// not have (it ends early, a color is not a number, a value holds a NUL or
// loses its closing quote) keep what config already holds. False when the
// text is damaged in any of these ways.
bool ParseConfig(const std::string& text, Config& config);

// Fills config and soundOn from VELMORA.CFG, creating the file with the
// defaults when it is missing. Gives the one-line notice the user needs when
// the file could not be read, is damaged or could not be created; empty
// when all went well.
std::string LoadConfig(App& app);
// Writes config to VELMORA.CFG; false, with the reason in words, when the
// file could not be written.
bool SaveConfig(App& app, std::string& reason);
// soundOn as the configuration's sound switch says.
void ApplySoundSwitch(App& app);

// What the user is told about the settings file.
constexpr const char* kConfigUnreadable = "VELMORA.CFG could not be read: using defaults";
constexpr const char* kConfigDamaged = "VELMORA.CFG is damaged: defaults stand in for bad values";
constexpr const char* kNotSaved = "Settings not saved: ";
// The keyboard's Insert, Caps Lock, Num Lock and Scroll Lock toggles; only
// Insert can be reached from a terminal.
void SetLockKeys(App& app, int insert, int capsLock, int numLock, int scrollLock);

}  // namespace velmora
