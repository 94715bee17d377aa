// The feed units with their names and their factors from mm/s.
#include "app/FeedUnits.h"

#include <cstdint>

#include <array>

#include "app/StaticTables.h"
#include "cncconfig/CNCConfig.h"

namespace {

// Indexed by the configuration's feed_unit, as the names are; an inch is 25.4 mm.
constexpr std::array<double, gFeedUnitNames.size()> kFactorsFromMmPerS = {1.0, 10.0, 60.0, 1.0 / 25.4,
                                                                          60.0 / 25.4};

bool IsKnownUnit(int32_t unit) {
    return unit >= 0 && unit < static_cast<int32_t>(gFeedUnitNames.size());
}

} // namespace

std::string_view FeedUnitName() {
    return FeedUnitName(gCNCConfig.feed_unit);
}

std::string_view FeedUnitName(int32_t feedUnit) {
    return IsKnownUnit(feedUnit) ? gFeedUnitNames[static_cast<size_t>(feedUnit)] : std::string_view();
}

double FeedUnitFactor() {
    const int32_t unit = gCNCConfig.feed_unit;
    return IsKnownUnit(unit) ? kFactorsFromMmPerS[static_cast<size_t>(unit)] : 1.0;
}
