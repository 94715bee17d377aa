// Seeded random controller configurations for the round trips of the "*.ccnf" file and the
// machine list: every stored field set, texts from the shared random texts (program texts line by
// line at the 255-byte limit, single-line texts whole), numbers at the ends of their ranges and
// finer than the files' six decimals, and macros; the field by field comparison of two
// configurations; and control characters put into single-line texts.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMacro.h"
#include "cncconfig/CNCValueRanges.h"
#include "model/GTextFormat.h"
#include "tests/support/RandomTexts.h"

namespace random_config {

using V = CNCConfigValues;

// The longest line a configuration text may have.
inline constexpr size_t kLineBytes = 255;

inline constexpr bool V::*kFlags[] = {
    &V::numbers,
    &V::G90,
    &V::G21,
    &V::helix_lin,
    &V::inv_x,
    &V::inv_y,
    &V::inv_z,
    &V::avoid_com,
    &V::CR,
    &V::LF,
    &V::safety_max,
    &V::spindle_relays,
    &V::spindle_left,
    &V::speed_first,
    &V::spindle_wait,
    &V::toolchange,
    &V::toolchange_inv,
    &V::toolfromchanger,
    &V::toolchange_H,
    &V::toolorder,
    &V::process1,
    &V::process2,
    &V::use_changer,
    &V::wait_on,
    &V::wait_off,
};

// The numbers with the range each holds in the files: a value read outside it is taken as the
// nearer end, with a note.
struct NumberField {
    const char* key;
    double V::*field;
    CNCValueRange range;
};
inline constexpr NumberField kNumbers[] = {
    {"helix_acc", &V::helix_acc, kCNCAccuracyRange},
    {"range_x", &V::range_x, kCNCLengthRange},
    {"range_y", &V::range_y, kCNCLengthRange},
    {"range_z", &V::range_z, kCNCLengthRange},
    {"rapid_xy", &V::rapid_xy, kCNCFeedRange},
    {"rapid_z", &V::rapid_z, kCNCFeedRange},
    {"safety_z", &V::safety_z, kCNCSafetyHeightRange},
    {"backstep", &V::backstep, kCNCHeightRange},
    {"millstart", &V::millstart, kCNCHeightRange},
    {"corr_power", &V::corr_power, kCNCCorrectionRange},
    {"corr_vc_rough", &V::corr_vc_rough, kCNCCorrectionRange},
    {"corr_fz_rough", &V::corr_fz_rough, kCNCCorrectionRange},
    {"corr_xy_rough", &V::corr_xy_rough, kCNCCorrectionRange},
    {"corr_z_rough", &V::corr_z_rough, kCNCCorrectionRange},
    {"corr_vc_finish", &V::corr_vc_finish, kCNCCorrectionRange},
    {"corr_fz_finish", &V::corr_fz_finish, kCNCCorrectionRange},
    {"corr_xy_finish", &V::corr_xy_finish, kCNCCorrectionRange},
    {"corr_z_finish", &V::corr_z_finish, kCNCCorrectionRange},
    {"rev_min", &V::rev_min, kCNCSpeedRange},
    {"rev_max", &V::rev_max, kCNCSpeedRange},
    {"u_min", &V::u_min, kCNCVoltageRange},
    {"u_max", &V::u_max, kCNCVoltageRange},
    {"dragknife", &V::dragknife, kCNCLengthRange},
    {"beam_diameter", &V::beam_diameter, kCNCLengthRange},
};

// Whole numbers with the range each holds in the files. A code whose ends mean something else
// (`outsideTakesDefault`) is taken as its default when read outside it, any other as the nearer
// end.
struct WholeField {
    const char* key;
    int32_t V::*field;
    int low;
    int high;
    bool outsideTakesDefault = false;
};
inline constexpr WholeField kWholes[] = {
    {"num_step", &V::num_step, 1, kCNCMaxNumberStep},
    {"num_digits", &V::num_digits, 0, kCNCMaxDigits},
    {"digits", &V::digits, 0, kCNCMaxDigits},
    {"format_rad", &V::format_rad, 0, 3, true},
    {"feed_unit", &V::feed_unit, 0, 4, true},
    {"spindle", &V::spindle, 0, 2, true},
    {"relays", &V::relays, 0, kCNCMaxRelayOutput},
    {"toolchange_G43", &V::toolchange_G43, 0, 3, true},
};

// Texts of one line, and the program texts of several.
struct TextField {
    const char* key;
    std::string V::*field;
};
inline constexpr TextField kSingleLines[] = {
    {"machine", &V::machine},
    {"comment_begin", &V::comment_begin},
    {"comment_end", &V::comment_end},
    {"lineend", &V::lineend},
    {"fileext", &V::fileext},
    {"cmd_relays", &V::cmd_relays},
    {"adr_relays", &V::adr_relays},
    {"cmd_spin_on", &V::cmd_spin_on},
    {"cmd_spin_left", &V::cmd_spin_left},
    {"cmd_spin_off", &V::cmd_spin_off},
    {"cmd_wait", &V::cmd_wait},
    {"cmd_toolchange", &V::cmd_toolchange},
    {"cmd_speed", &V::cmd_speed},
    {"cmd_voltage", &V::cmd_voltage},
    {"adr_voltage", &V::adr_voltage},
    {"adr_spin", &V::adr_spin},
    {"name_process1", &V::name_process1},
    {"process1_on", &V::process1_on},
    {"process1_off", &V::process1_off},
    {"name_process2", &V::name_process2},
    {"process2_on", &V::process2_on},
    {"process2_off", &V::process2_off},
    {"cmd_wait_on", &V::cmd_wait_on},
    {"cmd_beam_on", &V::cmd_beam_on},
    {"cmd_wait_off", &V::cmd_wait_off},
    {"cmd_beam_off", &V::cmd_beam_off},
    {"cmd_power_0", &V::cmd_power_0},
    {"cmd_power_100", &V::cmd_power_100},
};
inline constexpr std::string V::*kProgramTexts[] = {&V::header, &V::footer};

// The value the "%f" form of the files holds of a number.
inline double AsWritten(double value) {
    return StringToDouble(FormatText("%f", value));
}

// A number of the range: its ends, a whole number, a number of six decimals (what "%f" holds),
// the undefined marker, and numbers finer than six decimals (what "%f" cannot hold: a millionth's
// fraction, a value near zero), which the file holds as AsWritten gives them.
inline double Number(RandomTexts& random, const CNCValueRange& range) {
    switch (random.Between(0, 7)) {
    case 0:
        return range.low;
    case 1:
        return range.high;
    case 2:
        return CNCUndefined;
    case 3:
        return random.Number(range.low, range.high, 0);
    case 4:
        return std::clamp(random.Number(range.low, range.high, 6) + random.Between(1, 9) * 1e-8, range.low,
                          range.high);
    case 5:
        return std::max(range.low, std::pow(10.0, -random.Between(7, 300)));
    default:
        return random.Number(range.low, range.high, 6);
    }
}

// Sets every stored field of the configuration and gives it 0 to 3 macros.
inline void Randomize(CNCConfig& config, RandomTexts& random) {
    for (bool V::*flag : kFlags)
        config.*flag = random.Flag();
    for (const NumberField& number : kNumbers)
        config.*number.field = Number(random, number.range);
    for (const WholeField& whole : kWholes)
        config.*whole.field = static_cast<int32_t>(random.Number(whole.low, whole.high, 0));
    config.num_changer = static_cast<uint32_t>(random.Number(0, kCNCMaxChangerSize, 0));
    for (const TextField& text : kSingleLines)
        config.*text.field = random.Between(0, 9) == 0 ? std::string() : random.Text(kLineBytes);
    for (std::string V::*text : kProgramTexts)
        config.*text = random.Lines(kLineBytes, 4);
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        config.use_relays[relay] = random.Flag();
        config.name_relays[relay] = random.Text(kLineBytes);
        config.cmd_relays_on[relay] = random.Text(kLineBytes);
        config.cmd_relays_off[relay] = random.Text(kLineBytes);
    }
    config.UpdateResolution();
    std::unique_ptr<CNCMacro> macros;
    for (int count = random.Between(0, 3); count > 0; --count) {
        auto macro = std::make_unique<CNCMacro>(random.Text(kLineBytes - 1), random.Lines(kLineBytes, 3),
                                                random.Flag());
        macro->SetNext(std::move(macros));
        macros = std::move(macro);
    }
    config.SetMacros(std::move(macros));
}

