/*
 * Turns a list of enum members into a constexpr table of value and name pairs and searches it in
 * both directions. ENGINE_ENUM_NAMES counts its arguments, pastes that count onto ENGINE_DETAIL_E
 * to pick the macro that emits one entry per member, and wraps the entries in a specialisation of
 * EnumNames. The NamedEnum concept detects that specialisation and guards the lookup templates,
 * which scan the table front to back. The table must therefore be visible before the first lookup
 * on its enum.
 */
#pragma once
// Names of enum members, for JSON and templates: a value is written as its member name and an
// unknown name is a failure, never a silent default. One table per enum, declared next to it:
//   ENGINE_ENUM_NAMES(game::LockType, NONE, COINS, VIDEO)
// (at global scope; members without a name in the table cannot be read or written).

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

// One row of a table. It stays an aggregate because ENGINE_DETAIL_ENTRY fills it with braces in
// this member order, value first.
template <class E> struct EnumEntry {
    E m_value;
    // Views the string literal made by #m, which lives as long as the program, so names handed out
    // by the lookups do not dangle.
    std::string_view m_name;
};

// Specialised by ENGINE_ENUM_NAMES with a static array k_entries.
template <class E> struct EnumNames;

// EnumNames is only declared for the general case, so for an enum without a table the requires
// expression is simply false. The lookups then drop out of overload resolution, and other
// templates can test NamedEnum to treat such enums differently.
template <class E> concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::k_entries; };

// Compares the bare member name exactly, case included: with the table NONE, COINS, VIDEO, "COINS"
// gives the value, while "coins" and "LockType::COINS" give nullopt.
template <NamedEnum E> std::optional<E> EnumFromName(std::string_view in_name) {
    for (const EnumEntry<E>& entry : EnumNames<E>::k_entries) {
        if (entry.m_name == in_name) return entry.m_value;
    }
    return std::nullopt;
}

// The member's name, or empty for a value the table does not hold.
template <NamedEnum E> std::string_view EnumToName(E in_value) {
    // The first match wins, which matters when two members share a value. With OLD = 1 and CURRENT
    // = 1 listed in that order, both names can be read, but the value 1 is written as OLD; the
    // order of the list picks the written name.
    for (const EnumEntry<E>& entry : EnumNames<E>::k_entries) {
        if (entry.m_value == in_value) return entry.m_name;
    }
    // No entry can have an empty name, since #m spells a member, so an empty result clearly means
    // not found. Values cast from integers or combined from flags can end here.
    return {};
}

// The span covers the static table itself, in the order the members were listed, and stays valid
// for the whole program.
template <NamedEnum E> std::span<const EnumEntry<E>> EnumEntries() { return EnumNames<E>::k_entries; }

} // namespace engine

// --- Table generation

