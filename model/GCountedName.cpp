// Trailing numbers of names and the two name counters.
#include "model/GCountedName.h"

// Splits trailing digits off names and builds numbered names by appending a count taken from the
// active document's name counts, under one of the two counters defined here.
constinit const GNameCounter gNameCounter{1};
constinit const GNameCounter gNameCounterAlt{0};

namespace {

std::string AppendCounter(std::string_view text, const GNameCounter& counter) {
    std::string name(text);
    name += std::to_string(GCurrentNameCounts().Take(counter, text));
    return name;
}

} // namespace

void SplitTrailingNumber(std::string& name, std::string& digits) {
    size_t stemLength = name.size();
    while (stemLength > 0 && name[stemLength - 1] >= '0' && name[stemLength - 1] <= '9')
        --stemLength;
    // The digits stay text, so leading zeros survive: "A007" gives "A" and "007".
    digits = name.substr(stemLength);
    name.resize(stemLength);
}

std::string MakeCountedName(std::string_view text) {
    return AppendCounter(text, gNameCounter);
}
std::string MakeCountedNameAlt(std::string_view text) {
    return AppendCounter(text, gNameCounterAlt);
}
