// The "#CNCCONFIG" block of configuration files and machine lists: its writer and its
// keyword-driven reader.
#include "cncconfig/CNCConfig.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCTexts.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextEscape.h"
#include "model/GTextFormat.h"
#include "model/TextEncoding.h"

namespace {

using V = CNCConfigValues;
using FieldPointer = std::variant<bool V::*, int32_t V::*, uint32_t V::*, double V::*, std::string V::*>;

// Longest word of the block; a longer one is no key and is passed over.
constexpr size_t kConfigWordMaxLength = 255;

// One line of the block as written: a field after its key (the prefix holds the tab, the key and
// the blanks up to the value column), a blank line, or the place of the relay lines.
struct Line {
    enum class Kind { Value, FreeText, Blank, Relays };
    Kind kind;
    const char* prefix;
    FieldPointer field;

    static constexpr Line Value(const char* prefix, FieldPointer field) {
        return {Kind::Value, prefix, field};
    }
    // A text that may hold line breaks (the program's start and end texts).
    static constexpr Line FreeText(const char* prefix, FieldPointer field) {
        return {Kind::FreeText, prefix, field};
    }
    static constexpr Line Blank() { return {Kind::Blank, nullptr, {}}; }
    static constexpr Line Relays() { return {Kind::Relays, nullptr, {}}; }
};

// The lines in the order written. "approx_acc" and "cmd_spin_right" repeat a field under an older
// key, so that older readers find it.
const Line kLines[] = {
    Line::Value("\tmachine         ", &V::machine),
    Line::Value("\tfileext         ", &V::fileext),
    Line::FreeText("\theader          ", &V::header),
    Line::FreeText("\tfooter          ", &V::footer),
    Line::Value("\tnumbers         ", &V::numbers),
    Line::Value("\tnum_digits      ", &V::num_digits),
    Line::Value("\tnum_step        ", &V::num_step),
    Line::Value("\tdigits          ", &V::digits),
    Line::Value("\tG90             ", &V::G90),
    Line::Value("\tG21             ", &V::G21),
    Line::Value("\tformat_rad      ", &V::format_rad),
    Line::Value("\thelix_lin       ", &V::helix_lin),
    Line::Value("\thelix_acc       ", &V::helix_acc),
    Line::Value("\tapprox_acc      ", &V::helix_acc),
    Line::Value("\tinv_x\t        ", &V::inv_x),
    Line::Value("\tinv_y\t        ", &V::inv_y),
    Line::Value("\tinv_z\t        ", &V::inv_z),
    Line::Value("\tcomment_begin   ", &V::comment_begin),
    Line::Value("\tcomment_end     ", &V::comment_end),
    Line::Value("\tavoid_com       ", &V::avoid_com),
    Line::Value("\tlineend         ", &V::lineend),
    Line::Value("\tCR              ", &V::CR),
    Line::Value("\tLF              ", &V::LF),
    Line::Blank(),
    Line::Value("\trange_x         ", &V::range_x),
    Line::Value("\trange_y         ", &V::range_y),
    Line::Value("\trange_z         ", &V::range_z),
    Line::Value("\trapid_xy        ", &V::rapid_xy),
    Line::Value("\trapid_z         ", &V::rapid_z),
    Line::Value("\tfeed_unit       ", &V::feed_unit),
    Line::Value("\tsafety_z        ", &V::safety_z),
    Line::Value("\tsafety_max      ", &V::safety_max),
    Line::Value("\tbackstep        ", &V::backstep),
    Line::Value("\tmillstart       ", &V::millstart),
    Line::Blank(),
    Line::Value("\tcorr_power      ", &V::corr_power),
    Line::Value("\tcorr_vc_rough   ", &V::corr_vc_rough),
    Line::Value("\tcorr_fz_rough   ", &V::corr_fz_rough),
    Line::Value("\tcorr_xy_rough   ", &V::corr_xy_rough),
    Line::Value("\tcorr_z_rough    ", &V::corr_z_rough),
    Line::Value("\tcorr_vc_finish  ", &V::corr_vc_finish),
    Line::Value("\tcorr_fz_finish  ", &V::corr_fz_finish),
    Line::Value("\tcorr_xy_finish  ", &V::corr_xy_finish),
    Line::Value("\tcorr_z_finish   ", &V::corr_z_finish),
    Line::Blank(),
    Line::Value("\tspindle         ", &V::spindle),
    Line::Value("\tspindle_relays  ", &V::spindle_relays),
    Line::Value("\tspindle_left    ", &V::spindle_left),
    Line::Value("\tspeed_first     ", &V::speed_first),
    Line::Value("\trelays          ", &V::relays),
    Line::Value("\tcmd_relays      ", &V::cmd_relays),
    Line::Value("\tadr_relays      ", &V::adr_relays),
    Line::Value("\tcmd_spin_on     ", &V::cmd_spin_on),
    Line::Value("\tcmd_spin_right  ", &V::cmd_spin_on),
    Line::Value("\tcmd_spin_left   ", &V::cmd_spin_left),
    Line::Value("\tcmd_spin_off    ", &V::cmd_spin_off),
    Line::Value("\tspindle_wait    ", &V::spindle_wait),
    Line::Value("\tcmd_wait        ", &V::cmd_wait),
    Line::Value("\ttoolchange      ", &V::toolchange),
    Line::Value("\tcmd_toolchange  ", &V::cmd_toolchange),
    Line::Value("\ttoolfromchanger ", &V::toolfromchanger),
    Line::Value("\ttoolchange_inv  ", &V::toolchange_inv),
    Line::Value("\ttoolchange_G43  ", &V::toolchange_G43),
    Line::Value("\ttoolchange_H    ", &V::toolchange_H),
    Line::Value("\ttoolorder       ", &V::toolorder),
    Line::Blank(),
    Line::Value("\trev_min         ", &V::rev_min),
    Line::Value("\trev_max         ", &V::rev_max),
    Line::Value("\tu_min           ", &V::u_min),
    Line::Value("\tu_max           ", &V::u_max),
    Line::Value("\tcmd_voltage     ", &V::cmd_voltage),
    Line::Value("\tadr_voltage     ", &V::adr_voltage),
    Line::Value("\tadr_spin        ", &V::adr_spin),
    Line::Value("\tcmd_speed       ", &V::cmd_speed),
    Line::Blank(),
    Line::Value("\tprocess1         ", &V::process1),
    Line::Value("\tname_process1    ", &V::name_process1),
    Line::Value("\tprocess1_on      ", &V::process1_on),
    Line::Value("\tprocess1_off     ", &V::process1_off),
    Line::Value("\tprocess2         ", &V::process2),
    Line::Value("\tname_process2    ", &V::name_process2),
    Line::Value("\tprocess2_on      ", &V::process2_on),
    Line::Value("\tprocess2_off     ", &V::process2_off),
    Line::Blank(),
    Line::Relays(),
    Line::Blank(),
    Line::Value("\tuse_changer\t    ", &V::use_changer),
    Line::Value("\tnum_changer     ", &V::num_changer),
    Line::Value("\tdragknife       ", &V::dragknife),
    Line::Blank(),
    Line::Value("\twait_on         ", &V::wait_on),
    Line::Value("\tcmd_wait_on     ", &V::cmd_wait_on),
    Line::Value("\tcmd_beam_on     ", &V::cmd_beam_on),
    Line::Value("\twait_off        ", &V::wait_off),
    Line::Value("\tcmd_wait_off    ", &V::cmd_wait_off),
    Line::Value("\tcmd_beam_off    ", &V::cmd_beam_off),
    Line::Blank(),
    Line::Value("\tcmd_power_0     ", &V::cmd_power_0),
    Line::Value("\tcmd_power_100   ", &V::cmd_power_100),
    Line::Value("\tbeam_diameter   ", &V::beam_diameter),
};

// Keys that the reader accepts besides the written ones.
struct Alias {
    const char* key;
    FieldPointer field;
};
const Alias kAliases[] = {
    {"format_radius", &V::format_rad},  {"comment", &V::comment_begin},
    {"safety", &V::millstart},          {"coolant", &V::process1},
    {"coolant1", &V::process1},         {"coolant_on", &V::process1_on},
    {"coolant1_on", &V::process1_on},   {"coolant_off", &V::process1_off},
    {"coolant1_off", &V::process1_off}, {"name_coolant1", &V::name_process1},
    {"coolant2", &V::process2},         {"name_coolant2", &V::name_process2},
    {"coolant2_on", &V::process2_on},   {"coolant2_off", &V::process2_off},
};

// The range of a number of the block (CNCValueRanges.h). A code (a unit, a kind, a form) or the
// changer's capacity outside its range is taken as its default: its nearer end means something
// else. Every other number outside its range is taken as the nearer end. A number without a row
// holds any value of its type.
struct NumberRange {
    FieldPointer field;
    CNCValueRange range;
    bool outsideTakesDefault = false;
};
const NumberRange kNumberRanges[] = {
    {&V::num_step, {1, kCNCMaxNumberStep}},
    {&V::num_digits, {0, kCNCMaxDigits}},
    {&V::digits, {0, kCNCMaxDigits}},
    {&V::format_rad, {0, 3}, true},
    {&V::helix_acc, kCNCAccuracyRange},
    {&V::range_x, kCNCLengthRange},
    {&V::range_y, kCNCLengthRange},
    {&V::range_z, kCNCLengthRange},
    {&V::rapid_xy, kCNCFeedRange},
    {&V::rapid_z, kCNCFeedRange},
    {&V::feed_unit, {0, 4}, true},
    {&V::safety_z, kCNCSafetyHeightRange},
    {&V::backstep, kCNCHeightRange},
    {&V::millstart, kCNCHeightRange},
    {&V::corr_power, kCNCCorrectionRange},
    {&V::corr_vc_rough, kCNCCorrectionRange},
    {&V::corr_fz_rough, kCNCCorrectionRange},
    {&V::corr_xy_rough, kCNCCorrectionRange},
    {&V::corr_z_rough, kCNCCorrectionRange},
    {&V::corr_vc_finish, kCNCCorrectionRange},
    {&V::corr_fz_finish, kCNCCorrectionRange},
    {&V::corr_xy_finish, kCNCCorrectionRange},
    {&V::corr_z_finish, kCNCCorrectionRange},
    {&V::spindle, {0, 2}, true},
    {&V::relays, {0, kCNCMaxRelayOutput}},
    {&V::toolchange_G43, {0, 3}, true},
    {&V::rev_min, kCNCSpeedRange},
    {&V::rev_max, kCNCSpeedRange},
    {&V::u_min, kCNCVoltageRange},
    {&V::u_max, kCNCVoltageRange},
    {&V::num_changer, {0, kCNCMaxChangerSize}, true},
    {&V::dragknife, kCNCLengthRange},
    {&V::beam_diameter, kCNCLengthRange},
};

const NumberRange* RangeOf(const FieldPointer& field) {
    for (const NumberRange& row : kNumberRanges)
        if (row.field == field)
            return &row;
    return nullptr;
}

std::string_view KeyOf(const char* prefix) {
    std::string_view key = prefix;
    key.remove_prefix(key.find_first_not_of(" \t"));
    return key.substr(0, key.find_first_of(" \t"));
}

// ---- Writing -----------------------------------------------------------------------------

bool WriteValue(FILE* stream, const CNCConfigValues& values, const FieldPointer& field) {
    return std::visit(
        [&](auto pointer) {
            const auto& value = values.*pointer;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                return WriteFormatted(stream, "%d", value ? 1 : 0);
            else if constexpr (std::is_same_v<T, int32_t>)
                return WriteFormatted(stream, "%d", value);
            else if constexpr (std::is_same_v<T, uint32_t>)
                return WriteFormatted(stream, "%u", value);
            else if constexpr (std::is_same_v<T, double>)
                return WriteFormatted(stream, CNCNumberWordFormat("%f", value), value);
            else
                return WriteQuotedText(stream, value);
        },
        field);
}

// The texts of a relay are written when it is in use. Those of a relay out of use are written only
// when they are not a fresh configuration's (its name in the language, no codes), so that texts
// the user gave a relay and then switched it off come back with the next read, and a file of
// unused relays keeps its lines.
bool WritesRelayTexts(const CNCConfigValues& values, int relay) {
    return values.use_relays[relay] || !values.cmd_relays_on[relay].empty() ||
           !values.cmd_relays_off[relay].empty() ||
           values.name_relays[relay] !=
               FormatText("%s%d", std::string(gTextNameRelay.Text()).c_str(), relay + 1);
}

bool WriteRelays(FILE* stream, const CNCConfigValues& values) {
    bool ok = true;
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        const int number = relay + 1;
        ok &= WriteFormatted(stream, "\tuse_relays%1d     %1u\n", number, values.use_relays[relay] ? 1u : 0u);
        if (!WritesRelayTexts(values, relay))
            continue;
        ok &= WriteFormatted(stream, "\tname_relays%1d    ", number) &&
              WriteQuotedText(stream, values.name_relays[relay]) && WriteFormatted(stream, "\n");
        ok &= WriteFormatted(stream, "\tcmd_relays_on%1d  ", number) &&
              WriteQuotedText(stream, values.cmd_relays_on[relay]) && WriteFormatted(stream, "\n");
        ok &= WriteFormatted(stream, "\tcmd_relays_off%1d ", number) &&
              WriteQuotedText(stream, values.cmd_relays_off[relay]) && WriteFormatted(stream, "\n");
    }
    return ok;
}

