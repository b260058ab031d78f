#pragma once
// A record in a compact binary form, driven by the same field lists as the JSON forms (core/Fields.h).
// Only for what this game writes and reads back on the same machine (a cache): numbers are in the
// machine's own byte order, and a form written by a build whose records differ reads as stale by its
// fingerprint. The reader trusts nothing: every length is checked against what is left and every
// enumeration value against its members, so a damaged file reads as nothing, never as garbage.
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/Fields.h"
#include "core/JSON.h"

namespace pcw::binary {

namespace detail {

constexpr std::uint64_t Mix(std::uint64_t h, std::string_view s) {
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

constexpr std::uint64_t MixSize(std::uint64_t h, std::size_t n) {
    const char c[1] = {static_cast<char>('0' + n)};
    return Mix(h, std::string_view(c, 1));
}

template <class T> constexpr std::uint64_t Shape(std::uint64_t h) {
    using json_detail::IsOptionalT;
    using json_detail::IsVectorT;
    if constexpr (std::is_same_v<T, bool>) {
        return Mix(h, "b");
    } else if constexpr (std::is_enum_v<T>) {
        return MixSize(Mix(h, "e"), sizeof(T));
    } else if constexpr (std::is_integral_v<T>) {
        return MixSize(Mix(h, std::is_signed_v<T> ? "i" : "u"), sizeof(T));
    } else if constexpr (std::is_floating_point_v<T>) {
        return MixSize(Mix(h, "f"), sizeof(T));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Mix(h, "s");
    } else if constexpr (IsOptionalT<T>::value) {
        return Mix(Shape<typename T::value_type>(Mix(h, "o(")), ")");
    } else if constexpr (IsVectorT<T>::value) {
        return Mix(Shape<typename T::value_type>(Mix(h, "v(")), ")");
    } else if constexpr (JsonRecord<T>) {
        h = Mix(h, "{");
        std::apply(
            [&](const auto&... f) {
                ((h = Shape<typename std::remove_cvref_t<decltype(f)>::Member>(Mix(Mix(h, f.name), ":"))),
                 ...);
            },
            kFieldsOf<T>);
        return Mix(h, "}");
    } else {
        static_assert(json_detail::kAlwaysFalse<T>, "no binary form for this type");
    }
}

inline void PutRaw(std::string& out, const void* p, std::size_t n) {
    out.append(static_cast<const char*>(p), n);
}

inline void PutCount(std::string& out, std::size_t n) {
    const auto v = static_cast<std::uint32_t>(n);
    PutRaw(out, &v, sizeof v);
}

} // namespace detail

// Changes when a field is added, removed, renamed, reordered or changes its type, anywhere below T.
template <class T> constexpr std::uint64_t Fingerprint() {
    const std::uint64_t h = detail::Shape<T>(14695981039346656037ull);
    return std::endian::native == std::endian::little ? h : ~h;
}

template <class T> void Write(std::string& out, const T& v) {
    using json_detail::IsOptionalT;
    using json_detail::IsVectorT;
    if constexpr (std::is_same_v<T, bool>) {
        out.push_back(v ? 1 : 0);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        detail::PutRaw(out, &v, sizeof v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        detail::PutCount(out, v.size());
        out.append(v);
    } else if constexpr (IsOptionalT<T>::value) {
        out.push_back(v ? 1 : 0);
        if (v) Write(out, *v);
    } else if constexpr (IsVectorT<T>::value) {
        detail::PutCount(out, v.size());
        for (const auto& e : v)
            Write(out, e);
    } else if constexpr (JsonRecord<T>) {
        std::apply([&](const auto&... f) { (Write(out, v.*f.member), ...); }, kFieldsOf<T>);
    } else {
        static_assert(json_detail::kAlwaysFalse<T>, "no binary form for this type");
    }
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool Take(void* into, std::size_t n) {
        if (n > rest_.size()) return false;
        std::memcpy(into, rest_.data(), n);
        rest_.remove_prefix(n);
        return true;
    }
    bool TakeCount(std::uint32_t& n) { return Take(&n, sizeof n) && n <= rest_.size(); }
    bool TakeText(std::string& into, std::uint32_t n) {
        if (n > rest_.size()) return false;
        // Built anew rather than assigned: assign's general path (overlap, growth) is most of a
        // short text's read.
        into = std::string(rest_.data(), n);
        rest_.remove_prefix(n);
        return true;
    }
    bool done() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// False when the bytes do not hold a T; `out` is then partly read and should be dropped.
template <class T> bool Read(Reader& r, T& out) {
    using json_detail::IsOptionalT;
    using json_detail::IsVectorT;
    if constexpr (std::is_same_v<T, bool>) {
        unsigned char b = 0;
        if (!r.Take(&b, 1) || b > 1) return false;
        out = b == 1;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> u{};
        if (!r.Take(&u, sizeof u)) return false;
        if (!json_detail::IsEnumMemberValue(json_detail::EnumTableData<T>::table,
                                            static_cast<std::int64_t>(u)))
            return false;
        out = static_cast<T>(u);
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return r.Take(&out, sizeof out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::uint32_t n = 0;
        return r.TakeCount(n) && r.TakeText(out, n);
    } else if constexpr (IsOptionalT<T>::value) {
        bool has = false;
        if (!Read(r, has)) return false;
        if (!has) {
            out.reset();
            return true;
        }
        return Read(r, out.emplace());
    } else if constexpr (IsVectorT<T>::value) {
        std::uint32_t n = 0;
        if (!r.TakeCount(n)) return false;
        out.clear();
        out.reserve(n);
        // Read in place: no record is built aside and then moved in.
        for (std::uint32_t i = 0; i < n; ++i)
            if (!Read(r, out.emplace_back())) return false;
        return true;
    } else if constexpr (JsonRecord<T>) {
        return std::apply([&](const auto&... f) { return (Read(r, out.*f.member) && ...); }, kFieldsOf<T>);
    } else {
        static_assert(json_detail::kAlwaysFalse<T>, "no binary form for this type");
    }
}

} // namespace pcw::binary
