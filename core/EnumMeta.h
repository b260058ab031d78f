#pragma once
// Member names of game enums, for the JSON forms (dictionary keys by name, reading by name)
// and for the display-text tables. Each enum specialises EnumTraits with its members.
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace pcw {

template <class E> struct EnumMember {
    E value;
    std::string_view name;
};

// Specialise as:  template <> struct EnumTraits<Rarity> {
//     static constexpr std::array<EnumMember<Rarity>, 7> members{{{Rarity::Ancient, "Ancient"}, ...}}; };
template <class E> struct EnumTraits;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::members;
};

template <ReflectedEnum E> constexpr std::optional<std::string_view> EnumMemberName(E v) {
    for (const auto& m : EnumTraits<E>::members)
        if (m.value == v) return m.name;
    return std::nullopt;
}

template <ReflectedEnum E> constexpr std::optional<E> EnumFromMemberName(std::string_view name) {
    for (const auto& m : EnumTraits<E>::members)
        if (m.name == name) return m.value;
    return std::nullopt;
}

// The member whose name matches without regard to ASCII case.
template <ReflectedEnum E> constexpr std::optional<E> EnumFromMemberNameIgnoreCase(std::string_view name) {
    constexpr auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& m : EnumTraits<E>::members) {
        if (m.name.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = lower(m.name[i]) == lower(name[i]);
        if (same) return m.value;
    }
    return std::nullopt;
}

template <ReflectedEnum E> constexpr bool IsEnumMember(E v) {
    return EnumMemberName(v).has_value();
}

} // namespace pcw
