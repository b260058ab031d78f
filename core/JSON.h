#pragma once
// The two JSON forms of stored records.
//
//   JSON::To(x) / JSON::From<T>(text)    the general form: whole record graphs, with dictionaries,
//                                        date-times and untyped members;
//   JSON::UTo(x) / JSON::UFrom<T>(text)  the plain form: field by field, without those.
//
// Records declare their fields once (core/Fields.h); the text is read and written by the engine's JSON
// layer (engine/Json.h). Members are written in declaration order, compact.
// Enums are written as numbers, dictionary keys by member name. Floats are written in the shortest text
// that reads back to the same float, a whole number with ".0" (500.0); NaN and infinity never reach the
// text (written as 0, logged).
//
// Reading starts from the record's constructed values. Members are matched by exact name, then (general
// form only) without regard to case; unknown members are ignored. Lists are replaced, dictionaries merged,
// nested records filled in place, null leaves the member absent. A member that cannot be read keeps its
// value and logs one "[JSON DESERIALIZING ERROR]" line; a bad list element or dictionary entry is skipped
// alone (null is a bad one, unless the element type can be absent). A text that is
// empty or not JSON (or too deep, or too long) yields no value. Nothing throws.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/Dictionary.h"
#include "core/EnumMeta.h"
#include "core/Fields.h"
#include "core/JsonValue.h"
#include "core/Vector2.h"
#include "engine/Json.h"

namespace pcw {
namespace json_detail {

enum class Form : std::uint8_t { General, Plain };

// Nesting of objects and arrays that the reader accepts and the writer produces.
inline constexpr int kMaxDepth = engine::kJsonMaxDepth;
// Absent records of a recursive type written as zero records in the plain form stop here.
inline constexpr int kZeroRecordDepth = 10;

// ---- type traits ---------------------------------------------------------------------------------------

template <class T> struct IsOptionalT : std::false_type {};
template <class U> struct IsOptionalT<std::optional<U>> : std::true_type {};
template <class T> struct IsUniquePtrT : std::false_type {};
template <class U> struct IsUniquePtrT<std::unique_ptr<U>> : std::true_type {};
template <class T> struct IsSharedPtrT : std::false_type {};
template <class U> struct IsSharedPtrT<std::shared_ptr<U>> : std::true_type {};
template <class T> struct IsVectorT : std::false_type {};
template <class U, class A> struct IsVectorT<std::vector<U, A>> : std::true_type {};
template <class T> struct IsStdArrayT : std::false_type {};
template <class U, std::size_t N> struct IsStdArrayT<std::array<U, N>> : std::true_type {};
template <class T> struct IsDictionaryT : std::false_type {};
template <class K, class V, class H> struct IsDictionaryT<Dictionary<K, V, H>> : std::true_type {};

template <class T> inline constexpr bool kAlwaysFalse = false;

template <class T> constexpr bool IsPlainTypeFn() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>)
        return true;
    else if constexpr (IsOptionalT<T>::value)
        return IsPlainTypeFn<typename T::value_type>();
    else if constexpr (IsUniquePtrT<T>::value || IsSharedPtrT<T>::value)
        return IsPlainTypeFn<typename T::element_type>();
    else if constexpr (IsVectorT<T>::value || IsStdArrayT<T>::value)
        return IsPlainTypeFn<typename T::value_type>();
    else if constexpr (JsonRecord<T>)
        return !GeneralFormOnlyRecord<T>;
    else
        return false; // dictionaries, date-times, untyped members
}
// Types that the plain form carries.
template <class T> inline constexpr bool kIsPlainType = IsPlainTypeFn<T>();

template <class T, std::size_t I> constexpr bool FieldIsPlain() {
    constexpr auto& f = std::get<I>(kFieldsOf<T>);
    using M = typename std::remove_cvref_t<decltype(f)>::Member;
    return kIsPlainType<M> && (f.flags & kGeneralOnly) == 0;
}

// ---- writer --------------------------------------------------------------------------------------------

// The record writer: the engine's text writer plus the form and what the record walk keeps.
class Writer : public engine::JsonWriter {
public:
    explicit Writer(Form form) : form_(form) {}
    Writer(Form form, std::string buffer) : engine::JsonWriter(std::move(buffer)), form_(form) {}

