#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Days since 1 January 1970 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

HeadlessPlatform::HeadlessPlatform() {
  mouse_.reporting = true;
}

HeadlessPlatform& HeadlessPlatform::Key(std::uint8_t ch, std::uint8_t scanCode) {
  script_.push_back({Event::kKey, scriptTime_, KeyPress{ch, scanCode}});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::Type(const std::string& text) {
  for (unsigned char c : text) Key(c, 0);
  return *this;
}

HeadlessPlatform& HeadlessPlatform::MouseMove(int row, int col) {
  Event e{Event::kMove, scriptTime_, {}};
  e.row = row, e.col = col;
  script_.push_back(e);
  return *this;
}

HeadlessPlatform& HeadlessPlatform::MouseClick(bool left, int count) {
  for (int i = 0; i < count; ++i)
    script_.push_back({left ? Event::kLeft : Event::kRight, scriptTime_, {}});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::MouseWheel(int notches) {
  Event e{Event::kWheel, scriptTime_, {}};
  e.notches = notches;
  script_.push_back(e);
  return *this;
}

HeadlessPlatform& HeadlessPlatform::Wait(double ticks) {
  scriptTime_ = std::max(scriptTime_, now_) + ticks;
  return *this;
}

void HeadlessPlatform::SetNow(const DateTime& now) {
  start_ = now;
}

void HeadlessPlatform::Pump() {
  while (next_ < script_.size() && script_[next_].at <= now_ + 1e-9) {
    const Event& e = script_[next_++];
    switch (e.kind) {
      case Event::kKey:
        keys_.push_back(e.key);
        break;
      case Event::kMove:
        // The scripted driver reports the cell the pointer is in, kept inside
        // the confinement rectangle as a mouse driver does.
        mouse_.row = std::clamp(e.row, mouse_.top, std::max(mouse_.top, mouse_.bottom));
        mouse_.col = std::clamp(e.col, mouse_.left, std::max(mouse_.left, mouse_.right));
        break;
      case Event::kLeft:
        if (mouse_.reporting) {
          ++mouse_.leftPresses;
          mouse_.leftRow = mouse_.row, mouse_.leftCol = mouse_.col;
        }
        break;
      case Event::kRight:
        if (mouse_.reporting) ++mouse_.rightPresses;
        break;
      case Event::kWheel:
        if (mouse_.reporting) mouse_.wheel += e.notches;
        break;
    }
  }
}

void HeadlessPlatform::WaitForInput() {
  Present();
  Pump();
  // Presses the caller does not read (no mouse) must not keep it from waiting.
  if (!keys_.empty()) return;
  if (next_ >= script_.size()) throw ScriptExhausted();
  // Sleep until the next event or the next whole second of the time of day.
  const double seconds = now_ / kTicksPerSecond;
  const double nextSecond = (std::floor(seconds + 1e-9) + 1) * kTicksPerSecond;
  now_ = std::min(script_[next_].at, nextSecond);
  Pump();
}

void HeadlessPlatform::PlayTone(int frequency, double ticks) {
  QueueTone(frequency, ticks);
  now_ = std::max(now_, queueEnd_ - toneLead_);
}

void HeadlessPlatform::QueueTone(int frequency, double ticks) {
  Present();
  if (ticks <= 0) return;
  const double start = std::max(now_, queueEnd_);
  tones_.push_back({frequency, ticks});
  toneStarts_.push_back(start);
  queueEnd_ = start + ticks;
}

bool HeadlessPlatform::AwaitTones() {
  Present();
  const std::size_t keysBefore = keys_.size();
  const double room = queueEnd_ - toneLead_;
  // Events up to the moment there is room arrive on the way there.
  while (next_ < script_.size() && script_[next_].at <= room + 1e-9) {
    now_ = std::max(now_, script_[next_].at);
    Pump();
    if (keys_.size() > keysBefore) return false;
  }
  now_ = std::max(now_, room);
  return true;
}

int HeadlessPlatform::TakeBackTones() {
  int taken = 0;
  while (!toneStarts_.empty() && toneStarts_.back() > now_ + 1e-9) {
    tones_.pop_back();
    toneStarts_.pop_back();
    ++taken;
  }
  queueEnd_ = tones_.empty() ? now_ : std::min(queueEnd_, toneStarts_.back() + tones_.back().ticks);
  return taken;
}

void HeadlessPlatform::SilenceTones() {
  TakeBackTones();
  if (!tones_.empty() && toneStarts_.back() + tones_.back().ticks > now_) {
    tones_.back().ticks = now_ - toneStarts_.back();
    if (tones_.back().ticks <= 1e-9) {
      tones_.pop_back();
      toneStarts_.pop_back();
    }
  }
  queueEnd_ = std::min(queueEnd_, now_);
}

DateTime HeadlessPlatform::Now() {
  const long long startSecond = start_.hour * 3600LL + start_.minute * 60 + start_.second;
  const long long total =
      startSecond + static_cast<long long>(std::floor(now_ / kTicksPerSecond + 1e-9));
  long long days = DaysFromCivil(start_.year, start_.month, start_.day) + total / 86400;
  const long long secondOfDay = total % 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  return t;
}

std::string HeadlessPlatform::RowText(int row) const {
  return Text(row, 1, kCols);
}

std::string HeadlessPlatform::Text(int row, int col, int length) const {
  std::string s;
  for (int i = 0; i < length; ++i) {
    const int index = (row - 1) * kCols + (col - 1) + i;
    if (index < 0 || index >= kCells) break;
    s.push_back(static_cast<char>(screen_.cells[index].ch));
  }
  return s;
}

}  // namespace velmora
