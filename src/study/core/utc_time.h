// Times as the history stores them: ISO 8601 UTC text to the second
// ("2024-05-01T14:03:59Z"), and the calendar day a time falls on for the
// person studying, which is what study intervals are counted in.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::string FormatUtcTime(std::chrono::sys_seconds time);

// Only the exact form FormatUtcTime writes is accepted; anything else (a
// day that does not exist, a missing "Z", trailing text) gives nothing.
std::optional<std::chrono::sys_seconds> ParseUtcTime(std::string_view text);

// The local calendar day of a UTC time, for a zone utcOffset ahead of UTC.
std::chrono::sys_days LocalDay(std::chrono::sys_seconds time, std::chrono::seconds utcOffset);

}  // namespace velmora
