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
concept ReflectedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::members; };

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

template <ReflectedEnum E> constexpr bool IsEnumMember(E v) { return EnumMemberName(v).has_value(); }

} // namespace pcw
