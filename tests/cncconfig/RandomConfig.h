// Seeded random controller configurations for the round trips of the "*.ccnf" file and the
// machine list: every stored field set, texts from the shared random texts (program texts line by
// line at the 255-byte limit, single-line texts whole), numbers at the ends of their ranges, and
// macros; and the field by field comparison of two configurations.
#pragma once

#include <cfloat>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMacro.h"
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

inline constexpr double V::*kNumbers[] = {
    &V::helix_acc,      &V::range_x,        &V::range_y,       &V::range_z,       &V::rapid_xy,
    &V::rapid_z,        &V::safety_z,       &V::backstep,      &V::millstart,     &V::corr_power,
    &V::corr_vc_rough,  &V::corr_fz_rough,  &V::corr_xy_rough, &V::corr_z_rough,  &V::corr_vc_finish,
    &V::corr_fz_finish, &V::corr_xy_finish, &V::corr_z_finish, &V::rev_min,       &V::rev_max,
    &V::u_min,          &V::u_max,          &V::dragknife,     &V::beam_diameter,
};

// Whole numbers with the range each is used in.
struct WholeField {
    int32_t V::*field;
    int low;
    int high;
};
inline constexpr WholeField kWholes[] = {
    {&V::num_step, 1, 100},
    {&V::num_digits, 0, V::kMaxLineNumberDigits},
    {&V::digits, 0, 9},
    {&V::format_rad, 0, 3},
    {&V::feed_unit, 0, 4},
    {&V::spindle, 0, 2},
    {&V::relays, INT_MIN, INT_MAX},
    {&V::toolchange_G43, 0, 3},
};

// Texts of one line, and the program texts of several.
inline constexpr std::string V::*kSingleLines[] = {
    &V::machine,      &V::comment_begin,  &V::comment_end,   &V::lineend,       &V::fileext,
    &V::cmd_relays,   &V::adr_relays,     &V::cmd_spin_on,   &V::cmd_spin_left, &V::cmd_spin_off,
    &V::cmd_wait,     &V::cmd_toolchange, &V::cmd_speed,     &V::cmd_voltage,   &V::adr_voltage,
    &V::adr_spin,     &V::name_process1,  &V::process1_on,   &V::process1_off,  &V::name_process2,
    &V::process2_on,  &V::process2_off,   &V::cmd_wait_on,   &V::cmd_beam_on,   &V::cmd_wait_off,
    &V::cmd_beam_off, &V::cmd_power_0,    &V::cmd_power_100,
};
inline constexpr std::string V::*kProgramTexts[] = {&V::header, &V::footer};

// A number the "%f" form (or, where that would be too long a word, the exact form) holds: the
// ends of the double range, a power of ten, a millionth step, an integer, the undefined marker.
inline double Number(RandomTexts& random) {
    switch (random.Between(0, 6)) {
    case 0:
        return random.Flag() ? DBL_MAX : -DBL_MAX;
    case 1:
        return (random.Flag() ? 1.0 : -1.0) * std::pow(10.0, random.Between(0, 308));
    case 2:
        return CNCUndefined;
    case 3:
        return random.Between(INT_MIN, INT_MAX);
    default:
        return random.Number(-1e9, 1e9, 6);
    }
}

// Sets every stored field of the configuration and gives it 0 to 3 macros.
inline void Randomize(CNCConfig& config, RandomTexts& random) {
    for (bool V::*flag : kFlags)
        config.*flag = random.Flag();
    for (double V::*number : kNumbers)
        config.*number = Number(random);
    for (const WholeField& whole : kWholes)
        config.*whole.field = static_cast<int32_t>(random.Number(whole.low, whole.high, 0));
    config.num_changer = static_cast<uint32_t>(random.Number(0, kCNCMaxChangerSize, 0));
    for (std::string V::*text : kSingleLines)
        config.*text = random.Between(0, 9) == 0 ? std::string() : random.Text(kLineBytes);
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

// Every stored field and macro of `back` is that of `wrote`.
inline void ExpectSame(const CNCConfig& back, const CNCConfig& wrote) {
    for (bool V::*flag : kFlags)
        EXPECT_EQ(back.*flag, wrote.*flag);
    for (double V::*number : kNumbers)
        EXPECT_EQ(back.*number, wrote.*number);
    for (const WholeField& whole : kWholes)
        EXPECT_EQ(back.*whole.field, wrote.*whole.field);
    EXPECT_EQ(back.num_changer, wrote.num_changer);
    for (std::string V::*text : kSingleLines)
        EXPECT_EQ(back.*text, wrote.*text);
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

} // namespace random_config