// Every stored field and macro of `back` is that of `wrote`, each number as its "%f" form holds it.
inline void ExpectSame(const CNCConfig& back, const CNCConfig& wrote) {
    for (bool V::*flag : kFlags)
        EXPECT_EQ(back.*flag, wrote.*flag);
    for (const NumberField& number : kNumbers)
        EXPECT_EQ(back.*number.field, AsWritten(wrote.*number.field)) << number.key;
    for (const WholeField& whole : kWholes)
        EXPECT_EQ(back.*whole.field, wrote.*whole.field);
    EXPECT_EQ(back.num_changer, wrote.num_changer);
    for (const TextField& text : kSingleLines)
        EXPECT_EQ(back.*text.field, wrote.*text.field) << text.key;
    for (std::string V::*text : kProgramTexts)
        EXPECT_EQ(back.*text, wrote.*text);
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        EXPECT_EQ(back.use_relays[relay], wrote.use_relays[relay]) << relay;
        EXPECT_EQ(back.name_relays[relay], wrote.name_relays[relay]) << relay;
        EXPECT_EQ(back.cmd_relays_on[relay], wrote.cmd_relays_on[relay]) << relay;
        EXPECT_EQ(back.cmd_relays_off[relay], wrote.cmd_relays_off[relay]) << relay;
    }
    EXPECT_EQ(back.resolution, wrote.resolution);
    const CNCMacro* a = back.Macros();
    const CNCMacro* b = wrote.Macros();
    for (; a != nullptr && b != nullptr; a = a->Next(), b = b->Next()) {
        EXPECT_EQ(a->Name(), b->Name());
        EXPECT_EQ(a->Code(), b->Code());
        EXPECT_EQ(a->Origin(), b->Origin());
    }
    EXPECT_TRUE(a == nullptr && b == nullptr) << "as many macros";
}

