// A global held for the length of a scope: the value is saved when the guard is made and put back
// when it goes, on every path out (an ASSERT included), so one test's setting cannot reach the
// next.
#pragma once

#include <utility>

template <class T> class SavedValue {
public:
    explicit SavedValue(T& value) : value_(value), saved_(value) {}
    SavedValue(T& value, T replacement) : value_(value), saved_(value) { value_ = std::move(replacement); }
    ~SavedValue() { value_ = std::move(saved_); }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    T& value_;
    T saved_;
};
