// The configuration record: defaults, deep copies and the active configuration.
#include "cncconfig/CNCConfig.h"

#include <algorithm>

#include "cncconfig/CNCTexts.h"
#include "model/GTextFormat.h"

CNCConfig gCNCConfig;

CNCConfig::CNCConfig() {
    machine = gTextNameMachine.Text();
    for (int relay = 0; relay < kCNCRelayCount; ++relay)
        name_relays[relay] = FormatText("%s%d", std::string(gTextNameRelay.Text()).c_str(), relay + 1);
    name_process1 = gTextNameProcess1.Text();
    name_process2 = gTextNameProcess2.Text();
}

CNCConfig::CNCConfig(const CNCConfig& other)
    : CNCConfigValues(other), macros_(CNCMacro::CloneList(other.Macros())) {
    UpdateResolution();
}

CNCConfig& CNCConfig::operator=(const CNCConfig& other) {
    Assign(other);
    return *this;
}

void CNCConfig::Assign(const CNCConfig& source) {
    if (&source == this)
        return;
    static_cast<CNCConfigValues&>(*this) = source;
    UpdateResolution();
    macros_ = CNCMacro::CloneList(source.Macros());
}

void CNCConfig::UpdateResolution() {
    resolution = ResolutionOf(digits);
}

double CNCConfig::ResolutionOf(int32_t digits) {
    // Repeated multiplication by ten is exact up to 10^22, and one division then rounds once, so
    // 4 digits give exactly the double nearest to 0.0001. Past 10^400 the power is infinite
    // anyway, so a huge digit count read from a file costs no time.
    const int64_t exponent = std::min<int64_t>(digits < 0 ? -int64_t{digits} : int64_t{digits}, 400);
    double power = 1.0;
    for (int64_t step = 0; step < exponent; ++step)
        power *= 10.0;
    return digits < 0 ? power : 1.0 / power;
}

std::string CNCConfig::FileExtension() {
    return gCNCConfig.fileext;
}

const CNCMacro* CNCFindMacro(std::string_view name) {
    return CNCMacro::FindByName(gCNCConfig.Macros(), name);
}