    Form form() const { return form_; }

    void Date(const DateTime& t);
    void Untyped(const JsonValue& v);

    std::vector<const void*> sharedChain; // shared records being written, to catch cycles
    int zeroDepth = 0;

private:
    Form form_;
};

template <class T> void Write(Writer& w, const T& v);
template <class T> void WriteZero(Writer& w);

template <class K> void WriteKey(Writer& w, const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        w.String(key);
    } else if constexpr (std::is_enum_v<K>) {
        if constexpr (ReflectedEnum<K>) {
            if (auto name = EnumMemberName(key)) {
                w.String(*name);
                return;
            }
        }
        w.Char('"');
        w.Int(static_cast<std::int64_t>(key));
        w.Char('"');
    } else if constexpr (std::is_integral_v<K> && std::is_signed_v<K>) {
        w.Char('"');
        w.Int(key);
        w.Char('"');
    } else if constexpr (std::is_integral_v<K>) {
        w.Char('"');
        w.UInt(key);
        w.Char('"');
    } else {
        static_assert(kAlwaysFalse<K>, "dictionary keys are texts, enums or integers");
    }
}

// ,"name": of a field, made at compile time.
template <class T, std::size_t I> struct KeyText {
    static constexpr std::string_view name = std::get<I>(kFieldsOf<T>).name;
    static constexpr std::size_t size = name.size() + 4;
    static constexpr std::array<char, size> text = [] {
        std::array<char, size> a{};
        a[0] = ',';
        a[1] = '"';
        for (std::size_t i = 0; i < name.size(); ++i)
            a[i + 2] = name[i];
        a[size - 2] = '"';
        a[size - 1] = ':';
        return a;
    }();
};

template <class T, std::size_t I> void WriteField(Writer& w, const T& rec, bool& first) {
    constexpr auto& f = std::get<I>(kFieldsOf<T>);
    if constexpr (!FieldIsPlain<T, I>()) {
        if (w.form() == Form::Plain) return;
    }
    using K = KeyText<T, I>;
    if (first)
        w.Raw(K::text.data() + 1, K::size - 1);
    else
        w.Raw(K::text.data(), K::size);
    first = false;
    w.member = f.name;
    Write(w, rec.*(f.member));
}

template <class T> void WriteRecord(Writer& w, const T& rec) {
    if (!w.Enter()) return;
    w.Char('{');
    bool first = true;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (WriteField<T, I>(w, rec, first), ...);
    }
    (std::make_index_sequence<kFieldCount<T>>{});
    w.Char('}');
    w.Leave();
}

template <class T> void Write(Writer& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (std::is_signed_v<std::underlying_type_t<T>>)
            w.Int(static_cast<std::int64_t>(v));
        else
            w.UInt(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Int(v);
    } else if constexpr (std::is_integral_v<T>) {
        w.UInt(v);
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(v);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        w.Date(v);
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        w.Untyped(v);
    } else if constexpr (IsOptionalT<T>::value || IsUniquePtrT<T>::value) {
        using U = std::remove_cvref_t<decltype(*v)>;
        if (v)
            Write<U>(w, *v);
        else if (w.form() == Form::Plain)
            WriteZero<U>(w);
        else
            w.Null();
    } else if constexpr (IsSharedPtrT<T>::value) {
        using U = typename T::element_type;
        if (!v) {
            w.form() == Form::Plain ? WriteZero<U>(w) : w.Null();
            return;
        }
        const void* p = v.get();
        for (const void* q : w.sharedChain) {
            if (q == p) {
                w.Fail("refers back to a record that contains it");
                w.Null();
                return;
            }
        }
        w.sharedChain.push_back(p);
        Write<U>(w, *v);
        w.sharedChain.pop_back();
    } else if constexpr (IsVectorT<T>::value || IsStdArrayT<T>::value) {
        if (!w.Enter()) return;
        w.Char('[');
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) w.Char(',');
            Write<typename T::value_type>(w, v[i]);
        }
        w.Char(']');
        w.Leave();
    } else if constexpr (IsDictionaryT<T>::value) {
        if (!w.Enter()) return;
        w.Char('{');
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) w.Char(',');
            first = false;
            WriteKey(w, key);
            w.Char(':');
            Write(w, value);
        }
        w.Char('}');
        w.Leave();
    } else if constexpr (JsonRecord<T>) {
        WriteRecord(w, v);
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this type: give it a field list (core/Fields.h)");
    }
}

