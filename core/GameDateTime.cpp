/*
 * Turns a record's stored date text into an instant and back, and supplies the current time from
 * the engine's device clock or, with no engine running, the system clock. Reading tries ISO 8601
 * first, then culture patterns: a small matcher walks text and pattern together and fills a set of
 * parts, which are checked and converted from the machine's local zone to universal time. Text
 * that fits no form is logged and counts as now. Two helpers at the end give local time and
 * elapsed seconds.
 */
#include "core/GameDateTime.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace pcw {
namespace {

constexpr std::string_view kTag = "[GAME DATE TIME] ";

// Fields collected while a pattern is matched. Time fields start at midnight, so a pattern without
// seconds still gives a full time; -1 marks a date field not yet read.
struct Parts {
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int ampm = 0; // 0 none, 1 AM, 2 PM
    bool twelveHour = false;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads between minDigits and maxDigits digits.
bool Number(std::string_view s, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    int v = 0;
    int n = 0;
    // Stops at maxDigits even if more digits follow, leaving them for the next pattern item. The
    // callers' limit of four digits also keeps v far from overflow.
    while (pos < s.size() && n < maxDigits && IsDigit(s[pos])) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < minDigits) return false;
    out = v;
    return true;
}

// Accepts AM or PM in either case and moves pos past both letters; on failure pos and f stay as
// they were.
bool MatchDesignator(std::string_view s, std::size_t& pos, Parts& f) {
    if (pos + 2 > s.size()) return false;
    const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos])));
    const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos + 1])));
    if (m != 'M' || (a != 'A' && a != 'P')) return false;
    f.ampm = a == 'A' ? 1 : 2;
    pos += 2;
    return true;
}

// Walks the pattern in runs of one repeated letter, so "yyyy" is one item of length 4. On failure
// pos and f may be partly advanced, so the caller must drop the whole attempt.
bool MatchPattern(std::string_view text, std::size_t& pos, std::string_view pattern, Parts& f) {
    std::size_t p = 0;
    while (p < pattern.size()) {
        const char c = pattern[p];
        std::size_t run = 1;
        while (p + run < pattern.size() && pattern[p + run] == c)
            ++run;
        switch (c) {
        case 'y':
            // Four or more y's demand exactly four digits; a shorter run takes one to four, and a
            // value below 100 gets 2000 added, so 19 becomes 2019.
            if (!Number(text, pos, run >= 4 ? 4 : 1, 4, f.year)) return false;
            if (run < 4 && f.year < 100) f.year += 2000;
            break;
        case 'M':
            if (run > 2 || !Number(text, pos, 1, 2, f.month)) return false;
            break;
        case 'd':
            if (run > 2 || !Number(text, pos, 1, 2, f.day)) return false;
            break;
        case 'H':
            if (!Number(text, pos, 1, 2, f.hour)) return false;
            break;
        case 'h':
            if (!Number(text, pos, 1, 2, f.hour)) return false;
            f.twelveHour = true;
            break;
        case 'm':
            if (!Number(text, pos, 1, 2, f.minute)) return false;
            break;
        case 's':
            if (!Number(text, pos, 1, 2, f.second)) return false;
            break;
        case 't':
            // A text written without the designator reads as 24-hour time.
            if (pos < text.size() && !MatchDesignator(text, pos, f)) return false;
            break;
        default:
            // White space in a pattern matches any amount in the text, even none. That lets
            // "h:mm:ss tt" accept "2:03:07", where both the space and the designator are absent.
            if (IsSpace(c)) {
                while (pos < text.size() && IsSpace(text[pos]))
                    ++pos;
            } else {
                for (std::size_t i = 0; i < run; ++i) {
                    if (pos >= text.size() || text[pos] != c) return false;
                    ++pos;
                }
            }
            break;
        }
        p += run;
    }
    return true;
}

// The wall-clock time of this machine's zone to universal time.
std::optional<DateTime> FromLocalParts(const Parts& f) {
    // Must come before mktime, which rolls impossible dates over (31 April becomes 1 May) instead
    // of refusing them.
    if (!DateTime::FromParts(f.year, f.month, f.day, f.hour, f.minute, f.second)) return std::nullopt;
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) {
        // The one second before 1970 is the only valid -1; anything else the zone could not place.
        if (f.year != 1969 && f.year != 1970) return std::nullopt;
    }
    return DateTime::FromUnixMilliseconds(static_cast<std::int64_t>(t) * 1000);
}