// ---- Reading -----------------------------------------------------------------------------

// Why a text of a single-line field (commands, names, the line end) cannot be held as read: its
// first control byte, as the check of texts names it; empty when it holds none. Line breaks and
// other control characters in it would break the program's lines or the controller's parsing
// (the line end of a program comes only from `lineend`, CR and LF). The file form escapes tabs,
// line feeds and carriage returns, so such a text is never changed without a word.
std::string SingleLineProblem(std::string_view text) {
    const bool control = std::any_of(text.begin(), text.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    // The check names the first control byte before anything else.
    return control ? StoredTextProblem(text, text.size()) : std::string();
}

// A text field just read: the text and whether it is free text.
struct TextRead {
    std::string* text = nullptr;
    bool freeText = false;
};

// Reads the value of a field; a number is held to its range (kNumberRanges) and to its "%f" form,
// each with a note.
TextRead ReadValue(GSettingsReader& reader, std::string_view key, CNCConfigValues& values,
                   const FieldPointer& field, bool freeText) {
    const NumberRange* range = RangeOf(field);
    return std::visit(
        [&](auto pointer) -> TextRead {
            auto& value = values.*pointer;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (reader.Read(key, value))
                    return {&value, freeText};
            } else if constexpr (std::is_same_v<T, bool>) {
                reader.ReadWithin(key, value);
            } else if constexpr (std::is_same_v<T, double>) {
                CNCReadNumber(reader, key, value,
                              range != nullptr ? range->range : CNCValueRange{-DBL_MAX, DBL_MAX}, CNCSixDecimals);
            } else {
                const int64_t low = range != nullptr ? static_cast<int64_t>(range->range.low)
                                                     : std::numeric_limits<T>::min();
                const int64_t high = range != nullptr ? static_cast<int64_t>(range->range.high)
                                                      : std::numeric_limits<T>::max();
                std::optional<int64_t> outside;
                if (range != nullptr && range->outsideTakesDefault)
                    outside = CNCConfigValues().*pointer;
                CNCReadWhole(reader, key, value, low, high, outside);
            }
            return {};
        },
        field);
}

