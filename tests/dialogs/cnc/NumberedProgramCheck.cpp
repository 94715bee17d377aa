// Judges a saved program for the whole-program test of the postprocessor dialog:
//   NumberedProgramCheck PROGRAM STEP
// The program must run through the G-code interpreter, and every one of its lines must begin with
// a line number "N" that is STEP above the one before. Prints what is wrong and returns 1
// otherwise.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Rs274.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM STEP\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream program;
    program << file.rdbuf();
    const long step = std::atol(argv[2]);

    const Rs274Run run = RunRs274(program.str());
    if (!run.ok) {
        std::printf("the interpreter refused the program:\n%s\n", run.messages.c_str());
        return 1;
    }
    std::istringstream lines(program.str());
    std::string line;
    long previous = -1;
    int numbered = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        char* end = nullptr;
        const long number = line[0] == 'N' ? std::strtol(line.c_str() + 1, &end, 10) : -1;
        if (end == nullptr || end == line.c_str() + 1 || *end != ' ') {
            std::printf("the line \"%s\" has no line number\n", line.c_str());
            return 1;
        }
        if (previous >= 0 && number != previous + step) {
            std::printf("the line \"%s\" follows N%ld, not %ld above it\n", line.c_str(), previous, step);
            return 1;
        }
        previous = number;
        ++numbered;
    }
    if (numbered < 3) {
        std::printf("the program has %d lines\n", numbered);
        return 1;
    }
    return 0;
}
