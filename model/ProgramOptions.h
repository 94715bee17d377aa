// The program options: the user's presets for interaction, grid, approximation tolerances,
// new objects, folders, fonts, dimensioning, autosave, paths and colours, the one global
// record of them, and the "#OPTIONS" settings file that stores them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "model/AnnotationStyle.h"
#include "model/DrawStyle.h"
#include "model/GFileWrite.h"
#include "model/GSettingsRead.h"

// Field names are the keys of the options file. Lengths in millimetres, angles in degrees.
// Every number read from a file is held within the range the reader states for it.
struct ProgramOptions {
    DrawStyle style = DrawStyle::Defaults(); // background, grid, kind pens, selected, dimmed, ...

    double unit = 1.0; // dimension texts show measured lengths divided by it
    // Shape defaults, stored only.
    double length = 100.0;
    double angle = 45.0;
    double height = 50.0;
    double width = 100.0;
    double radius = 25.0;
    double offset = 10.0;
    double radius_fillet = 5.0;
    double angle_chamfer = 45.0;
    double length_chamfer = 5.0;
    double radius_cutout = 5.0;
    int32_t num_polygon = 6;

    int32_t max_undos = 50;    // capacity of the undo history
    double snap_radius = 10.0; // catch radius in pixels for picking and snapping
    bool invert_zoom = false;  // inverts the mouse-wheel zoom direction
    double grid = 1.0;         // grid spacing
    bool snap_grid = false;
    int32_t show_grid = 0;     // 0 none, 1 dots, 2 lines
    int32_t show_coor = 1;     // always show the cursor coordinates
    bool show_command = true;  // show the command input at the cursor
    int32_t snap_digits = 2;   // decimals of displayed coordinates and values
    int32_t autosave = 5;      // minutes, 0 = off
    bool revise = false;       // revise the file name when saving
    bool delete_empty = true;  // drop empty groups when the document is written
    bool check_update = true;  // check for a program update at start
    double tol_polyline = 0.5; // curves by polylines
    double tol_polyarc = 0.1;  // polylines by arcs
    int32_t resolution = 2000; // largest raster-image resolution in pixels

    bool figure = true;         // shape contours as a rigid group (also "rigid")
    bool topology = true;       // form finder for groups (also "formfinder")
    bool cnc_topology = false;  // form finder when creating CNC objects (also "cnc_formfinder")
    bool cnc_link = false;      // linked geometry for CAM
    bool figure_group = true;   // stored only (also written as "rigid_group")
    bool expand_group = false;  // stored only
    bool delete_bool = true;    // the boolean-operation tools delete their operands
    bool parametric = true;     // operator commands create parametric operator objects
    bool folder_guide = true;   // automatic folders for auxiliary geometry,
    bool folder_drawing = true; // drawing elements
    bool folder_CAM = false;    // and CAM objects
    bool preview = true;        // tool-path previews of CAM objects
    bool print_CAM = false;     // print and export CAM objects

    int32_t accuracy = -1;      // dimension accuracy
    float dimtextheight = 3.5f; // dimension text height
    int32_t dimLineWidth = 3;   // text line-width index of the dimension objects; not stored
    bool tolscale = true;       // tolerance text scaling of dimensions
    int32_t arrowtype = 1;      // dimension end-mark type
    float arrowlen = 3.5f;      // dimension end-mark length
    float dimext = 2.0f;        // extension-line overshoot
    float dimgap = 0.0f;        // dimension gap
    int32_t char_code = 0;      // character code setting of texts

    // Not stored: the annotation text defaults the model container copies, and the names that
    // an empty font name in the file stands for.
    AnnotationStyle annotation;
    std::string defaultVFontName = "Standard";
    std::string defaultTtFontName = "Arial";

    // The engraving (single-stroke) font of new texts.
    std::string vfont = "Standard";
    float vfont_height = 3.5f;
    float vfont_scalex = 1.0f;
    float vfont_spacex = 0.0f;
    float vfont_lspace = 1.0f;
    float vfont_slant = 0.0f;
    float vfont_angle = 12.566371f;
    // The TrueType font of new texts.
    std::string ttfont = "Arial";
    float ttfont_height = 3.5f;
    float ttfont_scalex = 1.0f;
    float ttfont_spacex = 0.0f;
    float ttfont_lspace = 1.0f;
    float ttfont_slant = 0.0f;
    float ttfont_angle = 12.566371f;

    std::string path_titleblock; // file of the title block
    std::string path_config;     // machine configuration
    std::string path_techno;     // technology data (also "path_technology")
    std::string path_gcode;      // G-code exchange file of the controller
    std::string path_airfoils;   // airfoil profile file

    // Every field back to its default, the drawing style included.
    void SetDefaults() { *this = ProgramOptions{}; }
};

// The program's one options record. It holds the defaults before any other static initialiser
// of the program runs, so readers in every library may use it at any time. User-interface
// thread only.
extern ProgramOptions gProgramOptions;

// Writes the record as the "#OPTIONS" text: every stored field in its fixed order and printf
// layout, texts quoted in their escaped form, the colours last. A `tol_polyarc` below gTolerance
// is written as gTolerance; the record itself is not changed. True when every byte reached the
// stream.
[[nodiscard]] bool ProgramOptionsWrite(const ProgramOptions& options, FILE* stream);
// Writes the options file at `path` (ProgramOptionsWrite through GWriteFileAtomically): the old
// file is replaced only by a complete one; the outcome names the reason of a failure.
GFileWrite ProgramOptionsSave(const ProgramOptions& options, const std::string& path);

// Reads an options text into the record. The first word must be exactly "#OPTIONS"; every word
// after it up to the end of the stream that is a key (exact and case-sensitive, older keys
// included) reads its value into its field; other words are passed over. A number within its
// type's range is then held within its field's range, so that settings from outside can neither
// size nor format anything absurdly (a precision of thousands of digits, a period of years); each
// number held is a note of its line in the outcome.
// The record changes only when the whole text was read: another first word, a value that is no
// value of its key (a number out of its type's range, a negative count, a quoted text cut by the
// end of the file, a key without its value) or a word that begins with '#' (a block of another
// kind of file) is a problem, and the record and the tolerances stay as they were.
// The file has no end mark, so a file cut short is told by what a cut leaves: a byte that is no
// text (binary data after the header, a medium that wrote zeros), a last line without its line
// end (a cut inside a key or a value), or keys that are the first keys of the written order but
// not all of them (a written file cut between two lines; the writer writes every key). Each is
// a problem too. A file of few keys in another order (written by hand) reads as before. After a complete read
// gChordTolerance := tol_polyline and gArcFitTolerance := tol_polyarc. Loading the airfoil profiles of
// `path_airfoils` is left to the caller.
GSettingsRead ProgramOptionsRead(ProgramOptions& options, FILE* stream);

// The numbers the numeric option `key` takes and reads back as stored: the reader's range, a
// font height above the 0.001 that the reader replaces by the default height (as written with
// three decimals). Nothing for a key that is no numeric option.
struct ProgramOptionRange {
    double low;
    double high;
    bool Holds(double value) const { return value >= low && value <= high; }
};
std::optional<ProgramOptionRange> ProgramOptionRangeOf(std::string_view key);
