// The feed units with their names and their factors from mm/s.
#include "app/FeedUnits.h"

#include <cstdint>

#include "cncconfig/CNCConfig.h"

namespace {

struct FeedUnit {
    std::string_view name;
    double factorFromMmPerS;
};

// Indexed by the configuration's feed_unit; an inch is 25.4 mm.
constexpr FeedUnit kFeedUnits[] = {
    {"mm/s", 1.0}, {"0.1 mm/s", 10.0}, {"mm/min", 60.0}, {"inch/s", 1.0 / 25.4}, {"inch/min", 60.0 / 25.4},
};
constexpr FeedUnit kUnknownFeedUnit = {"", 1.0};

const FeedUnit& ActiveFeedUnit() {
    const int32_t unit = gCNCConfig.feed_unit;
    return unit >= 0 && unit < static_cast<int32_t>(std::size(kFeedUnits)) ? kFeedUnits[unit]
                                                                           : kUnknownFeedUnit;
}

} // namespace

std::string_view FeedUnitName() {
    return ActiveFeedUnit().name;
}

double FeedUnitFactor() {
    return ActiveFeedUnit().factorFromMmPerS;
}
