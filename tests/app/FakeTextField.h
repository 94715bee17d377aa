// A text field in memory for the field helpers' tests: it keeps its text, enabled state and
// background, and counts how often its text was set.
#pragma once

#include <string>
#include <string_view>

#include "app/TextField.h"

class FakeTextField : public TextField {
public:
    explicit FakeTextField(std::string text = {}, bool enabled = true)
        : text_(std::move(text)), enabled_(enabled) {}

    std::string Text() const override { return text_; }
    void SetText(std::string_view text) override {
        text_ = text;
        ++setTextCount_;
    }
    bool IsEnabled() const override { return enabled_; }
    void SetBackground(FieldBackground background) override { background_ = background; }

    FieldBackground Background() const { return background_; }
    int SetTextCount() const { return setTextCount_; }

private:
    std::string text_;
    bool enabled_;
    // A fresh control paints neither colour of ours; the tests read what the helpers set.
    FieldBackground background_ = FieldBackground::Value;
    int setTextCount_ = 0;
};
