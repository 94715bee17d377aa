// The record "AIRFOIL": the placement lines of the form-record frame, the profile's name and the
// three numbers. Reading looks the profile up by name; a path from the document is never opened.
#include <string>

#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "modeler/GKernova.h"
#include "shapes/FormRecordFrame.h"
#include "shapes/GAirfoil.h"

namespace {

// The modeler's error code of a profile name that is not in the list.
constexpr int kAirfoilMissingError = 2;

} // namespace

void GAirfoil::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\tprofile ");
    WriteQuotedText(file, profile.name);
    WriteFormatted(file, "\n\t    len %16.10f", len);
    WriteFormatted(file, "\n\t    scy %16.10f tol %16.10f", scy, tol);
    WriteFormatted(file, "\n");
}

void GAirfoil::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    std::string profileName;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "profile")
            profileName = ReadQuotedName(file);
        else if (key == "len")
            len = ReadDouble(file);
        else if (key == "scy")
            scy = ReadDouble(file);
        else if (key == "tol")
            tol = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    // Older documents may name a profile file that came with the program.
    AirfoilListAddPlainFile(profileName);
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    if (profileName != profile.name && !AirfoilListFind(profileName, profile))
        if (auto* modeler = dynamic_cast<GKernova*>(container))
            modeler->ReportError(kAirfoilMissingError, GetName() + "." + profileName);
    if (const std::string raised = RaiseToleranceToFloor(); !raised.empty())
        GRecordReadReport(file, raised);
    BuildShape();
    if (fitted > tol && tol > 0.0)
        GRecordReadReport(file, GetName() + ": the outline needs more pieces than a curve may have within " +
                                    FormatDouble(tol) + " mm; it is fitted within " + FormatDouble(fitted) +
                                    " mm");
}
