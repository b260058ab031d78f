/*
 * Converts between calendar fields, Unix milliseconds, ISO 8601 text and the tick count a DateTime
 * holds, counted from 0001-01-01 at 10,000 to the millisecond. Parsed text goes through FromParts,
 * which checks the fields, and then through FromTicks, which checks the tick range and the offset.
 * The offset isn't applied to the ticks on the way, so a Local value holds the reading of its own
 * clock, and ToIso8601 prints that reading with the offset behind it. Arithmetic stops at the ends
 * of the range instead of failing.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <cmath>

namespace pcw {
namespace {

constexpr int kMaxOffsetMinutes = 14 * 60;

// Days since 1970-01-01 of a proleptic Gregorian date (the usual era-based conversion).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down first to get the era below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // That date gives era 4, year 369 of it and day 306 of the year: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: 146096 gives (146096 - 100 + 4 - 1) / 365 = 399, where without it the result would be
    // 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Back from months counted from March: 0 to 9 are March to December, 10 and 11 are January and
    // February, which belong to the next calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kDaysTo1970 = 719'162;
// The compiler checks the conversion at both ends of the supported years, 1 to 9999.
static_assert(DaysFromCivil(1, 1, 1) == -kDaysTo1970);
static_assert(DaysFromCivil(10000, 1, 1) + kDaysTo1970 == 3'652'059);

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Indexes a table, so m must be 1 to 12; FromParts checks the month before it calls this.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

Civil CivilOf(std::int64_t ticks) {
    // Truncating division gives the right day only because ticks are never negative: FromTicks
    // refuses such values and AddTicks stops at 0.
    return CivilFromDays(ticks / DateTime::kTicksPerDay - kDaysTo1970);
}

// Reads exactly n digits at pos.
bool Digits(std::string_view s, std::size_t& pos, int n, int& out) {
    if (pos + static_cast<std::size_t>(n) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Position and result change only once all digits are read, so a failed call leaves both as
    // they were.
    pos += static_cast<std::size_t>(n);
    out = v;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// Pads with zeros on the left, 7 at width 2 being "07", and drops digits that don't fit. Needs a
// value of at least 0 and a width of at most 8, the size of the buffer.
void Put(std::string& out, int v, int width) {
    char buf[8];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    out.append(buf, static_cast<std::size_t>(width));
}

} // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind, int offsetMinutes) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    // Only a Local value keeps an offset; for the other kinds it is dropped, not refused.
    if (kind != DateTimeKind::Local) offsetMinutes = 0;
    if (offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes) return std::nullopt;
    DateTime t;
    t.ticks_ = ticks;
    t.kind_ = kind;
    t.offsetMinutes_ = static_cast<std::int16_t>(offsetMinutes);
    return t;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, DateTimeKind kind,
                                            int offsetMinutes) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= kTicksPerSecond) return std::nullopt;
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    const std::int64_t seconds = (days * 24 + hour) * 3600 + minute * 60 + second;
    return FromTicks(seconds * kTicksPerSecond + fractionTicks, kind, offsetMinutes);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms) {
    const std::int64_t lo = -kUnixEpochTicks / 10'000;
    const std::int64_t hi = (kMaxTicks - kUnixEpochTicks) / 10'000;
    // Keeps the product below from overflowing and the ticks within the range FromTicks accepts,
    // so its result can be dereferenced unchecked.
    ms = std::clamp(ms, lo, hi);
    return *FromTicks(kUnixEpochTicks + ms * 10'000, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    const std::int64_t t = UtcTicks() - kUnixEpochTicks;
    // Rounds down on both sides of the epoch: one tick before it is -1, not 0.
    return t >= 0 ? t / 10'000 : -((-t + 9'999) / 10'000);
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    DateTime t = *this;
    // The room left is compared with the amount before adding, so the sum can't overflow. Kind and
    // offset stay as they are.
    if (ticks > 0)
        t.ticks_ = ticks > kMaxTicks - ticks_ ? kMaxTicks : ticks_ + ticks;
    else
        t.ticks_ = ticks < -ticks_ ? 0 : ticks_ + ticks;
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (!std::isfinite(seconds)) return *this;
    // Clamped while still a double, since rounding a value too large for the integer type has no
    // defined result.
    const double ticks = std::clamp(seconds * static_cast<double>(kTicksPerSecond),
                                    -static_cast<double>(kMaxTicks), static_cast<double>(kMaxTicks));
    return AddTicks(static_cast<std::int64_t>(std::llround(ticks)));
}

// Takes a date alone, as midnight of Unspecified kind, or a date with at least hours and minutes;
// seconds, fraction and zone may follow. Only the form is checked here, and FromParts refuses what
// doesn't exist, such as 2023-02-29.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!Digits(s, pos, 4, year) || !Expect(s, pos, '-') || !Digits(s, pos, 2, month) ||
        !Expect(s, pos, '-') || !Digits(s, pos, 2, day))
        return std::nullopt;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset = 0;
    if (pos < s.size()) {
        const char sep = s[pos];
        if (sep != 'T' && sep != 't' && sep != ' ') return std::nullopt;
        ++pos;
        if (!Digits(s, pos, 2, hour) || !Expect(s, pos, ':') || !Digits(s, pos, 2, minute))
            return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!Digits(s, pos, 2, second)) return std::nullopt;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                int count = 0;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    // Seven digits make whole ticks; further ones are read but cut off, not
                    // rounded.
                    if (count < 7) fraction = fraction * 10 + (s[pos] - '0');
                    ++count;
                    ++pos;
                }
                if (count == 0) return std::nullopt;
                // Scales a short fraction up to ticks: ".5" is read as 5 and becomes 5,000,000.
                for (; count < 7; ++count)
                    fraction *= 10;
            }
        }
        if (pos < s.size()) {
            const char z = s[pos];
            if (z == 'Z' || z == 'z') {
                ++pos;
                kind = DateTimeKind::Utc;
            } else if (z == '+' || z == '-') {
                ++pos;
                int oh = 0, om = 0;
                if (!Digits(s, pos, 2, oh)) return std::nullopt;
                if (pos < s.size()) {
                    // The colon is optional and so are the minutes: "+05:30", "+0530" and "+05"
                    // are all read, but "+05:" is not.
                    if (s[pos] == ':') ++pos;
                    if (!Digits(s, pos, 2, om)) return std::nullopt;
                }
                // Must be checked here, as FromTicks sees only the total: "+01:75" would pass
                // there as 135 minutes. Too many hours are refused there.
                if (om > 59) return std::nullopt;
                offset = (oh * 60 + om) * (z == '-' ? -1 : 1);
                kind = DateTimeKind::Local;
            } else {
                return std::nullopt;
            }
        }
        if (pos != s.size()) return std::nullopt;
    }
    return FromParts(year, month, day, hour, minute, second, fraction, kind, offset);
}

std::string DateTime::ToIso8601() const {
    const Civil c = CivilOf(ticks_);
    std::string out;
    // The longest form: 19 characters of date and time, 8 of fraction and 6 of offset.
    out.reserve(33);
    Put(out, c.year, 4);
    out += '-';
    Put(out, c.month, 2);
    out += '-';
    Put(out, c.day, 2);
    out += 'T';
    Put(out, Hour(), 2);
    out += ':';
    Put(out, Minute(), 2);
    out += ':';
    Put(out, Second(), 2);
    std::int64_t f = FractionTicks();
    if (f != 0) {
        int digits = 7;
        // Drops trailing zeros and keeps the width in step, so that leading ones survive: 50,000
        // ticks become 5 at width 3, written ".005".
        while (f % 10 == 0) {
            f /= 10;
            --digits;
        }
        out += '.';
        Put(out, static_cast<int>(f), digits);
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        const int off = offsetMinutes_;
        // The sign is taken from the whole offset, since -30 minutes has an hour part of 0 and
        // must still read "-00:30".
        out += off < 0 ? '-' : '+';
        Put(out, std::abs(off) / 60, 2);
        out += ':';
        Put(out, std::abs(off) % 60, 2);
    }
    return out;
}

} // namespace pcw
