// The label of an unnamed process relay in both languages.
#include <gtest/gtest.h>

#include "app/ProcessRelayLabel.h"
#include "tests/support/UiLanguageScope.h"

namespace {

TEST(ProcessRelayLabel, NamesAnUnnamedRelayByItsNumber) {
    EXPECT_EQ(ProcessRelayLabel("Coolant", 2), "Coolant");
    {
        UiLanguageScope english(1);
        EXPECT_EQ(ProcessRelayLabel("", 2), "Process Relay2");
    }
    UiLanguageScope german(0);
    EXPECT_EQ(ProcessRelayLabel("", 2), "Prozessrelais2");
}

} // namespace
