// The label of a process relay.
#include "app/ProcessRelayLabel.h"

#include "app/AppTexts.h"
#include "model/GTextFormat.h"

std::string ProcessRelayLabel(std::string_view name, int number) {
    if (!name.empty())
        return std::string(name);
    return std::string(AppText(AppStringId::ProcessRelay)) + FormatInt(number);
}
