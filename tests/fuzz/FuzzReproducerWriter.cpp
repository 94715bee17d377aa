// Writes the small inputs that once made a reader or a writer work for many seconds or take
// gigabytes, each rebuilt from its description, into <folder>/<target>/. CTest runs it before
// the replays of these inputs under time and memory limits (see CMakeLists.txt).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Write(const std::filesystem::path& folder, const char* target, const char* name,
           const std::string& bytes) {
    const std::filesystem::path dir = folder / target;
    std::filesystem::create_directories(dir);
    std::ofstream file(dir / name, std::ios::binary);
    file << bytes;
    file.close();
    if (!file) {
        std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name);
        return false;
    }
    return true;
}

// A circle whose centre lies at the origin and whose radius is 2.8e11 mm at the import's default
// 72 dots per inch: the reader took it for its centre alone.
std::string HugeCircleSvg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"0\" cy=\"0\" r=\"7.94e11\"/>"
           "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\"/></svg>\n";
}

// A wedge of radius 3 plotter units whose sweep is 5.6e49 degrees (a run of fives in a damaged
// plot): its circle was flattened turn by turn until the tolerance gave up.
std::string ManyTurnWedgeHpgl() {
    return "IN;SP1;PU0,0;WG3,10," + std::string(50, '5') + ";PU;\n";
}

// 523 objects on a grid whose neighbours' corners miss each other by a hair: 300 squares (rects,
// each a group of four edges) and 223 short lines joining them, all within the clean-up's
// tolerance of each other at their corners, so that every pair of groups was once compared.
std::string GapsOf523ObjectsSvg() {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (int i = 0; i < 300; ++i) {
        const int x = 4 * (i % 20);
        const int y = 4 * (i / 20);
        text += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                "\" width=\"3.99\" height=\"3.99\"/>\n";
    }
    for (int i = 0; i < 223; ++i) {
        const int x = 4 * (i % 20);
        const int y = 4 * (i / 20);
        text += "<line x1=\"" + std::to_string(x) + ".01\" y1=\"" + std::to_string(y) + "\" x2=\"" +
                std::to_string(x) + "\" y2=\"" + std::to_string(y + 4) + "\"/>\n";
    }
    return text + "</svg>\n";
}

// 2,000 TEXT entities of the default stroke font read and written back: each text once held a
// point buffer of 786 KB while it was exported.
std::string TwoThousandTextsDxf() {
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 2000; ++i)
        text += "0\nTEXT\n8\n0\n10\n" + std::to_string(10 * (i % 50)) + "\n20\n" +
                std::to_string(5 * (i / 50)) + "\n30\n0\n40\n2.5\n1\nText " + std::to_string(i) + "\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

// A native document of one model block holding the given records.
std::string Document(const std::string& records) {
    return "#FILEVERSION 2\n#MODEL\n\n#BEGIN\n" + records + "#END\n";
}

// The built-in profile on a chord of 100 mm to be fitted within 1e-9 mm: the fit once took
// 19 s and 620 MB.
std::string AirfoilToleranceDocument() {
    return Document("#AIRFOIL  \n        ID 1EB19\n      name \"wing\"\n"
                    "#   \t     cx     0.0000000000  cy     0.0000000000\n"
                    "\t  angle     0.0000000000 inv 0\n"
                    "\tprofile \"Dummy\"\n"
                    "\t    len   100.0000000000\n"
                    "\t    scy     1.0000000000 tol     0.0000000010\n");
}

// An arc of length 1e7 mm on radius 40 (some 40,000 turns): read as it stood, it once drew as
// 4 million points (5.8 s, 406 MB).
std::string LongArcDocument() {
    return Document("#ARC      \n        ID 1E9D2\n      name \"spun\"\n"
                    "# \tcx     0.0000000000 cy     0.0000000000\n"
                    "\tx1    40.0000000000 y1     0.0000000000\n"
                    "       len 10000000.0000000000\n"
                    "       dir 1\n");
}

// A TrueType text of 66 characters at a height of 9e7 mm: its layout once ran for more than
// 300 s.
std::string HugeTextDocument() {
    std::string line;
    while (line.size() < 66)
        line += "Quillmar AVWy 0123456789 ";
    line.resize(66);
    return Document("#TT_TEXT  \n        ID 1E9D3\n      name \"huge\"\n"
                    "# \tcx     0.0000000000 cy     0.0000000000 angle     0.0000000000\n"
                    "    height 90000000.000\n"
                    "    tangle 12.566\n"
                    "    alignh 1\n"
                    "      font \"DejaVu Sans\"\n"
                    "      text \"" +
                    line + "\"\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const bool written =
        Write(folder, "svg", "huge_circle_radius.svg", HugeCircleSvg()) &&
        Write(folder, "svg", "gaps_of_523_objects.svg", GapsOf523ObjectsSvg()) &&
        Write(folder, "hpgl", "wedge_of_many_turns.plt", ManyTurnWedgeHpgl()) &&
        Write(folder, "dxf", "two_thousand_texts.dxf", TwoThousandTextsDxf()) &&
        Write(folder, "document", "airfoil_tolerance_1e-9.riro", AirfoilToleranceDocument()) &&
        Write(folder, "document", "arc_of_length_1e7.riro", LongArcDocument()) &&
        Write(folder, "text", "text_of_66_characters_at_height_9e7.riro", HugeTextDocument());
    return written ? 0 : 1;
}