// The relay index 0..7 of a key made of `stem` and one digit 1..8, or -1.
int RelayIndex(std::string_view key, std::string_view stem) {
    if (key.size() != stem.size() + 1 || !key.starts_with(stem))
        return -1;
    const char digit = key.back();
    return digit >= '1' && digit <= '8' ? digit - '1' : -1;
}

// Reads the value of a known key into the record; a word that is no key is passed over alone.
// Gives the text field the value went into, if it is one.
TextRead ReadKey(GSettingsReader& reader, CNCConfigValues& values, std::string_view key) {
    for (const Line& line : kLines) {
        if ((line.kind == Line::Kind::Value || line.kind == Line::Kind::FreeText) &&
            KeyOf(line.prefix) == key)
            return ReadValue(reader, key, values, line.field, line.kind == Line::Kind::FreeText);
    }
    for (const Alias& alias : kAliases) {
        if (key == alias.key)
            return ReadValue(reader, key, values, alias.field, false);
    }
    if (key == "arc_lin") {
        if (bool arcsAsLines = false; reader.ReadWithin(key, arcsAsLines) && arcsAsLines)
            values.format_rad = 3;
        return {};
    }
    if (const int relay = RelayIndex(key, "use_relays"); relay >= 0) {
        reader.ReadWithin(key, values.use_relays[relay]);
        return {};
    }
    // The three text lists of a relay share one reader.
    struct RelayTexts {
        const char* key;
        std::string* texts;
    };
    const RelayTexts lists[] = {{"name_relays", values.name_relays},
                                {"cmd_relays_on", values.cmd_relays_on},
                                {"cmd_relays_off", values.cmd_relays_off}};
    for (const RelayTexts& list : lists) {
        if (const int relay = RelayIndex(key, list.key); relay >= 0) {
            std::optional<std::string> text = reader.Text(key);
            if (!text)
                return {};
            list.texts[relay] = std::move(*text);
            return {&list.texts[relay], false};
        }
    }
    return {};
}

