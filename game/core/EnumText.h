#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace game {

/// One member of a named enumeration: its value and its name exactly as written in code.
struct EnumMember {
    std::int32_t value;
    std::string_view name;
};

/// An enumeration declared with GAME_NAMED_ENUM, whose member names can be turned into text and back.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumMembersOf(e) } -> std::convertible_to<std::span<const EnumMember>>;
};

/// Every member of `E`, in declaration order.
template <NamedEnum E> constexpr std::span<const EnumMember> Members() {
    return EnumMembersOf(E{});
}

/// The member name of `value` ("STORY_MODE"), or an empty view when no member has that value.
template <NamedEnum E> constexpr std::string_view ToString(E value) {
    for (const EnumMember& m : Members<E>()) {
        if (m.value == static_cast<std::int32_t>(value)) {
            return m.name;
        }
    }
    return {};
}

/// The member named exactly `name` (case-sensitive), or none.
template <NamedEnum E> constexpr std::optional<E> FromString(std::string_view name) {
    for (const EnumMember& m : Members<E>()) {
        if (m.name == name) {
            return static_cast<E>(m.value);
        }
    }
    return std::nullopt;
}

/// True when some member of `E` has `value`.
template <NamedEnum E> constexpr bool IsDefined(E value) {
    return !ToString(value).empty();
}

} // namespace game

// Declares `enum class Type : std::int32_t` from one member table and registers its names, so a
// member is named in one place only. The table is a macro taking X and listing X(Name, value).
#define GAME_ENUM_MEMBER_DECL(memberName, memberValue) memberName = (memberValue),
#define GAME_ENUM_MEMBER_TEXT(memberName, memberValue) ::game::EnumMember{(memberValue), #memberName},
#define GAME_NAMED_ENUM(Type, MEMBERS)                                                                       \
    enum class Type : std::int32_t { MEMBERS(GAME_ENUM_MEMBER_DECL) };                                       \
    inline constexpr ::game::EnumMember Type##MemberTable[] = {MEMBERS(GAME_ENUM_MEMBER_TEXT)};              \
    constexpr std::span<const ::game::EnumMember> EnumMembersOf(Type) {                                      \
        return Type##MemberTable;                                                                            \
    }
