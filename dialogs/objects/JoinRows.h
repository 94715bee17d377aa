// One control table made of several in order, for dialogs that share a run of rows:
//     constexpr auto kRows = JoinRows(std::array{ownRow}, kSharedRows);
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

template <class Row, std::size_t... N>
constexpr std::array<Row, (N + ...)> JoinRows(const std::array<Row, N>&... parts) {
    std::array<Row, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return joined;
}
