#pragma once
// A device date-time kept inside a record (the start of a PC's mining) as its text. New texts are
// ISO 8601 in universal time, so they read back on any machine; texts of older saves are in a
// device culture's general form ("5/10/2019 2:03:07 PM") and are read as the machine's local time.
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Fields.h"
#include "engine/Time.h"

namespace pcw {

struct GameDateTime {
    std::string value;

    // Now, by the device clock.
    GameDateTime();
    explicit GameDateTime(const DateTime& dateTime);

    // The text read back; none when it reads neither as ISO 8601 nor as a culture text.
    std::optional<DateTime> TryToDateTime() const;
    // The text read back; a text that does not read counts as now (logged once per text).
    DateTime ToDateTime() const;

    // The device clock of the running engine (the system clock when no engine runs), in universal time.
    static DateTime DeviceNow();
    static DateTime FromTimePoint(engine::DeviceClock::TimePoint point);
    // Reads a culture's general date-and-time text with the given short-date and long-time patterns
    // ("M/d/yyyy", "h:mm:ss tt"); one letter of a field also takes two digits. Read as local time.
    static std::optional<DateTime> ParseCultureText(std::string_view text, std::string_view datePattern,
                                                    std::string_view timePattern);

    PCW_FIELDS(GameDateTime, value)
};

// The same instant as this machine's local time, carrying its offset from universal time, so that
// its text ("2024-03-01T12:15:00+02:00") reads back to the same value; unchanged when out of range.
DateTime LocalTimeOf(const DateTime& instant);

// Seconds from `from` to `to` (negative when `to` is earlier).
double SecondsBetween(const DateTime& from, const DateTime& to);

} // namespace pcw
