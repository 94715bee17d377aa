// The unit in which fields show feeds. Feeds are stored in mm/s; the active CNC configuration's
// `feed_unit` (0 mm/s, 1 0.1 mm/s, 2 mm/min, 3 inch/s, 4 inch/min) chooses what the user sees.
#pragma once

#include <cstdint>
#include <string_view>

// The name of the active feed unit ("mm/min" for 2); empty for a value outside 0..4.
std::string_view FeedUnitName();
// The name of a configuration's feed unit, as above.
std::string_view FeedUnitName(int32_t feedUnit);

// The factor from mm/s to the active feed unit (60 for mm/min, 1/25.4 for inch/s); 1 for a value
// outside 0..4.
double FeedUnitFactor();
