// The thread object: construction, clamping, its "THREAD" record and the thread symbol.
#include "shapes/GThread.h"

#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"
#include "shapes/ThreadTable.h"

// Models a thread as a single circle plus its sizes: nominal and core diameter, pitch, three t
// values and f. The position lives in the circle alone, so Centre reads it from there and
// RebuildCircle must be given it. SetValues just stores sizes; the circle follows them when
// RebuildCircle runs, as it does at the end of reading a record. Drawing takes the centre from the
// circle but both diameters from the fields.
double gThreadToolDiameter = 6.0;
float gThreadToolPitch = 1.0f;

// The new thread starts with the tool's current diameter and pitch. The core diameter is derived
// in the body, after both are set, and the circle takes it.
GThread::GThread(const GeoVec3& centre, std::string_view name)
    : GObjectClass(GeoSeg(), name), dn(gThreadToolDiameter), pitch(gThreadToolPitch) {
    SetCachedBox(GBox2{});
    dk = ThreadCoreDiameter(dn, pitch, false);
    AssignSegment(GeoSegMakeCircle(centre, dk / 2.0));
}

// Leaves the segment empty; ReadRecord supplies the circle.
GThread::GThread(std::string_view name) : GObjectClass(GeoSeg(), name) {}

GeoVec3 GThread::Centre() const {
    return segment.Center();
}

// Neither limits the values nor touches the circle; Clamp and RebuildCircle do that.
void GThread::SetValues(double nominal, double core, float threadPitch, bool isExternal) {
    MarkChanged();
    dn = nominal;
    dk = core;
    pitch = threadPitch;
    external = isExternal;
}

void GThread::RebuildCircle(const GeoVec3& centre) {
    // With dn 6 and dk 5 the radius is 3 for an external thread and 2.5 for a tapped hole.
    AssignSegment(GeoSegMakeCircle(centre, (external ? dn : dk) / 2.0));
    SetModified(true);
}

void GThread::Clamp() {
    if (pitch < 0.0f)
        pitch = 0.001f;
    // The pitch is corrected first: the core diameter derived here uses the corrected value.
    if (dn < dk)
        dk = ThreadCoreDiameter(dn, pitch, external);
    // Keeps 0 >= t1 >= t2 >= t3. Each limit uses the value corrected just before, so the order
    // matters: 2, -5, -3 becomes 0, -5, -5.
    if (t1 > 0.0f)
        t1 = 0.0f;
    if (t2 > t1)
        t2 = t1;
    if (t3 > t2)
        t3 = t2;
}

GThread::GThread(const GThread& other)
    : GObjectClass(other), dn(other.dn), dk(other.dk), pitch(other.pitch), t1(other.t1), t2(other.t2),
      t3(other.t3), f(other.f), external(other.external) {
    Clamp();
}

// The circle is saved as its centre only. Sizes keep three decimals, so a dn of 6.12345 comes back
// as 6.123.
void GThread::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    const GeoVec3 centre = Centre();
    WriteFormatted(file, "\n\t     cx %16.10f  cy %16.10f", centre.x, centre.y);
    WriteFormatted(file, "\n\t  dn %9.3f dk %9.3f", dn, dk);
    WriteFormatted(file, "\n\t   p %9.3f  f %9.3f out %d", static_cast<double>(pitch), static_cast<double>(f),
                   external ? 1 : 0);
    WriteFormatted(file, "\n\t  t1 %9.3f t2 %9.3f t3 %9.3f\n", static_cast<double>(t1),
                   static_cast<double>(t2), static_cast<double>(t3));
}

void GThread::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    SetDefaultName();
    // Collected locally because the circle also needs dn, dk and out, which may come later in the
    // record; a missing coordinate stays at the origin's.
    GeoVec3 centre = gOrigin;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "cx")
            centre.x = ReadDouble(file);
        else if (key == "cy")
            centre.y = ReadDouble(file);
        else if (key == "dn")
            dn = ReadDouble(file);
        else if (key == "dk")
            dk = ReadDouble(file);
        else if (key == "p")
            pitch = ReadFloat(file);
        else if (key == "f")
            f = ReadFloat(file);
        else if (key == "t1")
            t1 = ReadFloat(file);
        else if (key == "t2")
            t2 = ReadFloat(file);
        else if (key == "t3")
            t3 = ReadFloat(file);
        else if (key == "out")
            external = ReadBool(file);
    });
    RebuildCircle(centre);
}

void GThread::DrawSymbol(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    // An external thread shows its core as the full circle and the nominal diameter as the
    // open arc; a tapped hole the other way round.
    const double full = external ? dk : dn;
    const double open = external ? dn : dk;
    device.DrawHoleSymbol(Centre(), full, open, -1.0);
}

// The symbol is drawn in any case; the tests that follow decide about the centre marker alone.
void GThread::Draw(GDevice& device) {
    DrawSymbol(device);
    if (!IsDisplayed() || !HasFlag(GOF_PICKABLE))
        return;
    const GObject* parent = Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && !GObjectIsShownAndDrawable(parent))
        return;
    if (!IsEmphasised() && (SelectionMark() & SelectableMask()) == 0)
        return;
    device.SwapPen(GetEffectivePen());
    device.SetFillColour(CurrentDrawStyle().Pen(DrawStyleKind::Marker).colour);
    device.DrawMarker(Centre());
}

// Gives the bare symbol, without the marker that Draw may add.
void GThread::Output(GDevice& device) {
    DrawSymbol(device);
}
