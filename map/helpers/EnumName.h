#pragma once
// The member name of a kind value from its kind's table of names, indexed by value; a value outside
// the table gives its number as text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kartovel::Models::Enums {
template <class Enum, std::size_t N>
std::string EnumName(const std::array<std::string_view, N>& names, Enum value) {
    const auto i = static_cast<std::int32_t>(value);
    if (i < 0 || i >= static_cast<std::int32_t>(names.size())) return std::to_string(i);
    return std::string(names[static_cast<std::size_t>(i)]);
}
}  // namespace Kartovel::Models::Enums
