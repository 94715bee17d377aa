// The label of a process relay.
#include "app/ProcessRelayLabel.h"

#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

namespace {

// String 147 of the string table.
constexpr LocalizedText kTextProcessRelay("Prozessrelais", "Process Relay", "{{relay.process}}");

} // namespace

std::string ProcessRelayLabel(std::string_view name, int number) {
    if (!name.empty())
        return std::string(name);
    return std::string(kTextProcessRelay.Text()) + FormatInt(number);
}