void LogUnreadable(const std::string& value) {
    // Mining asks every second; one line per unreadable text is enough.
    static std::mutex mu;
    static std::string last;
    // Guards the remembered text, which all callers share. Only a repeat of the last logged text
    // is skipped.
    std::lock_guard lock(mu);
    if (value == last) return;
    last = value;
    engine::Log::Write(std::string(kTag) + "Unreadable date-time \"" + engine::Excerpt(value, 60) +
                       "\", counted as now");
}

} // namespace

GameDateTime::GameDateTime() : value(DeviceNow().ToIso8601()) {}

GameDateTime::GameDateTime(const DateTime& dateTime) : value(dateTime.ToIso8601()) {}

DateTime GameDateTime::FromTimePoint(engine::DeviceClock::TimePoint point) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
    // Floor rounds towards the past for times before 1970 too, where a plain cast would round
    // towards zero.
    const std::int64_t ticks =
        std::chrono::floor<Ticks>(point.time_since_epoch()).count() + DateTime::kUnixEpochTicks;
    // A point outside the range DateTime can hold is clamped to its first or last tick.
    if (auto d = DateTime::FromTicks(ticks, DateTimeKind::Utc)) return *d;
    return ticks < 0 ? *DateTime::FromTicks(0, DateTimeKind::Utc)
                     : *DateTime::FromTicks(DateTime::kMaxTicks, DateTimeKind::Utc);
}

DateTime GameDateTime::DeviceNow() {
    if (engine::Engine::HasCurrent()) return FromTimePoint(engine::Engine::Current().deviceClock().Now());
    return FromTimePoint(std::chrono::system_clock::now());
}

std::optional<DateTime> GameDateTime::ParseCultureText(std::string_view text, std::string_view datePattern,
                                                       std::string_view timePattern) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    Parts f;
    std::size_t pos = 0;
    if (!MatchPattern(text, pos, datePattern, f)) return std::nullopt;
    if (!MatchPattern(text, pos, " ", f)) return std::nullopt;
    if (!MatchPattern(text, pos, timePattern, f)) return std::nullopt;
    // The three matches share pos, so leftover text here means the patterns did not cover
    // everything.
    if (pos != text.size()) return std::nullopt;
    // With a designator, 2 PM becomes 14, 12 AM becomes 0 and 12 PM stays 12. Without one the hour
    // is kept as read.
    if (f.twelveHour || f.ampm != 0) {
        if (f.ampm != 0 && (f.hour < 1 || f.hour > 12)) return std::nullopt;
        if (f.ampm == 2 && f.hour < 12) f.hour += 12;
        if (f.ampm == 1 && f.hour == 12) f.hour = 0;
    }
    return FromLocalParts(f);
}

std::optional<DateTime> GameDateTime::TryToDateTime() const {
    if (auto iso = DateTime::ParseIso8601(value)) return iso;
    // Older saves: the device culture's general form, then the two forms the game's devices used most.
    if (engine::Engine::HasCurrent()) {
        // The device culture goes first because texts can be ambiguous: "5/10/2019" is 5 October
        // under "d/M/yyyy" but 10 May under the fixed pattern below.
        const engine::Culture& culture = engine::Engine::Current().device().GetCulture();
        if (auto d = ParseCultureText(value, culture.shortDatePattern, culture.longTimePattern)) return d;
    }
    if (auto d = ParseCultureText(value, "M/d/yyyy", "h:mm:ss tt")) return d;
    if (auto d = ParseCultureText(value, "dd.MM.yyyy", "H:mm:ss")) return d;
    return std::nullopt;
}

DateTime GameDateTime::ToDateTime() const {
    if (auto d = TryToDateTime()) return *d;
    LogUnreadable(value);
    return DeviceNow();
}

DateTime LocalTimeOf(const DateTime& instant) {
    const std::int64_t ms = instant.ToUnixMilliseconds();
    // Rounds down for negative values as well: -1500 ms gives -2 s, where plain division would
    // give -1.
    const std::time_t t = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    std::tm local{};
    if (!localtime_r(&t, &local)) return instant;
    const long offset = local.tm_gmtoff;
    // The ticks are shifted to local clock time and the offset is passed in minutes: at +02:00,
    // 7200 seconds are added and 120 is passed.
    const auto d = DateTime::FromTicks(instant.UtcTicks() + offset * DateTime::kTicksPerSecond,
                                       DateTimeKind::Local, static_cast<int>(offset / 60));
    return d ? *d : instant;
}

double SecondsBetween(const DateTime& from, const DateTime& to) {
    // Universal ticks are compared, so the two values may carry different offsets.
    return static_cast<double>(to.UtcTicks() - from.UtcTicks()) /
           static_cast<double>(DateTime::kTicksPerSecond);
}

} // namespace pcw
