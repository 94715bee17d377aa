// The metric thread table.
#include "dialogs/cnc/ThreadTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/ExpressionEvaluator.h"
#include "cnc/CNCBoreParams.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoVec3.h"

// Holds the metric thread sizes and converts between sizes, pitches, their texts and a core
// diameter. The table is built once, on the first call, and shared as a constant reference that
// stays valid until the program ends. The list of a size's pitches is gathered by repeated single
// lookups, and a 0 from such a lookup is what ends it. Size texts are written and read as a pair:
// the writer puts an "M" before the number and the reader takes it off again.
const MetricThreadTable& gMetricThreadTable() {
    static const MetricThreadTable table = {
        {1.0, {0.25, 0.2}},
        {1.1, {0.25, 0.2}},
        {1.2, {0.25, 0.2}},
        {1.4, {0.3, 0.25, 0.2}},
        {1.6, {0.35, 0.25, 0.2}},
        {1.8, {0.35, 0.25, 0.2}},
        {2.0, {0.4, 0.35, 0.25, 0.2}},
        {2.2, {0.45, 0.35, 0.25, 0.2}},
        {2.5, {0.45, 0.35, 0.25, 0.2}},
        {3.0, {0.5, 0.35, 0.25, 0.2}},
        {3.5, {0.6, 0.5, 0.35, 0.25, 0.2}},
        {4.0, {0.7, 0.5, 0.35, 0.25, 0.2}},
        {4.5, {0.75, 0.5, 0.35, 0.25, 0.2}},
        {5.0, {0.8, 0.75, 0.5, 0.35, 0.25}},
        {6.0, {1.0, 0.75, 0.5, 0.35, 0.25}},
        {7.0, {1.0, 0.75, 0.5, 0.35, 0.25}},
        {8.0, {1.25, 1.0, 0.75, 0.5, 0.35}},
        {9.0, {1.25, 1.0, 0.75, 0.5, 0.35}},
        {10.0, {1.5, 1.25, 1.0, 0.75, 0.5}},
        {11.0, {1.5, 1.25, 1.0, 0.75, 0.5}},
        {12.0, {1.75, 1.5, 1.25, 1.0, 0.75}},
        {14.0, {2.0, 1.5, 1.0, 0.75, 0.5}},
        {16.0, {2.0, 1.5, 1.0, 0.75, 0.5}},
        {18.0, {2.5, 2.0, 1.5, 1.0, 0.75}},
        {20.0, {2.5, 2.0, 1.5, 1.0, 0.75}},
        {22.0, {2.5, 2.0, 1.5, 1.0, 0.75}},
        {24.0, {3.0, 2.0, 1.5, 1.0, 0.75}},
        {27.0, {3.0, 2.0, 1.5, 1.0, 0.75}},
        {30.0, {3.5, 3.0, 2.0, 1.5, 1.0}},
        {36.0, {4.0, 3.0, 2.0, 1.5, 1.0}},
        {39.0, {4.0, 3.0, 2.0, 1.5, 1.0}},
        {42.0, {4.5, 4.0, 3.0, 2.0, 1.5}},
        {45.0, {4.5, 4.0, 3.0, 2.0, 1.5}},
        {48.0, {5.0, 4.0, 3.0, 2.0, 1.5}},
        {52.0, {5.0, 4.0, 3.0, 2.0, 1.5}},
        {56.0, {5.5, 4.0, 3.0, 2.0, 1.5}},
        {60.0, {5.5, 4.0, 3.0, 2.0, 1.5}},
        {64.0, {6.0, 4.0, 3.0, 2.0, 1.5}},
        {68.0, {6.0, 4.0, 3.0, 2.0, 1.5}},
    };
    return table;
}

double ThreadTablePitch(const MetricThreadTable& table, double nominal, size_t i) {
    // Sizes are compared within a tolerance because the nominal value may come from an evaluated
    // text and need not match the table bit for bit.
    const double fine = 0.01 * gTolerance;
    for (const MetricThreadRow& row : table) {
        // The first matching row decides. Its places without a listed pitch are 0 through the
        // array's initialization, so M1 gives 0.25, 0.2 and then 0 from index 2 on.
        if (std::fabs(row.nominal - nominal) <= fine)
            return i < row.pitches.size() ? row.pitches[i] : 0.0;
    }
    return 0.0;
}

std::vector<double> ThreadPitches(const MetricThreadTable& table, double nominal) {
    const double fine = 0.01 * gTolerance;
    std::vector<double> pitches;
    // The loop has no bound of its own. It ends because the lookup returns 0 at index 5 at the
    // latest, which needs a gTolerance above 0 since the comparison below is strict.
    for (size_t i = 0;; ++i) {
        const double pitch = ThreadTablePitch(table, nominal, i);
        if (std::fabs(pitch) < fine)
            return pitches;
        pitches.push_back(pitch);
    }
}

std::string ThreadSizeText(double nominal) {
    // Room for any finite double in fixed notation, which can take over 300 digits before the
    // point or over 320 places after it.
    char text[400];
    std::snprintf(text, sizeof text, "M%.04g", nominal);
    // A size that "%g" writes with an exponent would read back as another number: it is
    // written as the shortest plain decimal that reads back as the size.
    if (std::isfinite(nominal) && std::strchr(text, 'e') != nullptr) {
        // Writing starts behind the "M" and stops one byte short of the buffer's end, because
        // to_chars adds no terminator. 12000 is first "M1.2e+04" and becomes "M12000".
        const std::to_chars_result end =
            std::to_chars(text + 1, text + sizeof text - 1, nominal, std::chars_format::fixed);
        *end.ptr = '\0';
    }
    return text;
}

std::string ThreadPitchText(double pitch) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", pitch);
    return text;
}

double ParseThreadSize(std::string_view text) {
    // Blanks go first, otherwise the tests for the placeholder and the "M" would look at the wrong
    // character.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (text.empty() || text.starts_with(kCNCNoName))
        return CNCUndefined;
    // Only one letter is dropped; whatever follows it goes to the evaluator unchanged.
    if (text.front() == 'M' || text.front() == 'm')
        text.remove_prefix(1);
    return EvaluateExpressionString(text);
}

// For M8 with pitch 1.25 this is 8 - 1.0825 * 1.25, about 6.647. Neither argument is tested for
// CNCUndefined here.
double RecommendedThreadCore(double nominal, double pitch) {
    return nominal - 2.0 * pitch * gThreadDepthFactor;
}
