// The label of a process relay of the CNC configuration.
#pragma once

#include <string>
#include <string_view>

// The relay's own name; for an unnamed relay "Process Relay" ("Prozessrelais" in German) directly
// followed by its number: "Process Relay2".
std::string ProcessRelayLabel(std::string_view name, int number);
