// The controller configuration: the G-code dialect of one machine (line numbers, number formats,
// arc words, comments, line ends, start and end texts), what the machine can do (travels, rapid
// speeds, spindle, tool changer, relays, process outputs, beam commands), the defaults of new
// operations and the configuration's macros; with the word helpers that turn it into pieces of
// G-code and its "#CNCCONFIG" file block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cncconfig/CNCMacro.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoVec3.h"
#include "model/GFileWrite.h"
#include "model/GSettingsRead.h"

inline constexpr int kCNCRelayCount = 8;
// Largest tool-changer capacity a configuration accepts.
inline constexpr uint32_t kCNCMaxChangerSize = 256;

// The plain values of a configuration, copied as a whole. Field names are the keys of the file
// block. Lengths in millimetres, spindle speeds in revolutions per minute, feeds and rapid speeds
// in millimetres per second.
struct CNCConfigValues {
    std::string machine; // name of the machine; the language default when built
    bool numbers = false;
    int32_t num_step = 5;
    int32_t num_digits = 4;
    // Line numbers of more digits than this are no G-code any controller reads; the clamp keeps
    // a settings value from asking for an absurd width.
    static constexpr int32_t kMaxLineNumberDigits = 9;
    int32_t line_no = 0; // running line number of the program being written; not stored
    bool G90 = true;
    bool G21 = true;
    int32_t digits = 3;        // decimals of coordinates
    double resolution = 0.001; // 10^-digits, derived, not stored
    int32_t format_rad = 0;    // arcs: 0 " R", 1 " I"/" J" relative, 2 absolute, 3 as line pieces
    bool helix_lin = false;
    double helix_acc = 0.1;
    bool inv_x = false;
    bool inv_y = false;
    bool inv_z = false;
    std::string comment_begin = ";";
    std::string comment_end;
    bool avoid_com = false;
    std::string lineend; // written at the end of every line, before CR and LF
    bool CR = false;
    bool LF = true;
    std::string fileext = "nc";
    std::string header;              // program start text, may hold line breaks
    std::string footer = "G28\nM30"; // program end text, may hold line breaks
    double range_x = 1000.0;
    double range_y = 1000.0;
    double range_z = 250.0;
    double rapid_xy = 1000.0;
    double rapid_z = 500.0;
    int32_t feed_unit = 2; // 0 mm/s, 1 0.1 mm/s, 2 mm/min, 3 inch/s, 4 inch/min
    double safety_z = 100.0;
    bool safety_max = false;
    double backstep = 10.0;
    double millstart = 0.5;
    double corr_power = 1.0;
    double corr_vc_rough = 0.8;
    double corr_fz_rough = 1.0;
    double corr_xy_rough = 0.3;
    double corr_z_rough = 0.4;
    double corr_vc_finish = 1.25;
    double corr_fz_finish = 0.3;
    double corr_xy_finish = 0.1;
    double corr_z_finish = 0.1;
    int32_t spindle = 0; // 0 fixed speed, 1 speed by program, 2 servo spindle as an axis
    bool spindle_relays = false;
    bool spindle_left = false;
    bool speed_first = false;
    int32_t relays = 1;
    std::string cmd_relays = "M10";
    std::string adr_relays = "O";
    std::string cmd_spin_on = "M03";
    std::string cmd_spin_left = "M04";
    std::string cmd_spin_off = "M05";
    bool spindle_wait = false;
    std::string cmd_wait = "G04 P3";
    bool toolchange = true;
    std::string cmd_toolchange = "M06";
    bool toolchange_inv = false;
    bool toolfromchanger = false;
    int32_t toolchange_G43 = 0; // 0 none, 1 at program start, 2 after every tool change, 3 with the next Z
    bool toolchange_H = false;
    bool toolorder = false; // kept and stored; nothing else reads it
    double rev_min = 100.0;
    double rev_max = 10000.0;
    double u_min = 0.0;
    double u_max = 10.0;
    std::string cmd_speed = "S";
    std::string cmd_voltage = "M25";
    std::string adr_voltage = "U";
    std::string adr_spin = "C";
    // The general relays 1..8 at indexes 0..7.
    bool use_relays[kCNCRelayCount] = {};
    std::string name_relays[kCNCRelayCount]; // the language default and the number when built
    std::string cmd_relays_on[kCNCRelayCount];
    std::string cmd_relays_off[kCNCRelayCount];
    bool process1 = false;
    std::string name_process1; // the language default when built
    std::string process1_on = "M07";
    std::string process1_off = "M09";
    bool process2 = false;
    std::string name_process2; // the language default when built
    std::string process2_on = "M08";
    std::string process2_off = "M09";
    bool use_changer = false;
    uint32_t num_changer = 0; // changer capacity, 0..kCNCMaxChangerSize
    double dragknife = 0.25;
    bool wait_on = false;
    std::string cmd_wait_on = "G04 P0";
    std::string cmd_beam_on = "M03";
    bool wait_off = false;
    std::string cmd_wait_off = "G04 P0";
    std::string cmd_beam_off = "M05";
    std::string cmd_power_0 = "S0";
    std::string cmd_power_100 = "S255";
    double beam_diameter = CNCUndefined;
};

