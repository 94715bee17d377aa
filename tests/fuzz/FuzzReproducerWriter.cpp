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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const bool written = Write(folder, "svg", "huge_circle_radius.svg", HugeCircleSvg()) &&
                         Write(folder, "svg", "gaps_of_523_objects.svg", GapsOf523ObjectsSvg()) &&
                         Write(folder, "dxf", "two_thousand_texts.dxf", TwoThousandTextsDxf());
    return written ? 0 : 1;
}