#define ENGINE_DETAIL_ENTRY(T, m) ::engine::EnumEntry<T>{T::m, #m},
// Counts the arguments by sliding a descending list. For NONE, COINS, VIDEO the names fill _1 to
// _3, 100 lands in _4, 99 in _5 and so on down to 4 in _100, which leaves 3 for N. An empty list
// still counts as 1, and the entry then fails to compile because no member follows T::.
#define ENGINE_DETAIL_COUNT(...) ENGINE_DETAIL_COUNT_N(__VA_ARGS__, 100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76, 75, 74, 73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
// Answers its 101st argument. With more than 100 members N would be a member name instead of a
// number, and the pasted ENGINE_DETAIL_E macro would not exist, so the table does not compile.
#define ENGINE_DETAIL_COUNT_N(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, _65, _66, _67, _68, _69, _70, _71, _72, _73, _74, _75, _76, _77, _78, _79, _80, _81, _82, _83, _84, _85, _86, _87, _88, _89, _90, _91, _92, _93, _94, _95, _96, _97, _98, _99, _100, N, ...) N
// The extra step lets the arguments expand before ## joins them. Pasting directly would glue
// ENGINE_DETAIL_E to the word ENGINE_DETAIL_COUNT rather than to its result, such as 3.
#define ENGINE_DETAIL_CAT(a, b) ENGINE_DETAIL_CAT_I(a, b)
#define ENGINE_DETAIL_CAT_I(a, b) a##b
// Ends the chain. Each entry brings its own trailing comma, so the steps need none between them,
// and the comma after the last entry is allowed in a braced list. Arguments are macro-expanded on
// their way here, so a member whose name is also a defined macro would reach T::m and #m already
// replaced.
#define ENGINE_DETAIL_E1(T, m) ENGINE_DETAIL_ENTRY(T, m)
// Each step emits the first member and passes the rest to the macro one lower: E3 with NONE,
// COINS, VIDEO emits NONE, E2 emits COINS and E1 emits VIDEO, keeping the listed order. The steps
// are separate macros because the preprocessor does not expand a macro again inside its own
// expansion.
#define ENGINE_DETAIL_E2(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E1(T, __VA_ARGS__)
#define ENGINE_DETAIL_E3(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E2(T, __VA_ARGS__)
#define ENGINE_DETAIL_E4(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E3(T, __VA_ARGS__)
#define ENGINE_DETAIL_E5(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E4(T, __VA_ARGS__)
#define ENGINE_DETAIL_E6(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E5(T, __VA_ARGS__)
#define ENGINE_DETAIL_E7(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E6(T, __VA_ARGS__)
#define ENGINE_DETAIL_E8(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E7(T, __VA_ARGS__)
#define ENGINE_DETAIL_E9(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E8(T, __VA_ARGS__)
#define ENGINE_DETAIL_E10(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E9(T, __VA_ARGS__)
#define ENGINE_DETAIL_E11(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E10(T, __VA_ARGS__)
#define ENGINE_DETAIL_E12(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E11(T, __VA_ARGS__)
#define ENGINE_DETAIL_E13(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E12(T, __VA_ARGS__)
#define ENGINE_DETAIL_E14(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E13(T, __VA_ARGS__)
#define ENGINE_DETAIL_E15(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E14(T, __VA_ARGS__)
#define ENGINE_DETAIL_E16(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E15(T, __VA_ARGS__)
#define ENGINE_DETAIL_E17(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E16(T, __VA_ARGS__)
#define ENGINE_DETAIL_E18(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E17(T, __VA_ARGS__)
#define ENGINE_DETAIL_E19(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E18(T, __VA_ARGS__)
#define ENGINE_DETAIL_E20(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E19(T, __VA_ARGS__)
#define ENGINE_DETAIL_E21(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E20(T, __VA_ARGS__)
#define ENGINE_DETAIL_E22(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E21(T, __VA_ARGS__)
#define ENGINE_DETAIL_E23(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E22(T, __VA_ARGS__)
#define ENGINE_DETAIL_E24(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E23(T, __VA_ARGS__)
#define ENGINE_DETAIL_E25(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E24(T, __VA_ARGS__)
#define ENGINE_DETAIL_E26(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E25(T, __VA_ARGS__)
#define ENGINE_DETAIL_E27(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E26(T, __VA_ARGS__)
#define ENGINE_DETAIL_E28(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E27(T, __VA_ARGS__)
#define ENGINE_DETAIL_E29(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E28(T, __VA_ARGS__)
#define ENGINE_DETAIL_E30(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E29(T, __VA_ARGS__)
#define ENGINE_DETAIL_E31(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E30(T, __VA_ARGS__)
#define ENGINE_DETAIL_E32(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E31(T, __VA_ARGS__)
#define ENGINE_DETAIL_E33(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E32(T, __VA_ARGS__)
#define ENGINE_DETAIL_E34(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E33(T, __VA_ARGS__)
#define ENGINE_DETAIL_E35(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E34(T, __VA_ARGS__)
#define ENGINE_DETAIL_E36(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E35(T, __VA_ARGS__)
#define ENGINE_DETAIL_E37(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E36(T, __VA_ARGS__)
#define ENGINE_DETAIL_E38(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E37(T, __VA_ARGS__)
#define ENGINE_DETAIL_E39(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E38(T, __VA_ARGS__)
#define ENGINE_DETAIL_E40(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E39(T, __VA_ARGS__)
#define ENGINE_DETAIL_E41(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E40(T, __VA_ARGS__)
#define ENGINE_DETAIL_E42(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E41(T, __VA_ARGS__)
#define ENGINE_DETAIL_E43(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E42(T, __VA_ARGS__)
#define ENGINE_DETAIL_E44(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E43(T, __VA_ARGS__)
#define ENGINE_DETAIL_E45(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E44(T, __VA_ARGS__)
#define ENGINE_DETAIL_E46(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E45(T, __VA_ARGS__)
#define ENGINE_DETAIL_E47(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E46(T, __VA_ARGS__)
#define ENGINE_DETAIL_E48(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E47(T, __VA_ARGS__)
#define ENGINE_DETAIL_E49(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E48(T, __VA_ARGS__)
#define ENGINE_DETAIL_E50(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E49(T, __VA_ARGS__)
#define ENGINE_DETAIL_E51(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E50(T, __VA_ARGS__)
#define ENGINE_DETAIL_E52(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E51(T, __VA_ARGS__)
#define ENGINE_DETAIL_E53(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E52(T, __VA_ARGS__)
#define ENGINE_DETAIL_E54(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E53(T, __VA_ARGS__)
#define ENGINE_DETAIL_E55(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E54(T, __VA_ARGS__)
#define ENGINE_DETAIL_E56(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E55(T, __VA_ARGS__)
#define ENGINE_DETAIL_E57(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E56(T, __VA_ARGS__)
#define ENGINE_DETAIL_E58(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E57(T, __VA_ARGS__)
#define ENGINE_DETAIL_E59(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E58(T, __VA_ARGS__)
#define ENGINE_DETAIL_E60(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E59(T, __VA_ARGS__)
#define ENGINE_DETAIL_E61(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E60(T, __VA_ARGS__)
#define ENGINE_DETAIL_E62(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E61(T, __VA_ARGS__)
#define ENGINE_DETAIL_E63(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E62(T, __VA_ARGS__)
#define ENGINE_DETAIL_E64(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E63(T, __VA_ARGS__)
#define ENGINE_DETAIL_E65(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E64(T, __VA_ARGS__)
#define ENGINE_DETAIL_E66(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E65(T, __VA_ARGS__)
#define ENGINE_DETAIL_E67(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E66(T, __VA_ARGS__)
#define ENGINE_DETAIL_E68(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E67(T, __VA_ARGS__)
#define ENGINE_DETAIL_E69(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E68(T, __VA_ARGS__)
#define ENGINE_DETAIL_E70(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E69(T, __VA_ARGS__)
#define ENGINE_DETAIL_E71(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E70(T, __VA_ARGS__)
#define ENGINE_DETAIL_E72(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E71(T, __VA_ARGS__)
#define ENGINE_DETAIL_E73(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E72(T, __VA_ARGS__)
#define ENGINE_DETAIL_E74(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E73(T, __VA_ARGS__)
#define ENGINE_DETAIL_E75(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E74(T, __VA_ARGS__)
#define ENGINE_DETAIL_E76(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E75(T, __VA_ARGS__)
#define ENGINE_DETAIL_E77(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E76(T, __VA_ARGS__)
#define ENGINE_DETAIL_E78(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E77(T, __VA_ARGS__)
#define ENGINE_DETAIL_E79(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E78(T, __VA_ARGS__)
#define ENGINE_DETAIL_E80(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E79(T, __VA_ARGS__)
#define ENGINE_DETAIL_E81(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E80(T, __VA_ARGS__)
#define ENGINE_DETAIL_E82(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E81(T, __VA_ARGS__)
#define ENGINE_DETAIL_E83(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E82(T, __VA_ARGS__)
#define ENGINE_DETAIL_E84(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E83(T, __VA_ARGS__)
#define ENGINE_DETAIL_E85(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E84(T, __VA_ARGS__)
#define ENGINE_DETAIL_E86(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E85(T, __VA_ARGS__)
#define ENGINE_DETAIL_E87(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E86(T, __VA_ARGS__)
#define ENGINE_DETAIL_E88(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E87(T, __VA_ARGS__)
#define ENGINE_DETAIL_E89(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E88(T, __VA_ARGS__)
#define ENGINE_DETAIL_E90(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E89(T, __VA_ARGS__)
#define ENGINE_DETAIL_E91(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E90(T, __VA_ARGS__)
#define ENGINE_DETAIL_E92(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E91(T, __VA_ARGS__)
#define ENGINE_DETAIL_E93(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E92(T, __VA_ARGS__)
#define ENGINE_DETAIL_E94(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E93(T, __VA_ARGS__)
#define ENGINE_DETAIL_E95(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E94(T, __VA_ARGS__)
#define ENGINE_DETAIL_E96(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E95(T, __VA_ARGS__)
#define ENGINE_DETAIL_E97(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E96(T, __VA_ARGS__)
#define ENGINE_DETAIL_E98(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E97(T, __VA_ARGS__)
#define ENGINE_DETAIL_E99(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E98(T, __VA_ARGS__)
// The longest list supported. Raising the limit takes three changes that must agree: further steps
// here, further parameters before N in ENGINE_DETAIL_COUNT_N, and higher numbers at the front of
// the list in ENGINE_DETAIL_COUNT.
#define ENGINE_DETAIL_E100(T, m, ...) ENGINE_DETAIL_ENTRY(T, m) ENGINE_DETAIL_E99(T, __VA_ARGS__)

// Type must already be defined with its members, and is best written fully qualified, as the
// specialisation is named from global scope. The array takes its size from the entries, and being
// a static constexpr member it is implicitly inline, so the header may be included in many
// sources. The closing semicolon is left to the user of the macro.
#define ENGINE_ENUM_NAMES(Type, ...)                                                                   \
    template <> struct engine::EnumNames<Type> {                                                       \
        static constexpr ::engine::EnumEntry<Type> k_entries[] = {                                     \
            ENGINE_DETAIL_CAT(ENGINE_DETAIL_E, ENGINE_DETAIL_COUNT(__VA_ARGS__))(Type, __VA_ARGS__)};  \
    }