// The control bytes a free text keeps: its file form escapes tabs and carriage returns and reads
// them back; everywhere else the reader drops them.
std::string_view KeptControls(bool freeText) {
    return freeText ? "\t\r" : "";
}

// The lines of a text: a free text split at "\n" (one empty line for an empty text); a
// single-line text is one line, so that a line feed in it is a control byte like any other.
std::vector<std::string_view> LinesOf(std::string_view text, bool freeText) {
    if (!freeText)
        return {text};
    std::vector<std::string_view> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Why a text cannot be stored, in the language: the problem of its first line the rule refuses,
// with the line's number when the text has more than one; empty when it can.
std::string TextLinesProblem(std::string_view text, size_t maxLine, bool freeText, int32_t language) {
    const std::vector<std::string_view> lines = LinesOf(text, freeText);
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string problem = StoredTextProblem(lines[k], maxLine, KeptControls(freeText), language);
        if (!problem.empty())
            return lines.size() > 1 ? FormatText(std::string(gTextNoteTextLine.In(language)).c_str(),
                                                 static_cast<int>(k + 1), problem.c_str())
                                    : problem;
    }
    return {};
}

// The same naming the text's key; empty when it can be stored.
std::string TextProblemOf(std::string_view key, std::string_view text, size_t maxLine, bool freeText) {
    const std::string problem = TextLinesProblem(text, maxLine, freeText, 1);
    return problem.empty() ? problem : "the text of " + std::string(key) + ": " + problem;
}

