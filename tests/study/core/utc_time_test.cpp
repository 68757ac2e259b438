#include "study/core/utc_time.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

TEST(UtcTimeTest, TimesWriteAndReadBackToTheSecond) {
  const struct {
    sys_seconds time;
    const char* text;
  } cases[] = {
      {sys_seconds{}, "1970-01-01T00:00:00Z"},
      {sys_days{2024y / February / 29} + 23h + 59min + 59s, "2024-02-29T23:59:59Z"},
      {sys_days{2038y / January / 19} + 3h + 14min + 8s, "2038-01-19T03:14:08Z"},
      {sys_days{2099y / December / 31} + 7h + 5min, "2099-12-31T07:05:00Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUtcTime(c.time), c.text);
    EXPECT_EQ(ParseUtcTime(c.text), c.time) << c.text;
  }
}

TEST(UtcTimeTest, OnlyTheExactFormIsRead) {
  for (const char* text : {"", "2024-02-30T00:00:00Z", "2023-02-29T00:00:00Z",
                           "2024-13-01T00:00:00Z", "2024-00-10T00:00:00Z", "2024-05-01T24:00:00Z",
                           "2024-05-01T23:60:00Z", "2024-05-01T23:59:60Z", "2024-05-01T12:00:00",
                           "2024-05-01 12:00:00Z", "2024-05-01T12:00:00Zx", "2024-5-01T12:00:00Z",
                           "2024-05-01T12:0a:00Z", "+024-05-01T12:00:00Z"})
    EXPECT_FALSE(ParseUtcTime(text)) << text;
}

TEST(UtcTimeTest, TheLocalDayFollowsTheZone) {
  const sys_seconds lateEvening = sys_days{2024y / May / 2} + 1h;  // 21:00 the day before at -4
  EXPECT_EQ(LocalDay(lateEvening, -4h), sys_days{2024y / May / 1});
  EXPECT_EQ(LocalDay(lateEvening, 0h), sys_days{2024y / May / 2});
  EXPECT_EQ(LocalDay(sys_days{2024y / May / 1} + 23h, 2h), sys_days{2024y / May / 2});
}

}  // namespace
}  // namespace velmora