// A configuration with the macros it owns. Copies (construction, assignment, Assign) are deep.
class CNCConfig : public CNCConfigValues {
public:
    // Every field at its default; the machine, relay and process names in the language of
    // gUiLanguage at this moment; no macros.
    CNCConfig();
    CNCConfig(const CNCConfig& other);
    CNCConfig& operator=(const CNCConfig& other);
    CNCConfig(CNCConfig&&) noexcept = default;
    CNCConfig& operator=(CNCConfig&&) noexcept = default;
    ~CNCConfig() = default;

    // Copies every field (line_no included), recomputes `resolution` from the copied `digits` and
    // replaces the own macros by a deep copy of the source's. Assigning to itself changes nothing.
    void Assign(const CNCConfig& source);
    // Makes this configuration the one in use (CNCCommitActiveConfiguration): gCNCConfig, the
    // active machine's copy and the first active machine of gCNCMachineList take a copy.
    void MakeActive() const;

    const CNCMacro* Macros() const { return macros_.get(); }
    CNCMacro* Macros() { return macros_.get(); }
    // Takes ownership of the list; the previous list is destroyed.
    void SetMacros(std::unique_ptr<CNCMacro> macros) { macros_ = std::move(macros); }

    // 10^-digits, by integer powers of ten.
    void UpdateResolution();
    static double ResolutionOf(int32_t digits);

    // ---- File block ("#CNCCONFIG" ... "#END") --------------------------------------------

    // Writes the block with its macros at the stream's position. False for a null stream or when
    // a byte did not reach the stream.
    [[nodiscard]] bool Write(FILE* stream) const;
    // Writes the configuration file (*.ccnf) at `path`, the block alone, through
    // GWriteFileAtomically: the old file is replaced only by a complete one.
    GFileWrite Save(const std::string& path) const;
    // Reads the next block, up to and including its "#END". Every field starts from its default
    // (line_no is kept): a key the block lacks keeps no value of an earlier read. The record changes
    // only when the whole block was read: a null stream, no "#CNCCONFIG" ahead (the position is kept),
    // a value that is no value of its key (a word that is no number, a quoted text cut by the end of
    // the file, a control byte in a single-line text: only header and footer hold them) or a block
    // without its "#END" is a problem, and the record stays as it was. Other words are passed over.
    // Every number, of any size, is held to its range (CNCValueRanges.h; a code or the changer's
    // capacity outside it to its default) and a real one to its "%f" form, each with a note.
    GSettingsRead Read(FILE* stream);
    // The same within a read in progress; false on a problem, which the reader keeps. With
    // `holdTexts` every text the check of texts (CNCConfigTextProblem, lines of at most
    // kCNCConfigTextLineMaxLength bytes) would refuse is taken as one it allows, with a note of its
    // line: every line cut to the limit at a whole character, a control byte the file cannot
    // hold a blank (in a single-line text a line feed too).
    [[nodiscard]] bool Read(GSettingsReader& reader, bool holdTexts = false);

    // ---- G-code words ----------------------------------------------------------------------

