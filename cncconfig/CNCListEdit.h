// The editing of the tool, material and machine lists through a current index and an edit
// record, in one place: move the current element, take it out into the edit record. The index
// is a valid position or -1 after every operation. Callers renumber when these return true.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

template <typename T> bool CNCListHasIndex(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// The current element changes places with the next one and `current` follows it; false (nothing
// changed) at the end or without a current element.
template <typename T> bool CNCListMoveDown(std::vector<T>& list, int32_t& current) {
    if (!CNCListHasIndex(list, current) || !CNCListHasIndex(list, current + 1))
        return false;
    std::swap(list[static_cast<size_t>(current)], list[static_cast<size_t>(current + 1)]);
    ++current;
    return true;
}

// The same with the previous element.
template <typename T> bool CNCListMoveUp(std::vector<T>& list, int32_t& current) {
    if (!CNCListHasIndex(list, current) || current == 0)
        return false;
    std::swap(list[static_cast<size_t>(current)], list[static_cast<size_t>(current - 1)]);
    --current;
    return true;
}

// Takes the current element out into `edit`; the only element is dropped and `edit` stays.
// Afterwards no element is current. False (nothing changed) without a current element.
template <typename T> bool CNCListRemoveCurrent(std::vector<T>& list, int32_t& current, T& edit) {
    if (!CNCListHasIndex(list, current))
        return false;
    if (list.size() == 1) {
        list.clear();
    } else {
        edit = std::move(list[static_cast<size_t>(current)]);
        list.erase(list.begin() + current);
    }
    current = -1;
    return true;
}