// The text, just read for the key at `position`, as the check of texts allows it, with a note of
// what was changed: each line cut to the limit at a whole character and each control byte the
// file cannot hold (a free text keeps its tabs and carriage returns) a blank; a single-line text
// is one line, whose line feeds become blanks too.
void HoldText(GSettingsReader& reader, long position, std::string_view key, std::string& text, bool freeText) {
    const std::string problem = TextLinesProblem(text, kCNCConfigTextLineMaxLength, freeText, gUiLanguage);
    if (problem.empty())
        return;
    const std::vector<std::string_view> lines = LinesOf(text, freeText);
    std::string held;
    for (size_t k = 0; k < lines.size(); ++k)
        held += (k > 0 ? "\n" : "") + StorableText(lines[k], kCNCConfigTextLineMaxLength, KeptControls(freeText));
    constexpr size_t kShownBytes = 40;
    const std::string escaped = EscapeString(held);
    const std::string_view shown = Utf8Prefix(escaped, kShownBytes);
    reader.NoteAt(position, FormatText(std::string(gTextNoteConfigTextTaken.Text()).c_str(), std::string(key).c_str(),
                                       problem.c_str(),
                                       (std::string(shown) + (shown.size() < escaped.size() ? "..." : "")).c_str()));
    text = std::move(held);
}

// Reads words up to "#CNCCONFIG"; false at the end of the stream.
bool SkipToBlock(FILE* stream) {
    for (;;) {
        const GRecordToken word = ReadWord(stream, kConfigWordMaxLength);
        if (word.status == GTokenStatus::EndOfStream)
            return false;
        if (word.Is("#CNCCONFIG"))
            return true;
    }
}

} // namespace

bool CNCConfig::Write(FILE* stream) const {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "#CNCCONFIG\n");
    for (const Line& line : kLines) {
        switch (line.kind) {
        case Line::Kind::Blank:
            ok &= WriteFormatted(stream, "\n");
            break;
        case Line::Kind::Relays:
            ok &= WriteRelays(stream, *this);
            break;
        case Line::Kind::Value:
        case Line::Kind::FreeText:
            ok &= WriteFormatted(stream, "%s", line.prefix) && WriteValue(stream, *this, line.field) &&
                  WriteFormatted(stream, "\n");
            break;
        }
    }
    // The macro block's "#END" closes the configuration block as well.
    ok &= CNCMacroListWrite(stream, Macros());
    return ok;
}

