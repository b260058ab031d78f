#pragma once
// A point in time: 100-nanosecond ticks since 0001-01-01T00:00:00 of its own calendar, with a kind.
// A local time keeps the offset from universal time that it was taken with, so its text form
// ("2024-03-01T10:15:00+02:00") reads back to the same value on any machine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pcw {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

    // The smallest date-time: year 1, January 1, midnight, unspecified kind.
    constexpr DateTime() = default;

    // Empty when a part is out of range (month 13, February 30, an offset beyond 14 hours...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, std::int64_t fractionTicks = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified,
                                             int offsetMinutes = 0);
    static std::optional<DateTime>
    FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified, int offsetMinutes = 0);
    static DateTime FromUnixMilliseconds(std::int64_t ms); // universal time
    std::int64_t ToUnixMilliseconds() const;               // of UtcTicks()

    // ISO 8601 extended form: "2024-03-01T10:15:30.25Z". Accepts a date alone, minutes without seconds,
    // any number of fraction digits (cut to seven), "Z", "+hh:mm", "+hhmm" or "+hh".
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    // Seconds always; the fraction only when not zero (trailing zeros dropped); "Z" for universal time,
    // the offset for local time, nothing for unspecified.
    std::string ToIso8601() const;

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int OffsetMinutes() const { return offsetMinutes_; }
    // The same instant in universal time (an unspecified time is taken as universal).
    std::int64_t UtcTicks() const { return ticks_ - offsetMinutes_ * 60 * kTicksPerSecond; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(ticks_ / (60 * kTicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    std::int64_t FractionTicks() const { return ticks_ % kTicksPerSecond; }

    // Clamped to the representable range.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;

    // Same ticks, kind and offset.
    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    std::int16_t offsetMinutes_ = 0;
};

} // namespace pcw