// The plain form's stand-in for an absent value: every field at its zero value.
template <class T> void WriteZero(Writer& w) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Raw("false", 5);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        w.Char('0');
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Raw("0.0", 3);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.Raw("\"\"", 2);
    } else if constexpr (IsOptionalT<T>::value) {
        WriteZero<typename T::value_type>(w);
    } else if constexpr (IsUniquePtrT<T>::value || IsSharedPtrT<T>::value) {
        WriteZero<typename T::element_type>(w);
    } else if constexpr (IsVectorT<T>::value) {
        w.Raw("[]", 2);
    } else if constexpr (IsStdArrayT<T>::value) {
        if (!w.Enter()) return;
        w.Char('[');
        for (std::size_t i = 0; i < std::tuple_size_v<T>; ++i) {
            if (i) w.Char(',');
            WriteZero<typename T::value_type>(w);
        }
        w.Char(']');
        w.Leave();
    } else if constexpr (JsonRecord<T>) {
        if (w.zeroDepth >= kZeroRecordDepth) {
            w.Null();
            return;
        }
        if (!w.Enter()) return;
        ++w.zeroDepth;
        w.Char('{');
        bool first = true;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (
                [&] {
                    if constexpr (FieldIsPlain<T, I>()) {
                        constexpr auto& f = std::get<I>(kFieldsOf<T>);
                        using M = typename std::remove_cvref_t<decltype(f)>::Member;
                        if (!first) w.Char(',');
                        first = false;
                        w.Key(f.name);
                        WriteZero<M>(w);
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<kFieldCount<T>>{});
        w.Char('}');
        --w.zeroDepth;
        w.Leave();
    } else {
        w.Null();
    }
}

// ---- reader --------------------------------------------------------------------------------------------

// A value inside the parsed text; valid only while the read runs.
using engine::JsonNode;

class ReadContext {
public:
    ReadContext(Form f, std::string_view text) : form(f), input(text) {}

    // Logs one "[JSON DESERIALIZING ERROR]" line about the value being read.
    void Fail(std::string_view reason) const;

    struct Segment {
        std::string_view name; // empty for a list element
        std::size_t index;
    };

    // Where the reader is, for error lines. Nesting is limited, so a fixed array holds it.
    void Push(std::string_view name, std::size_t index) {
        if (depth_ < kPathCapacity) path_[depth_] = {name, index};
        ++depth_;
    }
    void Pop() { --depth_; }

    Form form;
    std::string_view input;
    // Faults met so far (one per logged line): a member kept at its value, an element or entry dropped.
    mutable std::size_t faults = 0;

private:
    static constexpr std::size_t kPathCapacity = kMaxDepth + 8;
    std::array<Segment, kPathCapacity> path_;
    std::size_t depth_ = 0;
};

inline bool IsNull(JsonNode n) {
    return n.IsNull();
}
bool ReadBool(ReadContext& c, JsonNode n, bool& out);
bool ReadInt(ReadContext& c, JsonNode n, std::int64_t& out, std::int64_t lo, std::int64_t hi);
bool ReadUInt(ReadContext& c, JsonNode n, std::uint64_t& out, std::uint64_t hi);
bool ReadFloat(ReadContext& c, JsonNode n, float& out);
bool ReadDouble(ReadContext& c, JsonNode n, double& out);
bool ReadString(ReadContext& c, JsonNode n, std::string& out);
bool ReadDate(ReadContext& c, JsonNode n, DateTime& out);
bool ReadUntyped(ReadContext& c, JsonNode n, JsonValue& out);

struct EnumTable {
    const std::string_view* names;
    const std::int64_t* values;
    std::size_t count;
    bool reflected; // false: any number in [lo, hi]
    std::int64_t lo;
    std::int64_t hi;
};
bool IsEnumMemberValue(const EnumTable& table, std::int64_t v);
bool ReadEnum(ReadContext& c, JsonNode n, const EnumTable& table, std::int64_t& out);
bool ParseEnumKey(std::string_view key, const EnumTable& table, std::int64_t& out);
bool ParseIntKey(std::string_view key, std::int64_t& out, std::int64_t lo, std::int64_t hi);
bool ParseUIntKey(std::string_view key, std::uint64_t& out, std::uint64_t hi);

// count is the element count (a lower bound for huge arrays, used only to reserve).
using PrepareFn = bool (*)(ReadContext&, void* target, std::size_t count);
using ElementFn = bool (*)(ReadContext&, JsonNode, void* target, std::size_t index);
bool ReadArray(ReadContext& c, JsonNode n, void* target, PrepareFn prepare, ElementFn element);

using EntryFn = bool (*)(ReadContext&, std::string_view key, JsonNode, void* target);
bool ReadEntries(ReadContext& c, JsonNode n, void* target, EntryFn entry);

struct FieldDesc {
    std::string_view name;
    bool (*read)(ReadContext&, JsonNode, void* record);
    bool plain;
};
// null keeps the record as it is.
bool ReadRecord(ReadContext& c, JsonNode n, void* record, const FieldDesc* fields, std::size_t count);

using RootFn = bool (*)(ReadContext&, JsonNode, void* out);
// Parses the text and hands its root to root; false when there is no value.
bool ReadText(std::string_view json, std::size_t maxBytes, Form form, void* out, RootFn root);

template <class E> struct EnumTableData {
    static constexpr std::size_t Count() {
        if constexpr (ReflectedEnum<E>)
            return EnumTraits<E>::members.size();
        else
            return 0;
    }
    static constexpr std::size_t N = Count();
    static constexpr std::array<std::string_view, N> names = [] {
        std::array<std::string_view, N> a{};
        if constexpr (N > 0)
            for (std::size_t i = 0; i < N; ++i)
                a[i] = EnumTraits<E>::members[i].name;
        return a;
    }();
    static constexpr std::array<std::int64_t, N> values = [] {
        std::array<std::int64_t, N> a{};
        if constexpr (N > 0)
            for (std::size_t i = 0; i < N; ++i)
                a[i] = static_cast<std::int64_t>(EnumTraits<E>::members[i].value);
        return a;
    }();
    using U = std::underlying_type_t<E>;
    static constexpr EnumTable table{names.data(),
                                     values.data(),
                                     N,
                                     ReflectedEnum<E>,
                                     static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                                     std::is_signed_v<U> || sizeof(U) < 8
                                         ? static_cast<std::int64_t>(std::numeric_limits<U>::max())
                                         : std::numeric_limits<std::int64_t>::max()};
};

template <class T> bool Read(ReadContext& c, JsonNode n, T& out);

template <class K> bool ParseKey(ReadContext& c, std::string_view key, K& out) {
    if constexpr (std::is_same_v<K, std::string>) {
        out.assign(key);
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        std::int64_t v = 0;
        if (!ParseEnumKey(key, EnumTableData<K>::table, v)) {
            c.Fail("dictionary key is not a member of the enumeration");
            return false;
        }
        out = static_cast<K>(v);
        return true;
    } else if constexpr (std::is_integral_v<K> && std::is_signed_v<K>) {
        std::int64_t v = 0;
        if (!ParseIntKey(key, v, std::numeric_limits<K>::min(), std::numeric_limits<K>::max())) {
            c.Fail("dictionary key is not an integer in range");
            return false;
        }
        out = static_cast<K>(v);
        return true;
    } else if constexpr (std::is_integral_v<K>) {
        std::uint64_t v = 0;
        if (!ParseUIntKey(key, v, std::numeric_limits<K>::max())) {
            c.Fail("dictionary key is not an integer in range");
            return false;
        }
        out = static_cast<K>(v);
        return true;
    } else {
        static_assert(kAlwaysFalse<K>, "dictionary keys are texts, enums or integers");
    }
}

template <class V> bool PrepareVector(ReadContext&, void* target, std::size_t count) {
    auto& v = *static_cast<V*>(target);
    v.clear();
    v.reserve(count);
    return true;
}
// Element types for which null is a value of their own (an absent record); for any other, a null
// element or entry is faulty and dropped, never read as a blank one.
template <class T>
inline constexpr bool kHoldsNull =
    IsOptionalT<T>::value || IsUniquePtrT<T>::value || IsSharedPtrT<T>::value || std::is_same_v<T, JsonValue>;

template <class T> bool RefuseNullElement(ReadContext& c, JsonNode n) {
    if constexpr (kHoldsNull<T>) {
        return false;
    } else {
        if (!IsNull(n)) return false;
        c.Fail("null element; dropped");
        return true;
    }
}

template <class V> bool ReadVectorElement(ReadContext& c, JsonNode n, void* target, std::size_t) {
    if (RefuseNullElement<typename V::value_type>(c, n)) return false;
    typename V::value_type e{};
    if (!Read(c, n, e)) return false;
    static_cast<V*>(target)->push_back(std::move(e));
    return true;
}
template <class A> bool PrepareStdArray(ReadContext& c, void* target, std::size_t count) {
    constexpr std::size_t N = std::tuple_size_v<A>;
    (void)target;
    if (count != N) {
        c.Fail("expected " + std::to_string(N) + " elements, found " + std::to_string(count));
        return false;
    }
    return true;
}
template <class A> bool ReadStdArrayElement(ReadContext& c, JsonNode n, void* target, std::size_t index) {
    if (RefuseNullElement<typename A::value_type>(c, n)) return false; // keeps its constructed value
    return Read(c, n, (*static_cast<A*>(target))[index]);
}
template <class D> bool ReadDictionaryEntry(ReadContext& c, std::string_view key, JsonNode n, void* target) {
    typename D::key_type k{};
    if (!ParseKey(c, key, k)) return false;
    if (RefuseNullElement<typename D::mapped_type>(c, n)) return false;
    typename D::mapped_type v{};
    if (!Read(c, n, v)) return false;
    static_cast<D*>(target)->insert_or_assign(k, std::move(v));
    return true;
}

template <class T, std::size_t I> bool ReadFieldAt(ReadContext& c, JsonNode n, void* record) {
    constexpr auto& f = std::get<I>(kFieldsOf<T>);
    return Read(c, n, static_cast<T*>(record)->*(f.member));
}

template <class T> constexpr auto MakeFieldDescs() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<FieldDesc, sizeof...(I)>{
            FieldDesc{std::get<I>(kFieldsOf<T>).name, &ReadFieldAt<T, I>, FieldIsPlain<T, I>()}...};
    }
    (std::make_index_sequence<kFieldCount<T>>{});
}
template <class T> inline constexpr auto kFieldDescs = MakeFieldDescs<T>();

