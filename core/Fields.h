#pragma once
// The field list of a stored record. A record names its stored fields once, in declaration order,
// and that one list drives both JSON forms (JSON::To/From and JSON::UTo/UFrom in core/JSON.h).
//
// The usual case, one line inside the struct:
//
//     struct Currency {
//         double dollars = 500;
//         double bitcoin = 0;
//         int shownDigits = 2; // not stored: simply left out of the list
//         PCW_FIELDS(Currency, dollars, bitcoin)
//     };
//
// A field that only the general form carries gets a flag; write the list out with PCW_FIELD:
//
//     struct Message {
//         std::string text;
//         int kind = 0;
//         std::string draft;
//         static constexpr auto Fields() {
//             return pcw::FieldList(PCW_FIELD(Message, text), PCW_FIELD(Message, kind),
//                                   PCW_FIELD(Message, draft, pcw::kGeneralOnly));
//         }
//     };
//
// A record type that the plain form never carries (it holds dictionaries, date-times...) says so with
// PCW_GENERAL_FORM_ONLY inside the struct; the plain writer then leaves out fields of that type, and
// UTo/UFrom on it does not compile.
//
// Dictionaries, date-times and untyped members are left out of the plain form by their type, with no flag.
// A type that cannot be edited gets its list from a free function found by argument-dependent lookup:
//
//     constexpr auto Fields(std::type_identity<Outside>) { return pcw::FieldList(PCW_FIELD(Outside, a)); }
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace pcw {

enum FieldFlags : unsigned {
    kFieldDefault = 0,
    kGeneralOnly = 1u << 0, // left out of the plain form
};

template <class C, class M> struct FieldInfo {
    using Member = M;
    std::string_view name;
    M C::*member;
    unsigned flags = kFieldDefault;
};

template <class C, class M>
constexpr FieldInfo<C, M> Field(std::string_view name, M C::*member, unsigned flags = kFieldDefault) {
    return {name, member, flags};
}

template <class... F> constexpr auto FieldList(F... fields) {
    return std::make_tuple(fields...);
}

template <class T>
concept HasMemberFields = requires {
    T::Fields();
};
template <class T>
concept HasFreeFields = requires {
    Fields(std::type_identity<T>{});
};

// A type with a field list: written as a JSON object.
template <class T>
concept JsonRecord = std::is_class_v<T> &&(HasMemberFields<T> || HasFreeFields<T>);

template <JsonRecord T> constexpr auto FieldsOf() {
    if constexpr (HasMemberFields<T>)
        return T::Fields();
    else
        return Fields(std::type_identity<T>{});
}

template <JsonRecord T> inline constexpr auto kFieldsOf = FieldsOf<T>();

template <JsonRecord T>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(kFieldsOf<T>)>>;

template <class T>
concept GeneralFormOnlyRecord = JsonRecord<T> && requires {
    requires T::pcwGeneralFormOnly;
};

} // namespace pcw

// ---- macros -------------------------------------------------------------------------------------------

#define PCW_FIELD(Type, name, ...) ::pcw::Field(#name, &Type::name __VA_OPT__(, ) __VA_ARGS__)

#define PCW_FIELDS(Type, ...)                                                                                \
    static constexpr auto Fields() {                                                                         \
        return ::pcw::FieldList(PCW_FIELDS_EACH_(Type, __VA_ARGS__));                                        \
    }

#define PCW_GENERAL_FORM_ONLY static constexpr bool pcwGeneralFormOnly = true;

// Applies PCW_FIELD to each name, comma-separated (up to 256 names).
#define PCW_FIELDS_PARENS_ ()
#define PCW_FIELDS_EXPAND_(...)                                                                              \
    PCW_FIELDS_EXPAND4_(PCW_FIELDS_EXPAND4_(PCW_FIELDS_EXPAND4_(PCW_FIELDS_EXPAND4_(__VA_ARGS__))))
#define PCW_FIELDS_EXPAND4_(...)                                                                             \
    PCW_FIELDS_EXPAND3_(PCW_FIELDS_EXPAND3_(PCW_FIELDS_EXPAND3_(PCW_FIELDS_EXPAND3_(__VA_ARGS__))))
#define PCW_FIELDS_EXPAND3_(...)                                                                             \
    PCW_FIELDS_EXPAND2_(PCW_FIELDS_EXPAND2_(PCW_FIELDS_EXPAND2_(PCW_FIELDS_EXPAND2_(__VA_ARGS__))))
#define PCW_FIELDS_EXPAND2_(...)                                                                             \
    PCW_FIELDS_EXPAND1_(PCW_FIELDS_EXPAND1_(PCW_FIELDS_EXPAND1_(PCW_FIELDS_EXPAND1_(__VA_ARGS__))))
#define PCW_FIELDS_EXPAND1_(...) __VA_ARGS__
#define PCW_FIELDS_EACH_(Type, ...) __VA_OPT__(PCW_FIELDS_EXPAND_(PCW_FIELDS_EACH_HELPER_(Type, __VA_ARGS__)))
#define PCW_FIELDS_EACH_HELPER_(Type, a1, ...)                                                               \
    PCW_FIELD(Type, a1) __VA_OPT__(, PCW_FIELDS_EACH_AGAIN_ PCW_FIELDS_PARENS_(Type, __VA_ARGS__))
#define PCW_FIELDS_EACH_AGAIN_() PCW_FIELDS_EACH_HELPER_