    // `lineend`, then "\r" when CR is set, then "\n" when LF is set.
    std::string LineEnd() const;
    // With `numbers`: "N", line_no zero-padded to num_digits digits (clamped to 1..9), a blank;
    // otherwise empty. line_no is not changed.
    std::string FormatLineNumber() const;
    // FormatLineNumber, then line_no advances by num_step (only with `numbers`).
    std::string LineNumber();
    // The printf format of coordinates: "%.0f" .. "%.5f" for digits 0..5, "%.6f" otherwise.
    std::string NumberFormat() const;
    std::string CommentBegin() const { return comment_begin; }
    std::string CommentEnd() const { return comment_end; }
    bool AvoidComments() const { return avoid_com; }
    // comment_begin, the content, comment_end. Where the comment has an end, its delimiters in
    // the content become blanks, and line breaks do always: an object name holding ")" or a
    // line break would otherwise close the comment early and hand the rest of the name to the
    // control as code.
    std::string Comment(std::string_view content) const;
    // The coordinate as the machine counts it: negated when its axis is inverted.
    double OutputX(const GeoVec3& p) const { return inv_x ? -p.x : p.x; }
    double OutputY(const GeoVec3& p) const { return inv_y ? -p.y : p.y; }
    double OutputZ(const GeoVec3& p) const { return inv_z ? -p.z : p.z; }
    // " G43" (and " H" with the tool number when toolchange_H) for length compensation with the
    // first Z move after a tool change; otherwise empty.
    std::string ToolLengthWords(int32_t tool) const;
    // The on / off command of process output 1 or 2 when it is in use; otherwise empty.
    std::string ProcessOnText(int32_t process) const;
    std::string ProcessOffText(int32_t process) const;
    // The spindle start for a signed speed (negative: counter-clockwise) with the speed checks of
    // the spindle kind; `warned` tells whether a warning or error comment is part of it. An
    // undefined speed (CNCUndefined) has no direction: kinds that write a speed give the error
    // text alone (also when comments are avoided), a fixed-speed spindle starts clockwise.
    std::string SpindleOnText(double speed, bool& warned) const;
    std::string SpindleOffText() const;

    // `fileext` of gCNCConfig.
    static std::string FileExtension();

private:
    std::unique_ptr<CNCMacro> macros_;
};

// The longest line of a configuration's texts that a program or a control takes.
inline constexpr size_t kCNCConfigTextLineMaxLength = 255;

// Why the first text of the record that cannot be stored cannot, naming its key ("the text of
// footer: line 2 is longer than 255 bytes"); empty when every text can. Texts are taken line by
// line (split at "\n"), and every line must keep the rule for stored texts (StoredTextProblem:
// valid UTF-8, no control byte) within `maxLine` bytes, except that the lines of `header` and
// `footer` may hold tabs and carriage returns, which their file form escapes. A file may hold
// texts of any length; a text that long cannot reach a program or a control.
std::string CNCConfigTextProblem(const CNCConfig& config, size_t maxLine);

// Reads a configuration file: one "#CNCCONFIG" block (CNCConfig::Read) as its first word and
// nothing but white space after it. The record changes only when the file read whole.
GSettingsRead CNCConfigFileRead(CNCConfig& config, FILE* stream);

// The active configuration that code generation reads. Its constructor uses only the
// constant-initialised text records, so it is ready before any dynamic initialiser runs; globals
// built from it (the machines) are initialised explicitly at start-up, after the language is set.
extern CNCConfig gCNCConfig;

// The macro of gCNCConfig with that name, or null.
const CNCMacro* CNCFindMacro(std::string_view name);

// gCNCConfig's spindle start and stop texts.
std::string CNCSpindleOnText(double speed, bool& warned);
std::string CNCSpindleOffText();

// The factor of a feed unit code (0 mm/s, 1 0.1 mm/s, 2 mm/min, 3 inch/s, 4 inch/min) from the
// internal mm/s; unknown codes count as mm/s.
double CNCFeedUnitFactor(int32_t code);

// A number of a G-code word (F, S, U ...) as plain decimal digits, never in exponent notation:
// six significant digits as "%g" gives them (all integer digits when there are more), trailing
// zeros and a bare point dropped, "0" for zero.
std::string CNCPlainNumber(double value);