// A single-line text that holds a control character its file form escapes, and the text a
// reader that holds it takes: each such character a blank.
struct ControlText {
    std::string key;
    std::string held;
};

// Puts a tab, line feed or carriage return into each single-line text and relay text with a
// chance of one in four (at its start, inside or at its end); gives each changed text.
inline std::vector<ControlText> PutControlCharacters(CNCConfig& config, RandomTexts& random) {
    std::vector<ControlText> changed;
    const auto put = [&](const std::string& key, std::string& text) {
        if (random.Between(0, 3) != 0)
            return;
        static const char kControls[] = {'\t', '\n', '\r'};
        const char control = kControls[random.Between(0, 2)];
        // Between whole characters: a position inside a UTF-8 sequence would make no text.
        std::vector<size_t> places{0, text.size()};
        for (size_t at = 1; at < text.size(); ++at)
            if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
                places.push_back(at);
        const size_t at = places[static_cast<size_t>(random.Between(0, static_cast<int>(places.size()) - 1))];
        std::string held = text;
        text.insert(at, 1, control);
        held.insert(at, 1, ' ');
        // A character put in may make the text one byte too long; the reader cuts it at a whole
        // character.
        held = std::string(Utf8Prefix(held, kLineBytes));
        changed.push_back({key, held});
    };
    for (const TextField& text : kSingleLines)
        put(text.key, config.*text.field);
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        const std::string number = std::to_string(relay + 1);
        put("name_relays" + number, config.name_relays[relay]);
        put("cmd_relays_on" + number, config.cmd_relays_on[relay]);
        put("cmd_relays_off" + number, config.cmd_relays_off[relay]);
    }
    return changed;
}

// The single-line text or relay text of the key.
inline std::string& TextOf(CNCConfig& config, const std::string& key) {
    for (const TextField& text : kSingleLines)
        if (key == text.key)
            return config.*text.field;
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        const std::string number = std::to_string(relay + 1);
        if (key == "name_relays" + number)
            return config.name_relays[relay];
        if (key == "cmd_relays_on" + number)
            return config.cmd_relays_on[relay];
        if (key == "cmd_relays_off" + number)
            return config.cmd_relays_off[relay];
    }
    ADD_FAILURE() << "no text of the key " << key;
    return config.machine;
}

} // namespace random_config