GFileWrite CNCConfig::Save(const std::string& path) const {
    return GWriteFileAtomically(path, [this](FILE* stream) { return Write(stream); });
}

bool CNCConfig::Read(GSettingsReader& reader, bool holdTexts) {
    FILE* stream = reader.Stream();
    const long start = std::ftell(stream);
    if (!SkipToBlock(stream)) {
        std::fseek(stream, start, SEEK_SET);
        reader.FailAt(start, "no controller configuration (#CNCCONFIG) follows");
        return false;
    }
    // The block is read into a record of its own, which starts from the defaults in the language
    // of this moment: a key the block lacks must not keep the value of an earlier block (another
    // machine), and a block that breaks off must not replace this record.
    CNCConfig read;
    read.line_no = line_no;
    for (;;) {
        const long position = std::ftell(stream);
        const GRecordToken word = ReadWord(stream, kConfigWordMaxLength);
        if (word.status == GTokenStatus::EndOfStream)
            break;
        if (word.text.front() == '#') {
            std::fseek(stream, position, SEEK_SET);
            break;
        }
        if (word.IsOk()) {
            const TextRead text = ReadKey(reader, read, word.text);
            if (holdTexts && text.text != nullptr) {
                HoldText(reader, position, word.text, *text.text, text.freeText);
            } else if (text.text != nullptr && !text.freeText) {
                // A single-line text cannot hold a control byte that its escapes brought in: the
                // file is refused, naming the field, rather than read with another text.
                if (const std::string problem = SingleLineProblem(*text.text); !problem.empty()) {
                    reader.FailAt(position, "the text of " + word.text + ": " + problem);
                    return false;
                }
            }
        }
        if (reader.Failed())
            return false;
    }
    read.UpdateResolution();

    // The macros stand inside the block; a block without them (files older than macros) ends with
    // its own "#END". Looking only at the next word keeps the macro reader from taking the macros
    // of a later block of a machine list.
    const std::string next = CNCPeekWord(stream);
    if (next == "#MACROS") {
        std::unique_ptr<CNCMacro> macros;
        if (!CNCMacroListRead(reader, macros))
            return false;
        read.SetMacros(std::move(macros));
        // Files of an earlier version closed the block a second time after the macros' "#END".
        CNCTakeWord(stream, "#END");
    } else if (!CNCTakeWord(stream, "#END")) {
        reader.Fail(next.empty() ? "the file ends inside the configuration block (no #END)"
                                 : "the configuration block ends at " + next + " without its #END");
        return false;
    }
    *this = std::move(read);
    return true;
}

GSettingsRead CNCConfig::Read(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)Read(reader);
    });
}

std::string CNCConfigTextProblem(const CNCConfig& config, size_t maxLine) {
    for (const Line& line : kLines) {
        if (line.kind != Line::Kind::Value && line.kind != Line::Kind::FreeText)
            continue;
        if (const auto* text = std::get_if<std::string V::*>(&line.field); text != nullptr) {
            if (std::string problem = TextProblemOf(KeyOf(line.prefix), config.*(*text), maxLine,
                                                    line.kind == Line::Kind::FreeText);
                !problem.empty())
                return problem;
        }
    }
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        const std::string number = std::to_string(relay + 1);
        for (const auto& [key, text] : {std::pair{"name_relays", &config.name_relays[relay]},
                                        std::pair{"cmd_relays_on", &config.cmd_relays_on[relay]},
                                        std::pair{"cmd_relays_off", &config.cmd_relays_off[relay]}}) {
            if (std::string problem = TextProblemOf(key + number, *text, maxLine, false); !problem.empty())
                return problem;
        }
    }
    return {};
}

GSettingsRead CNCConfigFileRead(CNCConfig& config, FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        if (CNCPeekWord(stream) != "#CNCCONFIG") {
            reader.FailAt(std::ftell(stream), "this is no controller configuration (#CNCCONFIG)");
            return;
        }
        if (!reader.CheckTextBytes())
            return;
        CNCConfig read = config;
        if (!read.Read(reader))
            return;
        if (const std::string rest = CNCPeekWord(stream); !rest.empty()) {
            reader.Fail("text after the configuration block: " + rest.substr(0, 40));
            return;
        }
        // The "#END" may have lost the line end after it: the file was cut there.
        if (!reader.CheckLastLineWhole())
            return;
        config = std::move(read);
    });
}
