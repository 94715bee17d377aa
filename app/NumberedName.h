// The next version of a name, for "save as a new version" and numbered copies.
#pragma once

#include <string>
#include <string_view>

// The name with its trailing decimal number counted up by one, leading zeros dropped ("Part9"
// gives "Part10", "Part_V9" "Part_V10", "007" "8"), or the name followed by "_V1" when it ends in
// no digit ("Plate" gives "Plate_V1", "" gives "_V1"). The number may have any length: the count
// goes on in decimal digits and never wraps.
std::string NextNumberedName(std::string_view name);
