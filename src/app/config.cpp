#include "app/config.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "app/app.h"
#include "base/strings.h"
#include "platform/files.h"
#include "ui/console.h"

namespace velmora {

namespace {

constexpr std::size_t kValueCount = 12;
// Where each of the file's lines ends in the stream of values: the first
// holds five, the second three, the third four.
constexpr std::size_t kLineEnds[] = {5, 8, kValueCount};

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// The twelve values of the file; an empty slot is a value the file could
// not supply.
struct Values {
  std::optional<std::string> slot[kValueCount];
  bool damaged = false;
};

// One value read from i on; i ends past the comma that ends it. A value
// that begins with a double quote runs to the next double quote; an
// unbalanced quote stops at the end of its line, so one damaged value
// cannot swallow the lines after it. Other values start at their first
// non-blank character and run to the next comma or line end.
std::string ReadValue(const std::string& text, std::size_t& i, bool& unbalanced) {
  const std::size_t n = text.size();
  std::string value;
  unbalanced = false;
  if (text[i] == '"') {
    std::size_t close = i + 1;
    while (close < n && text[close] != '"' && !IsLineEnd(text[close])) ++close;
    unbalanced = close >= n || text[close] != '"';
    value = text.substr(i + 1, close - i - 1);
    i = unbalanced ? close : close + 1;
    while (i < n && text[i] != ',' && !IsLineEnd(text[i])) ++i;
  } else {
    std::size_t end = i;
    while (end < n && text[end] != ',' && !IsLineEnd(text[end])) ++end;
    value = text.substr(i, end - i);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    i = end;
  }
  if (i < n && text[i] == ',') ++i;
  return value;
}

// The place of the first value of the line after the one holding value
// number next - 1.
std::size_t NextLineStart(std::size_t next) {
  for (std::size_t lineEnd : kLineEnds)
    if (lineEnd >= next) return lineEnd;
  return next;
}

// Reads the text as a stream of values separated by commas or line ends.
// Reading stops after the twelfth value, so whatever follows costs nothing.
Values SplitValues(const std::string& text) {
  Values out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  std::size_t next = 0;
  while (next < kValueCount) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n) break;
    if (IsLineEnd(text[i])) {
      // Empty lines, and a line end right after a comma, hold no value.
      ++i;
      continue;
    }
    bool unbalanced = false;
    std::string value = ReadValue(text, i, unbalanced);
    // A NUL would cut the value short wherever it is used as a name.
    if (value.find('\0') == std::string::npos) {
      out.slot[next] = std::move(value);
    } else {
      out.damaged = true;
    }
    ++next;
    if (unbalanced) {
      // The rest of the values the file keeps on that line are lost with
      // it; the next line's values still land in their own fields.
      out.damaged = true;
      next = NextLineStart(next);
    }
  }
  if (next < kValueCount) out.damaged = true;
  return out;
}

bool ParseInt(const std::optional<std::string>& text, int& out) {
  if (!text || text->empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text->c_str(), &end, 10);
  if (end != text->c_str() + text->size() || v < -32768 || v > 32767) return false;
  out = static_cast<int>(v);
  return true;
}

Config Defaults(const App& app) {
  Config config;
  config.dataDir = app.defaultDataDir;
  return config;
}
}  // namespace

std::string FormatConfig(const Config& c) {
  const std::string crlf = "\r\n";
  return Quoted(c.dataDir) + "," + Quoted(c.spareText) + "," + Quoted(c.operatorName) + "," +
         std::to_string(c.fgColor) + "," + std::to_string(c.bgColor) + crlf +
         Quoted(c.monitorType) + "," + Quoted(c.printerPort) + "," + Quoted(c.callSign) + crlf +
         Quoted(c.soundSwitch) + "," + Quoted(c.reservedText) + "," + Quoted(c.reservedText) + "," +
         Quoted(c.reservedText) + crlf;
}

bool ParseConfig(const std::string& text, Config& c) {
  Values v = SplitValues(text);
  auto take = [&](std::size_t i, std::string& field) {
    if (v.slot[i]) field = *v.slot[i];
  };
  take(0, c.dataDir);
  take(1, c.spareText);
  take(2, c.operatorName);
  bool numbers = ParseInt(v.slot[3], c.fgColor);
  numbers = ParseInt(v.slot[4], c.bgColor) && numbers;
  take(5, c.monitorType);
  take(6, c.printerPort);
  take(7, c.callSign);
  take(8, c.soundSwitch);
  // The reserved text is read three times into the same field: the last counts.
  for (std::size_t i = 9; i < kValueCount; ++i) take(i, c.reservedText);
  return !v.damaged && numbers;
}

void SetLockKeys(App& app, int insert, int, int, int) {
  app.platform.SetInsertState(insert != 0);
}

std::string LoadConfig(App& app) {
  std::string notice;
  if (FileExists(kConfigFileName)) {
    Config config = Defaults(app);  // values the file lacks keep their defaults
    const auto text = ReadFileStart(kConfigFileName, kConfigReadLimit);
    if (!text) {
      notice = kConfigUnreadable;
    } else if (!ParseConfig(*text, config)) {
      notice = kConfigDamaged;
    }
    app.config = config;
    SetLockKeys(app, 0, 0, 0, 0);
  } else if (PathExists(kConfigFileName)) {
    // Something that cannot be read stands under the name (a file without
    // read permission, a directory, a link to nothing): run with the
    // defaults and leave it alone, never replacing the user's settings.
    app.config = Defaults(app);
    notice = kConfigUnreadable;
  } else {
    ClearScreen(app.console);
    CenterText(app.console, 12, "Creating initial CFG file now.");
    app.platform.Present();
    app.config = Defaults(app);
    std::string reason;
    if (!SaveConfig(app, reason)) notice = kNotSaved + reason;
  }
  ApplySoundSwitch(app);
  return notice;
}

bool SaveConfig(App& app, std::string& reason) {
  return SaveFile(kConfigFileName, FormatConfig(app.config), reason);
}

void ApplySoundSwitch(App& app) {
  app.soundOn = app.config.soundSwitch == "1" ? 1 : 0;
}

}  // namespace velmora