template <class T> bool Read(ReadContext& c, JsonNode n, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(c, n, out);
    } else if constexpr (std::is_enum_v<T>) {
        std::int64_t v = 0;
        if (!ReadEnum(c, n, EnumTableData<T>::table, v)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        std::int64_t v = 0;
        if (!ReadInt(c, n, v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        std::uint64_t v = 0;
        if (!ReadUInt(c, n, v, std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(c, n, out);
    } else if constexpr (std::is_same_v<T, double>) {
        return ReadDouble(c, n, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadString(c, n, out);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return ReadDate(c, n, out);
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        return ReadUntyped(c, n, out);
    } else if constexpr (IsOptionalT<T>::value) {
        if (IsNull(n)) {
            out.reset();
            return true;
        }
        if (out) return Read(c, n, *out);
        typename T::value_type v{};
        if (!Read(c, n, v)) return false;
        out.emplace(std::move(v));
        return true;
    } else if constexpr (IsUniquePtrT<T>::value) {
        if (IsNull(n)) {
            out.reset();
            return true;
        }
        if (out) return Read(c, n, *out);
        auto p = std::make_unique<typename T::element_type>();
        if (!Read(c, n, *p)) return false;
        out = std::move(p);
        return true;
    } else if constexpr (IsSharedPtrT<T>::value) {
        using U = typename T::element_type;
        if (IsNull(n)) {
            out.reset();
            return true;
        }
        // Fill in place only what nobody else holds.
        if (out && out.use_count() == 1) return Read(c, n, *out);
        std::shared_ptr<U> p;
        if constexpr (std::is_copy_constructible_v<U>)
            p = out ? std::make_shared<U>(*out) : std::make_shared<U>();
        else
            p = std::make_shared<U>();
        if (!Read(c, n, *p)) return false;
        out = std::move(p);
        return true;
    } else if constexpr (IsVectorT<T>::value) {
        if (IsNull(n)) {
            out.clear();
            return true;
        }
        return ReadArray(c, n, &out, &PrepareVector<T>, &ReadVectorElement<T>);
    } else if constexpr (IsStdArrayT<T>::value) {
        if (IsNull(n)) return true;
        return ReadArray(c, n, &out, &PrepareStdArray<T>, &ReadStdArrayElement<T>);
    } else if constexpr (IsDictionaryT<T>::value) {
        if (IsNull(n)) {
            out.clear();
            return true;
        }
        return ReadEntries(c, n, &out, &ReadDictionaryEntry<T>);
    } else if constexpr (JsonRecord<T>) {
        return ReadRecord(c, n, &out, kFieldDescs<T>.data(), kFieldDescs<T>.size());
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this type: give it a field list (core/Fields.h)");
    }
}

template <class T> bool ReadRoot(ReadContext& c, JsonNode n, void* out) {
    auto& result = *static_cast<std::optional<T>*>(out);
    result.emplace();
    if (Read(c, n, *result)) return true;
    result.reset();
    return false;
}

template <class T> struct CountedRead {
    std::optional<T> result;
    std::size_t faults = 0;
};
template <class T> bool ReadRootCounted(ReadContext& c, JsonNode n, void* out) {
    auto& read = *static_cast<CountedRead<T>*>(out);
    const bool ok = ReadRoot<T>(c, n, &read.result);
    read.faults = c.faults;
    return ok;
}

} // namespace json_detail

class JSON {
public:
    static constexpr std::size_t kDefaultMaxBytes = engine::kJsonMaxBytes;
    static constexpr int kMaxDepth = json_detail::kMaxDepth;

    // General form.
    template <class T> static std::string To(const T& value) {
        json_detail::Writer w(json_detail::Form::General);
        json_detail::Write(w, value);
        return w.Finish();
    }
    // General form into buffer (see engine::JsonWriter): reserve about the text's size, get the text.
    template <class T> static std::string To(const T& value, std::string buffer) {
        json_detail::Writer w(json_detail::Form::General, std::move(buffer));
        json_detail::Write(w, value);
        return w.Finish();
    }
    template <class T>
    static std::optional<T> From(std::string_view json, std::size_t maxBytes = kDefaultMaxBytes) {
        return ReadAs<T>(json, maxBytes, json_detail::Form::General);
    }
    // What a read had to give up to yield its value; none when the text was read whole.
    struct ReadReport {
        // Members kept at their constructed value, list elements and dictionary entries dropped.
        std::size_t faults = 0;
    };
    // The general form, telling what the reading gave up (a record that only partly read).
    template <class T>
    static std::optional<T> From(std::string_view json, ReadReport& report,
                                 std::size_t maxBytes = kDefaultMaxBytes) {
        json_detail::CountedRead<T> read;
        json_detail::ReadText(json, maxBytes, json_detail::Form::General, &read,
                              &json_detail::ReadRootCounted<T>);
        report.faults = read.result ? read.faults : 0;
        return std::move(read.result);
    }
    template <class T> static std::optional<T> From(const JsonValue& value) {
        return From<T>(std::string_view(value.text));
    }
    // An untyped member holding value.
    template <class T> static JsonValue ToValue(const T& value) { return JsonValue(To(value)); }

    // Plain form.
    template <class T> static std::string UTo(const T& value) {
        static_assert(json_detail::kIsPlainType<T>, "this type is not carried by the plain form");
        json_detail::Writer w(json_detail::Form::Plain);
        json_detail::Write(w, value);
        return w.Finish();
    }
    template <class T>
    static std::optional<T> UFrom(std::string_view json, std::size_t maxBytes = kDefaultMaxBytes) {
        static_assert(json_detail::kIsPlainType<T>, "this type is not carried by the plain form");
        return ReadAs<T>(json, maxBytes, json_detail::Form::Plain);
    }

private:
    template <class T>
    static std::optional<T> ReadAs(std::string_view json, std::size_t maxBytes, json_detail::Form form) {
        std::optional<T> result;
        json_detail::ReadText(json, maxBytes, form, &result, &json_detail::ReadRoot<T>);
        return result;
    }
};

} // namespace pcw
