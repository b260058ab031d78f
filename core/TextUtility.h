#pragma once
// A text field filled from a composite format such as "{0} / {1}".
#include <string>
#include <string_view>
#include <vector>

namespace pcw {

class TextUtility {
public:
    // The composite format set on the widget, with numbered placeholders {0}, {1}, ...
    std::string textFormat;

    // The text the widget shows for these values.
    std::string SetValue(const std::vector<std::string>& values) const { return Format(textFormat, values); }

    // Replaces {n} (also {n,width} and {n:format}; the format part is ignored for texts) with
    // values[n]; "{{" and "}}" stand for single braces. A placeholder with no value or a broken
    // one stays as written and is logged, so a bad format never takes the screen down.
    static std::string Format(std::string_view format, const std::vector<std::string>& values);
};

} // namespace pcw
