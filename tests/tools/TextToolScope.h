// Restores the text tool's remembered kind and fonts around a test.
#pragma once

#include "tools/TextTool.h"

struct TextToolScope {
    TextToolScope() { TextToolReset(); }
    ~TextToolScope() { TextToolReset(); }
    TextToolScope(const TextToolScope&) = delete;
    TextToolScope& operator=(const TextToolScope&) = delete;
};
