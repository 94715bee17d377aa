// The program a set writes into its own code list, as the tests of the cutting sets read it:
// the set's code, the spindle stopped at the end, assembled with the configured end text; and
// that text run through the interpreter, which must accept it. No arc of the text is written in the
// R form over 179 degrees, where the controller's centre becomes unsure.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCSet.h"
#include "cncconfig/CNCConfig.h"
#include "tests/support/GCodeArcs.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

inline std::string SetProgramText(GCNCSet& set, GCNCCode& program) {
    set.GenerateCode();
    GCNCCodeEmitSpindleStop(program);
    std::string text;
    program.AssembleProgram(text, "", gCNCConfig.footer);
    return text;
}

inline Rs274Run RunAccepted(const std::string& text, std::span<const Rs274Tool> tools) {
    EXPECT_TRUE(RFormArcsWithin(text)) << text;
    Rs274Run run = RunRs274(text, tools);
    EXPECT_TRUE(Rs274Accepted(run)) << text;
    return run;
}
