// The DXF reader: sections, tables, blocks, entities and block references, with the limits that
// keep a damaged or hostile file bounded in time and memory.
#include "exchange/GDXF.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "exchange/DxfColours.h"
#include "exchange/ExchangeText.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegFactory.h"
#include "model/LayerTable.h"
#include "model/TextEncoding.h"
#include "modeler/GLongOperation.h"

namespace {

// The first bytes of a binary DXF file.
constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";

// The name of a paper-space block record: "*Paper_Space", "*Paper_Space0", ... (upper case in
// older files).
bool IsPaperSpaceName(std::string_view name) {
    // Compares the prefix without regard to case and accepts whatever follows it, so
    // "*Paper_Space", "*PAPER_SPACE" and "*Paper_Space12" all match.
    constexpr std::string_view kPrefix = "*PAPER_SPACE";
    // The loop below indexes the name up to the length of the prefix, so a shorter name has to
    // leave here.
    if (name.size() < kPrefix.size())
        return false;
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != kPrefix[i])
            return false;
    return true;
}

// Puts names from the file between double quotes in messages, so that an empty name or one with
// blanks can still be made out.
std::string Quoted(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    return quoted;
}

} // namespace

// ---- Free functions ----------------------------------------------------------------------------

namespace {

// The UTF-16 unit of "\U+XXXX" at `position`, if one stands there.
std::optional<uint32_t> EscapedUnit(std::string_view text, size_t position) {
    // The escape is seven bytes long: backslash, "U", "+" and exactly four hex digits. The length
    // test comes first, so a text cut off in the middle of an escape yields no unit.
    if (position + 7 > text.size() || text.compare(position, 3, "\\U+") != 0)
        return std::nullopt;
    uint32_t unit = 0;
    for (size_t i = position + 3; i < position + 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts the earlier ones by four bits: "00E9" runs through 0, 0, 14 and ends
        // at 14 * 16 + 9 = 233.
        unit = unit * 16 + static_cast<uint32_t>(digit);
    }
    return unit;
}

} // namespace

// Turns text as it stands in the file into UTF-8 in two passes: first the file's encoding, then
// the "\U+XXXX" escapes. The order matters, because the escapes are appended as UTF-8 and would
// otherwise go through the decoding a second time.
std::string DecodeDxfText(std::string_view text) {
    const std::string decoded = DecodeFileText(text);
    if (decoded.find("\\U+") == std::string::npos)
        return decoded;
    // The result cannot outgrow this: an escape of 7 bytes becomes at most 3 bytes of UTF-8, and a
    // pair of 14 bytes becomes 4.
    std::string out;
    out.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size();) {
        const std::optional<uint32_t> unit = EscapedUnit(decoded, i);
        if (!unit || (*unit >= 0xDC00 && *unit < 0xE000) || *unit == 0) {
            out += decoded[i++]; // no escape, or a unit that is no character alone: kept as written
            continue;
        }
        // A high surrogate counts only together with a low one in the escape directly behind it;
        // the two make one character beyond U+FFFF.
        if (*unit >= 0xD800 && *unit < 0xDC00) {
            const std::optional<uint32_t> low = EscapedUnit(decoded, i + 7);
            // Only the backslash is copied and the scan moves on by one byte, so the escape behind
            // it is still examined by itself: "\U+D83D\U+0041" keeps its first seven characters as
            // written and then gives "A".
            if (!low || *low < 0xDC00 || *low >= 0xE000) {
                out += decoded[i++];
                continue;
            }
            // Each surrogate carries ten bits. For D83D and DE00 this is 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            ExchangeAppendUtf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
            i += 14;
            continue;
        }
        ExchangeAppendUtf8(out, *unit);
        i += 7;
    }
    return out;
}

// Reads from the stream's current position to its end in blocks of 64 KiB. A read error ends the
// loop just as the end of the file does, so the caller gets the bytes that came before it.
std::string DxfReadStreamBytes(std::FILE* stream) {
    std::string bytes;
    char buffer[1 << 16];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, count);
    return bytes;
}

// The factor that turns a length in the unit of an $INSUNITS code into millimetres: with code 1
// (inches) a length of 2 becomes 50.8. Unitless drawings, millimetres and unknown codes share the
// default of 1.
double DxfInsUnitsToMillimetres(int code) {
    switch (code) {
    case 1:
        return 25.4;
    case 2:
        return 304.8;
    case 3:
        return 1609344.0;
    case 5:
        return 10.0;
    case 6:
        return 1000.0;
    case 7:
        return 1000000.0;
    case 8:
        return 0.0000254;
    case 9:
        return 0.0254;
    case 10:
        return 914.4;
    case 11:
        return 1e-7;
    case 12:
        return 1e-6;
    case 13:
        return 0.001;
    case 14:
        return 100.0;
    case 15:
        return 10000.0;
    case 16:
        return 100000.0;
    case 17:
        return 1e12;
    case 18:
        return 149597828677275.44;
    case 19:
        return 9.46052840500002e18;
    case 20:
        return 3.085677857083127e19;
    default:
        return 1.0;
    }
}

// Names outside this short list give 0. ReadLineTypeRecord stores that 0 too, so a line type that
// is listed but not recognised stays distinct from one that is not listed at all.
int DxfLineTypeStyle(std::string_view name) {
    if (name == "DASHED")
        return 2;
    if (name == "DOTTED")
        return 3;
    if (name == "DASHDOT" || name == "CENTER")
        return 4;
    return 0;
}

// A kind that was never skipped has no entry and counts as 0.
int64_t DxfReadReport::SkippedCount(std::string_view kind) const {
    for (const DxfSkipped& entry : skipped)
        if (entry.kind == kind)
            return entry.count;
    return 0;
}

// Builds one line of text from the first problem and the notes, joined by "; ". A complete read
// without notes gives an empty string, and an aborted one says only "aborted" before its notes,
// whatever problem was recorded earlier.
std::string DxfReadReport::Message() const {
    std::string text;
    switch (status) {
    case DxfReadStatus::Complete:
        break;
    case DxfReadStatus::Aborted:
        text = "aborted";
        break;
    default:
        text = line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
        break;
    }
    for (const std::string& note : notes)
        text += (text.empty() ? "" : "; ") + note;
    return text;
}

// ---- Set-up --------------------------------------------------------------------------------------

GDXF::GDXF(LayerTable* layers) : layers_(layers) {}

GDXF::~GDXF() = default;

// Looks up the unit with a reader of its own, so it can run before a full read without touching
// the object's state. The search ends at the first ENDSEC or EOF, which spares it the rest of a
// large drawing. No unit, an unreadable one or an abort gives 1.0.
double GDXF::ReadUnitScale(std::string_view bytes) {
    DxfGroupReader reader(bytes);
    while (std::optional<DxfGroup> group = reader.Next()) {
        if (GeoAbortRequested() || group->Is("ENDSEC") || group->Is("EOF"))
            break;
        if (group->code != 9 || group->Keyword() != "$INSUNITS")
            continue;
        // Its value follows in group 70; another variable (9) or a new record (0) first means
        // the file gave none here, and the search goes on.
        while (std::optional<DxfGroup> value = reader.Next()) {
            if (value->code == 70) {
                const std::optional<int32_t> code = DxfParseInt(value->value);
                return code ? DxfInsUnitsToMillimetres(*code) : 1.0;
            }
            if (value->code == 0 || value->code == 9) {
                reader.Seek(reader.Position());
                break;
            }
        }
    }
    return 1.0;
}

double GDXF::ReadUnitScale(std::FILE* stream) {
    if (!stream)
        return 1.0;
    const std::string bytes = DxfReadStreamBytes(stream);
    // Goes back to the start of the stream so that the same stream can be handed to ReadFile
    // afterwards, which reads from wherever the stream stands.
    std::rewind(stream);
    return ReadUnitScale(bytes);
}

// A null stream is answered with a finished report built on the spot; Read and the object's state
// are not involved.
DxfReadReport GDXF::ReadFile(std::FILE* stream, GGroup* target, const DxfReadOptions& options) {
    if (!stream) {
        DxfReadReport report;
        report.status = DxfReadStatus::Failed;
        report.reason = "no stream to read";
        report.messages.push_back(report.reason);
        return report;
    }
    const std::string bytes = DxfReadStreamBytes(stream);
    return Read(bytes, target, options);
}

DxfReadReport GDXF::ReadBytes(std::string_view bytes, GGroup* target, const DxfReadOptions& options) {
    return Read(bytes, target, options);
}

// Resets the state, walks the top level of the file and hands each SECTION to ReadSection, then
// turns the way the reader stopped into the report. ReadFile and ReadBytes both end up here.
DxfReadReport GDXF::Read(std::string_view bytes, GGroup* target, const DxfReadOptions& options) {
    const GLongOperation operation;
    // Everything gathered by an earlier read is dropped here, since one GDXF can read several
    // files. A new member that holds per-read state has to be reset here as well.
    report_ = DxfReadReport{};
    options_ = options;
    target_ = target;
    lineTypes_.clear();
    fileLayers_.clear();
    layersOnLast_.clear();
    paperSpaceOwners_.clear();
    objectsMade_ = 0;
    blocks_.clear();
    activeBlocks_.clear();
    insertedObjects_ = 0;
    budgetSpent_ = false;
    sawEof_ = false;
    messagesDropped_ = 0;
    // 0 means that the unit is not decided yet, which lets the file's $INSUNITS set it. A
    // positive, finite scale from the options takes precedence over the file; zero, negative,
    // infinite or NaN values count as not given.
    unitScale_ = options.unitScale > 0.0 && std::isfinite(options.unitScale) ? options.unitScale : 0.0;

    // Checked before a reader exists, because the group reader works on lines of text. substr
    // shortens itself for input smaller than the sentinel, so a tiny or empty file passes on to
    // the normal path.
    if (bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
        Problem(1, "binary DXF files cannot be read; save the drawing as ASCII DXF", DxfReadStatus::Failed);
        target_ = nullptr;
        return std::move(report_);
    }
    reader_ = std::make_unique<DxfGroupReader>(bytes);
    // Groups at this level other than SECTION and EOF are passed over, so stray data between
    // sections does not end the read.
    while (!ShouldStop()) {
        const std::optional<DxfGroup> group = reader_->Next();
        if (!group)
            break;
        if (group->Is("EOF")) {
            sawEof_ = true;
            break;
        }
        if (group->Is("SECTION"))
            ReadSection();
    }
    // A file without a header leaves the scale undecided. Length has already treated that as 1
    // during the read, so the report states the factor that was really used.
    if (unitScale_ <= 0.0)
        unitScale_ = 1.0;
    report_.unitScale = unitScale_;

    // An abort also ends the loops early, so the reader's state would only produce a misleading
    // complaint about a missing EOF. A failure is kept, being the stronger statement.
    if (GeoAbortRequested() && report_.status != DxfReadStatus::Failed) {
        report_.status = DxfReadStatus::Aborted;
    } else {
        switch (reader_->Stop()) {
        case DxfGroupStop::LongLine:
            Problem(reader_->StopLine(), "a line longer than 1 MiB; the read stops here");
            break;
        case DxfGroupStop::BadGroupCode:
            Problem(reader_->StopLine(), "no group code; the read stops here");
            break;
        case DxfGroupStop::EndOfInput:
            Problem(reader_->StopLine(), "the file ends inside a group");
            break;
        case DxfGroupStop::None:
            if (!sawEof_)
                Problem(reader_->Position().line, "the file ends before its EOF");
            break;
        }
    }
    // This summary line is added past the message limit, so a full list ends with the number of
    // problems it could not hold.
    if (messagesDropped_ > 0)
        report_.messages.push_back(std::to_string(messagesDropped_) + " further problems");
    if (!layersOnLast_.empty() && layers_) {
        std::string note = "the model has no free layer: ";
        for (size_t i = 0; i < layersOnLast_.size(); ++i)
            note += (i == 0 ? "" : ", ") + Quoted(layersOnLast_[i]);
        note += layersOnLast_.size() == 1 ? " is" : " are";
        note += " put on layer " + Quoted(layers_->entries[LayerTable::kLastLayer].name);
        report_.notes.push_back(std::move(note));
    }
    // Only a read that had a target and ran to its end earns this note; after a failure or an
    // abort an empty result needs no further explanation.
    if (target_ && objectsMade_ == 0 && report_.status != DxfReadStatus::Failed &&
        report_.status != DxfReadStatus::Aborted)
        report_.notes.push_back("the file holds nothing that could be imported");
    // The reader works directly on `bytes`, which ReadFile frees as soon as it returns, so neither
    // the reader nor the collected groups may outlive this call.
    reader_.reset();
    groups_.clear();
    target_ = nullptr;
    return std::move(report_);
}

// ---- Report ------------------------------------------------------------------------------------

void GDXF::Problem(int64_t line, std::string text, DxfReadStatus status) {
    // The first problem supplies the status, line and reason, and later ones only join the message
    // list. A failure is the exception and replaces whatever was there.
    if (report_.status == DxfReadStatus::Complete || status == DxfReadStatus::Failed) {
        report_.status = status;
        report_.line = line;
        report_.reason = text;
    }
    // The list is bounded because a damaged file can raise a problem for nearly every entity;
    // beyond the limit they are only counted, and Read reports the number.
    if (report_.messages.size() < DxfReadReport::kMaxMessages)
        report_.messages.push_back(line > 0 ? "line " + std::to_string(line) + ": " + text : text);
    else
        ++messagesDropped_;
}

// Counts an entity and not a value: CollectEntityGroups calls this at most once per entity,
// however many of its numbers are bad.
void GDXF::NoteInvalidValue(int64_t line, int code) {
    ++report_.invalidValueEntities;
    Problem(line, "group " + std::to_string(code) + " holds no usable number; its entity is skipped");
}

// Keeps one entry per kind with a running count. The search is linear, and the entries stay in the
// order in which the kinds first appeared.
void GDXF::NoteSkipped(std::string_view kind) {
    for (DxfSkipped& entry : report_.skipped)
        if (entry.kind == kind) {
            ++entry.count;
            return;
        }
    report_.skipped.push_back({std::string(kind), 1});
}

// The common exit test of the reading loops. It dereferences reader_, so it may only be called
// while Read holds a reader.
bool GDXF::ShouldStop() const {
    return GeoAbortRequested() || reader_->Stop() != DxfGroupStop::None;
}

// ---- Sections ----------------------------------------------------------------------------------

void GDXF::ReadSection() {
    // The name group decides which reader runs. The header, tables and blocks readers stop in
    // front of the ENDSEC, which the loop below then consumes.
    std::optional<DxfGroup> name = reader_->Next();
    if (!name)
        return;
    if (name->code == 2) {
        const std::string_view keyword = name->Keyword();
        if (keyword == "HEADER")
            ReadHeaderSection();
        else if (keyword == "TABLES")
            ReadTablesSection();
        else if (keyword == "BLOCKS")
            ReadBlocksSection();
        else if (keyword == "ENTITIES") {
            // ReadEntities consumes the ENDSEC itself when it is not inside a block. Falling into
            // the loop below would swallow the whole next section, hence the direct return. The
            // default transform starts the drawing in its own coordinates.
            ReadEntities(DxfTransform{}, false);
            return;
        }
    }
    // The rest of the section (all of an unknown one) up to its ENDSEC, which is consumed.
    while (!ShouldStop()) {
        const std::optional<DxfGroup> group = reader_->Next();
        if (!group || group->Is("ENDSEC"))
            return;
        if (group->Is("EOF")) {
            reader_->Seek(reader_->Position());
            Problem(group->line, "a section without its ENDSEC");
            sawEof_ = true;
            return;
        }
    }
}

void GDXF::ReadHeaderSection() {
    double lowerX = 0.0, lowerY = 0.0, upperX = 420.0, upperY = 297.0, lineTypeScale = 1.0;
    // Outlives the group it was taken from, because the groups that follow a variable's name
    // belong to it until the next name. The view therefore has to point into the input and not
    // into the group.
    std::string_view variable;
    // The line of an $INSUNITS whose value (70) has not come yet.
    int64_t unitsWithoutValue = 0;
    // Runs whenever a variable ends, at the next name or at the end of the header, and reports an
    // $INSUNITS that no group 70 followed. The reset keeps one omission from being reported twice.
    const auto endVariable = [&] {
        if (unitsWithoutValue > 0)
            Problem(unitsWithoutValue, "$INSUNITS without its value; the drawing is read in millimetres");
        unitsWithoutValue = 0;
    };
    // ENDSEC (or any code-0 group of a damaged header) ends it; the section reads that group.
    while (const std::optional<DxfGroup> group = NextInRecord()) {
        if (group->code == 9) {
            endVariable();
            variable = group->Keyword();
            if (variable == "$INSUNITS")
                unitsWithoutValue = group->line;
            continue;
        }
        // The limits and the extents write to the same four values, so whichever stands later in
        // the header wins.
        const bool isLower = variable == "$LIMMIN" || variable == "$EXTMIN";
        const bool isUpper = variable == "$LIMMAX" || variable == "$EXTMAX";
        if ((isLower || isUpper) && (group->code == 10 || group->code == 20)) {
            const std::optional<double> value = DxfParseReal(group->value);
            if (!value)
                continue; // a header value that does not read keeps its default
            double& target =
                isLower ? (group->code == 10 ? lowerX : lowerY) : (group->code == 10 ? upperX : upperY);
            target = *value;
        } else if (variable == "$LTSCALE" && group->code == 40) {
            // A zero scale is refused because the reciprocal is passed on below.
            if (const std::optional<double> value = DxfParseReal(group->value); value && *value != 0.0)
                lineTypeScale = *value;
        } else if (variable == "$INSUNITS" && group->code == 70) {
            unitsWithoutValue = 0;
            const std::optional<int32_t> code = DxfParseInt(group->value);
            if (!code)
                Problem(group->line, "$INSUNITS holds no integer; the drawing is read in millimetres");
            else if (unitScale_ <= 0.0)
                unitScale_ = DxfInsUnitsToMillimetres(*code);
        }
    }
    endVariable();
    if (unitScale_ <= 0.0)
        unitScale_ = 1.0;
    // The bounds are scaled only now because $INSUNITS may come after them in the header: an upper
    // x of 12 with code 1 is handed over as 304.8. The line type scale goes over as its
    // reciprocal, 0.5 as 2.
    OnHeader(lowerX * unitScale_, lowerY * unitScale_, upperX * unitScale_, upperY * unitScale_,
             1.0 / lineTypeScale);
}

// Hands out the groups of the current record and stops in front of the next code 0 group, which it
// puts back for the caller's own loop. An empty result can also mean the end of the input, a
// reader stop or an abort.
std::optional<DxfGroup> GDXF::NextInRecord() {
    if (ShouldStop())
        return std::nullopt;
    const DxfPosition before = reader_->Position();
    std::optional<DxfGroup> group = reader_->Next();
    if (group && group->code == 0) {
        reader_->Seek(before);
        return std::nullopt;
    }
    return group;
}

// Like NextInRecord, but crosses record boundaries: code 0 groups are handed out too, and only
// ENDSEC and EOF are put back. ReadSection relies on still finding them.
std::optional<DxfGroup> GDXF::NextInSection() {
    if (ShouldStop())
        return std::nullopt;
    const DxfPosition before = reader_->Position();
    std::optional<DxfGroup> group = reader_->Next();
    if (group && (group->Is("ENDSEC") || group->Is("EOF"))) {
        reader_->Seek(before);
        return std::nullopt;
    }
    return group;
}

// Picks records by kind without tracking the table around them. Line types should come before the
// layers that use them, since EnterLayer looks up a layer's style at the moment it enters the
// layer.
void GDXF::ReadTablesSection() {
    while (const std::optional<DxfGroup> group = NextInSection()) {
        if (group->Is("LTYPE"))
            ReadLineTypeRecord();
        else if (group->Is("LAYER"))
            ReadLayerRecord();
        else if (group->Is("BLOCK_RECORD"))
            ReadBlockRecord();
    }
}

// The name is stored as the file writes it, without DecodeDxfText. Layers and entities look line
// types up by the same raw text, so decoding on one side alone would break the match.
void GDXF::ReadLineTypeRecord() {
    if (!CollectEntityGroups())
        return;
    for (const DxfGroup& group : groups_)
        if (group.code == 2)
            lineTypes_[std::string(group.Keyword())] = DxfLineTypeStyle(group.Keyword());
}

void GDXF::ReadLayerRecord() {
    if (!CollectEntityGroups())
        return;
    std::string name;
    std::string lineTypeName;
    int colour = 0;
    int flags = 0;
    for (const DxfGroup& group : groups_) {
        // Layer names are stored decoded; LayerIndexOf and EntityLineStyle decode an entity's
        // layer name the same way before they search.
        if (group.code == 2)
            name = DecodeDxfText(group.Keyword());
        else if (group.code == 6)
            lineTypeName = std::string(group.Keyword());
        else if (group.code == 62)
            colour = Int(group.value);
        else if (group.code == 70)
            flags = Int(group.value);
    }
    // The first record of a name counts and repeated ones are ignored, so a name takes up no
    // second model layer.
    if (name.empty() || fileLayers_.contains(name))
        return;
    // A negative colour marks a layer the file switched off, flag 1 a frozen one: both are
    // layers of the drawing whose objects are not shown.
    const bool shown = colour >= 0 && (flags & 1) == 0;
    // The sign has served its purpose above and only the number goes on: -5 is colour 5 on a
    // hidden layer. INT32_MIN is caught because its absolute value does not fit in an int.
    EnterLayer(name, lineTypeName, colour == INT32_MIN ? 0 : std::abs(colour), shown);
}

// Records a layer of the file and finds its place in the model: an existing layer of the same
// name, else a free one, else the shared last one. Callers check fileLayers_ first, so this runs
// once per name.
int GDXF::EnterLayer(const std::string& name, const std::string& lineTypeName, int colour, bool shown) {
    // Entered before anything else because the size of fileLayers_, this layer included, gives the
    // preferred place below. With the layers "0", "WALLS" and "DOORS" in that order, "WALLS" sees
    // a size of 2 and prefers 1, and "DOORS" prefers 2.
    FileLayer& layer = fileLayers_[name];
    layer.lineTypeName = lineTypeName;
    // The file's layer "0" is the model's "no layer"; "-" names no layer either.
    if (!layers_ || name == "0" || name == "-")
        return 0;
    for (int index = LayerTable::kFirstLayer; index <= LayerTable::kLastLayer; ++index)
        if (layers_->entries[static_cast<size_t>(index)].name == name) {
            layer.modelLayer = index; // the user's layer stays as it is
            return index;
        }
    // A free layer: the one at the layer's place among the file's layers when it is free (so
    // that the layers of a file read into an empty model keep the file's order from layer 1 on),
    // else the lowest free one. Without a free layer the objects share the last layer.
    const int preferred = static_cast<int>(fileLayers_.size()) - 1;
    // 0 doubles as "none found yet", both for the search below and for the fallback after it.
    int chosen = 0;
    if (LayerTable::IsUsableIndex(preferred) && layers_->entries[static_cast<size_t>(preferred)].name.empty())
        chosen = preferred;
    for (int index = LayerTable::kFirstLayer; chosen == 0 && index <= LayerTable::kLastLayer; ++index)
        if (layers_->entries[static_cast<size_t>(index)].name.empty())
            chosen = index;
    if (chosen == 0) {
        // Remembered by name so that Read can list all the layers that had to share in a single
        // note.
        layersOnLast_.push_back(name);
        layer.modelLayer = LayerTable::kLastLayer;
        return layer.modelLayer;
    }
    const int style = lineTypes_.contains(lineTypeName) ? lineTypes_.at(lineTypeName) : 0;
    LayerEntry& entry = layers_->entries[static_cast<size_t>(chosen)];
    // Clears whatever the free slot still held, so that only the file's properties and the
    // defaults remain.
    entry = LayerEntry{};
    entry.name = name;
    entry.style = style;
    entry.colour = DxfColourToRgb(colour);
    entry.visible = shown ? 1 : 0;
    layer.modelLayer = chosen;
    return chosen;
}

void GDXF::ReadBlockRecord() {
    if (!CollectEntityGroups())
        return;
    std::string_view name;
    std::string_view handle;
    for (const DxfGroup& group : groups_) {
        if (group.code == 2)
            name = group.Keyword();
        else if (group.code == 5)
            handle = group.Keyword();
    }
    // The handle is kept rather than the name, because entities refer to their owner by handle in
    // group 330. InPaperSpace can only match owners whose records have been read before the
    // entities.
    if (!handle.empty() && IsPaperSpaceName(name))
        paperSpaceOwners_.insert(std::string(handle));
}

// Works on groups_, so CollectEntityGroups must have run for this entity. A hit is also counted in
// the report, so calling it twice for one entity would count that entity twice.
bool GDXF::InPaperSpace() {
    for (const DxfGroup& group : groups_)
        if ((group.code == 67 && Int(group.value) == 1) ||
            (group.code == 330 && paperSpaceOwners_.contains(std::string(group.Keyword())))) {
            NoteSkipped("entities of paper space");
            return true;
        }
    return false;
}

// Notes for each block only where its entities begin and where its base point lies. References are
// resolved at the moment they are read, so the blocks have to be known before the entities that
// use them.
void GDXF::ReadBlocksSection() {
    while (const std::optional<DxfGroup> group = NextInSection()) {
        if (!group->Is("BLOCK"))
            continue;
        const int64_t blockLine = group->line;
        if (!CollectEntityGroups())
            continue; // a block whose base point does not read is left out; its references too
        std::string name;
        GeoVec3 base{0, 0, 0};
        // The base point passes through Length and is stored in millimetres, like the coordinates
        // of the entities it is later subtracted from. Of several name groups the first one that
        // is not empty counts.
        for (const DxfGroup& header : groups_)
            if (!TakeCoordinate(header, 10, base) && header.code == 2 && name.empty())
                name = std::string(header.Keyword());
        if (name.empty()) {
            Problem(blockLine, "a block without a name is left out");
            continue;
        }
        // A later definition of a name replaces the earlier one.
        blocks_[name] = BlockRecord{reader_->Position(), base};
        // The block's entities are read where it is referenced; here they are passed over.
        std::optional<DxfGroup> entity;
        while ((entity = NextInSection()) && !entity->Is("ENDBLK")) {
        }
        // The section ended before an ENDBLK came. An abort or a reader stop also lands here, but
        // Read reports those itself.
        if (!entity) {
            if (!ShouldStop())
                Problem(reader_->Position().line, "block " + Quoted(name) + " has no ENDBLK");
            return;
        }
    }
}

// ---- Entities ----------------------------------------------------------------------------------

bool GDXF::CollectEntityGroups() {
    // Loads the current entity into groups_, the one buffer that StyleOf, Extrusion, InPaperSpace
    // and the entity readers share. The next call overwrites it, so anything needed longer has to
    // be copied out first.
    groups_.clear();
    bool valid = true;
    while (const std::optional<DxfGroup> group = NextInRecord()) {
        // Reals (10..59, 110..149, 210..239, 460..469, 1010..1059) and integers (60..99,
        // 160..179, 270..289, 370..389, 400..409, 1060..1071) must read; a bad one spoils the
        // whole entity, whose other values cannot be trusted either.
        const int code = group->code;
        const bool real = (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
                          (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059);
        const bool integer = (code >= 60 && code <= 99) || (code >= 170 && code <= 179) ||
                             (code >= 270 && code <= 289) || (code >= 1060 && code <= 1071);
        // Testing `valid` first limits the report to the first bad value. The loop still runs on
        // to the end of the entity, so that the reader stands at the next code 0 group even when
        // the entity is rejected.
        if (valid && ((real && !DxfParseReal(group->value)) || (integer && !DxfParseInt(group->value)))) {
            NoteInvalidValue(group->line, code);
            valid = false;
        }
        groups_.push_back(*group);
    }
    return valid;
}

double GDXF::Real(std::string_view value) {
    return DxfParseReal(value).value_or(0.0);
}

int GDXF::Int(std::string_view value) {
    // The caller cannot tell an unreadable value from a true 0. Real behaves the same way, and
    // both lean on CollectEntityGroups to reject an entity with bad numbers beforehand.
    return DxfParseInt(value).value_or(0);
}

// For values that measure distance: coordinates, base points, spacings. Angles, scale factors and
// directions go through Real, because the drawing's unit must not change them.
double GDXF::Length(std::string_view value) const {
    return Real(value) * (unitScale_ > 0.0 ? unitScale_ : 1.0);
}

// Reads entities up to the end of the section or, inside a block, up to its ENDBLK. It calls
// itself indirectly through ReadEntity, ReadInsert and InsertBlock when a block refers to other
// blocks. True means that a closing ENDBLK or ENDSEC was met.
bool GDXF::ReadEntities(const DxfTransform& transform, bool insideBlock) {
    while (!ShouldStop()) {
        const DxfPosition before = reader_->Position();
        const std::optional<DxfGroup> group = reader_->Next();
        if (!group)
            return false;
        if (group->code != 0)
            continue; // the groups of an entity that was passed over
        const std::string_view kind = group->Keyword();
        if (kind == "ENDBLK" && insideBlock)
            return true;
        if (kind == "ENDSEC") {
            if (insideBlock) {
                Problem(group->line, "block " + Quoted(activeBlocks_.back()) + " has no ENDBLK");
                // Put back because this ENDSEC closes the BLOCKS section and not the entities
                // being read; InsertBlock then returns to the place of the reference.
                reader_->Seek(before);
            }
            return true;
        }
        if (kind == "EOF") {
            // Left for Read, which has to meet the EOF itself to know that the file is complete.
            reader_->Seek(before);
            if (!insideBlock)
                Problem(group->line, "the entities have no ENDSEC");
            return false;
        }
        if (insideBlock) {
            if (budgetSpent_)
                return false;
            // Counts across the whole read and not per reference, because nested references
            // multiply: ten levels of blocks that each hold ten references to the next would reach
            // ten billion objects from a tiny file. Entities outside blocks are not counted, as
            // the file's size already bounds them.
            if (++insertedObjects_ > kDxfMaxInsertedObjects) {
                budgetSpent_ = true;
                // Names the outermost block, the one referenced from the drawing itself, since
                // that reference set off the expansion. budgetSpent_ then ends the enclosing loops
                // without further messages.
                Problem(group->line, "the references of block " + Quoted(activeBlocks_.front()) +
                                         " stop at " + std::to_string(kDxfMaxInsertedObjects) + " objects");
                return false;
            }
        }
        entityLine_ = group->line;
        ReadEntity(kind, transform);
    }
    return false;
}

// Chooses the reader by kind. A branch that reads nothing leaves the entity's groups where they
// are, and the loop in ReadEntities passes over them.
void GDXF::ReadEntity(std::string_view kind, const DxfTransform& transform) {
    if (kind == "POINT")
        ReadPoint(transform);
    else if (kind == "LINE" || kind == "3DLINE")
        ReadLine(transform);
    else if (kind == "CIRCLE" || kind == "ARC")
        ReadCircleArc(kind, transform);
    else if (kind == "ELLIPSE")
        ReadEllipse(transform);
    else if (kind == "TEXT" || kind == "MTEXT")
        ReadText(kind, transform);
    else if (kind == "SOLID" || kind == "TRACE" || kind == "3DFACE")
        ReadFace(kind, transform);
    else if (kind == "POLYLINE")
        ReadPolyline(transform);
    else if (kind == "LWPOLYLINE")
        ReadLwPolyline(transform);
    else if (kind == "SPLINE")
        ReadSpline(transform);
    else if (kind == "INSERT")
        ReadInsert(transform);
    else if (kind == "DIMENSION")
        ReadDimension(transform);
    else if (kind == "SEQEND" || (kind == "ATTDEF" && !activeBlocks_.empty())) {
        // The end of a sequence whose head was left out, and the attribute definitions of a
        // block, which its references show through their own attributes: nothing is drawn.
    } else if (!kind.empty()) {
        // An entity kind the reader does not handle: counted by kind, unless it lies in paper
        // space (a layout's viewports, for one), where it would not be imported either.
        if (CollectEntityGroups() && !InPaperSpace())
            NoteSkipped(kind);
    }
}

// Collects layer, line type and colour from the groups in groups_; where a code is repeated the
// last one counts. It has to run before a further CollectEntityGroups replaces them.
GDXF::EntityStyle GDXF::StyleOf() const {
    EntityStyle style;
    for (const DxfGroup& group : groups_) {
        if (group.code == 6)
            style.lineTypeName = group.Keyword();
        else if (group.code == 8)
            style.layerName = group.Keyword();
        else if (group.code == 62)
            style.colour = Int(group.value);
    }
    return style;
}

// The entity's own line type wins if the table lists it. A missing or unlisted one falls back to
// the line type of the entity's layer, and a layer that is not known counts as CONTINUOUS.
int GDXF::EntityLineStyle(std::string_view lineTypeName, std::string_view layerName) const {
    if (!lineTypeName.empty()) {
        const auto found = lineTypes_.find(std::string(lineTypeName));
        if (found != lineTypes_.end())
            return found->second;
    }
    const auto layer = fileLayers_.find(DecodeDxfText(layerName));
    const std::string layerLineType = layer != fileLayers_.end() ? layer->second.lineTypeName : "CONTINUOUS";
    const auto found = lineTypes_.find(layerLineType);
    return found != lineTypes_.end() ? found->second : 1;
}

int GDXF::LayerIndexOf(std::string_view layerName) {
    // Decoded first, so that the search uses the same spelling under which ReadLayerRecord stored
    // the name.
    std::string name = DecodeDxfText(layerName);
    const auto found = fileLayers_.find(name);
    if (found != fileLayers_.end())
        return found->second.modelLayer;
    // A layer the table does not list is a layer of the drawing all the same, with the
    // format's defaults: shown, white (black on the paper), continuous.
    return name.empty() ? 0 : EnterLayer(name, "CONTINUOUS", 7, true);
}

// For entities that repeat a coordinate group: each x starts a new point, and y and z complete the
// latest one. The groups 10=1, 20=2, 10=3, 20=4 give (1, 2) and (3, 4) in a millimetre drawing.
bool GDXF::TakeListCoordinate(const DxfGroup& group, int xCode, std::vector<GeoVec3>& points) const {
    if (group.code == xCode) {
        points.push_back(GeoVec3{Length(group.value), 0.0, 0.0});
        return true;
    }
    if (group.code != xCode + 10 && group.code != xCode + 20)
        return false;
    // A y or z before the first x has no point to belong to. It is dropped but still reported as
    // taken, so that the caller does not try it as something else.
    if (!points.empty())
        TakeCoordinate(group, xCode, points.back());
    return true;
}

// DXF spaces the parts of a point ten codes apart: with xCode 10 the groups 10, 20 and 30 are x, y
// and z, and with 11 they are 11, 21 and 31. False leaves the group to the caller.
bool GDXF::TakeCoordinate(const DxfGroup& group, int xCode, GeoVec3& point) const {
    if (group.code == xCode)
        point.x = Length(group.value);
    else if (group.code == xCode + 10)
        point.y = Length(group.value);
    else if (group.code == xCode + 20)
        point.z = Length(group.value);
    else
        return false;
    return true;
}

GeoVec3 GDXF::MapPoint(const DxfTransform& transform, const GeoVec3& point) const {
    // The height is dropped only after the transform. A tilted reference can turn z into x or y,
    // and flattening the point beforehand would lose that part.
    GeoVec3 mapped = transform.Apply(point);
    if (!options_.keepZ)
        mapped.z = 0.0;
    return mapped;
}

// The components are read unscaled, as they give a direction and not a distance. Without these
// groups the result is +Z, the drawing plane itself.
GeoVec3 GDXF::Extrusion() const {
    GeoVec3 extrusion{0, 0, 1};
    for (const DxfGroup& group : groups_) {
        if (group.code == 210)
            extrusion.x = Real(group.value);
        else if (group.code == 220)
            extrusion.y = Real(group.value);
        else if (group.code == 230)
            extrusion.z = Real(group.value);
    }
    return extrusion;
}

DxfTransform GDXF::WithObjectCoordinates(const DxfTransform& transform) const {
    // For a direction along ±Z the arbitrary axis rule gives the x axis (0, 1, 0) × N = (±1, 0, 0)
    // and the y axis N × x = (0, 1, 0): the object coordinates of -Z are the plane mirrored in
    // its y axis, with z turned over. A tilted direction gives a plane that the drawing plane
    // sees foreshortened.
    return transform.Then(DxfTransform::FromObjectCoordinates(Extrusion()));
}

// ---- Block references ----------------------------------------------------------------------------

void GDXF::ReadInsert(const DxfTransform& transform) {
    // Copied because entityLine_ moves on with every entity that InsertBlock reads, while the
    // messages below have to name the reference's own line.
    const int64_t line = entityLine_;
    // A reference that is left out still has its attributes behind it. They are consumed without
    // being drawn; otherwise ReadEntities would meet them as entities of an unknown kind.
    if (!CollectEntityGroups() || InPaperSpace()) {
        ReadAttributes(std::nullopt);
        return;
    }
    std::string name;
    GeoVec3 insertion{0, 0, 0};
    double sx = 1.0, sy = 1.0, sz = 1.0, rotation = 0.0;
    // A multiple reference: columns (70) by rows (71), their spacing (44, 45) measured along
    // the reference's rotated axes.
    int columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    // Everything needed from groups_ is taken out here and in the extrusion lookup below.
    // InsertBlock reads the block's entities into the same buffer, so it no longer holds this
    // reference's groups after the first copy.
    for (const DxfGroup& group : groups_) {
        if (TakeCoordinate(group, 10, insertion))
            continue;
        switch (group.code) {
        case 2:
            name = std::string(group.Keyword());
            break;
        case 41:
            sx = Real(group.value);
            break;
        case 42:
            sy = Real(group.value);
            break;
        case 43:
            sz = Real(group.value);
            break;
        case 50:
            rotation = Real(group.value);
            break;
        case 70:
            columns = Int(group.value);
            break;
        case 71:
            rows = Int(group.value);
            break;
        case 44:
            columnSpacing = Length(group.value);
            break;
        case 45:
            rowSpacing = Length(group.value);
            break;
        default:
            break;
        }
    }
    const DxfTransform map = WithObjectCoordinates(transform);
    const double angle = rotation * (M_PI / 180.0);
    // The grid turns with the reference: at a rotation of 90 degrees a column spacing of 10 steps
    // by (0, 10) and a row spacing of 5 steps by (-5, 0), up to rounding.
    const GeoVec3 column{std::cos(angle) * columnSpacing, std::sin(angle) * columnSpacing, 0.0};
    const GeoVec3 row{-std::sin(angle) * rowSpacing, std::cos(angle) * rowSpacing, 0.0};
    // Every copy is one reference, counted against the budget of inserted objects.
    for (int r = 0; r < std::max(rows, 1) && !budgetSpent_ && !ShouldStop(); ++r)
        for (int c = 0; c < std::max(columns, 1) && !budgetSpent_ && !ShouldStop(); ++c) {
            // The first copy is not counted here; inside a block ReadEntities has already counted
            // the reference. A grid of 3 columns by 2 rows therefore adds five. Without this
            // count, huge column and row numbers on an empty block would loop without using up the
            // budget.
            if ((r > 0 || c > 0) && ++insertedObjects_ > kDxfMaxInsertedObjects) {
                budgetSpent_ = true;
                Problem(line, "the copies of block " + Quoted(name) + " stop at " +
                                  std::to_string(kDxfMaxInsertedObjects) + " objects");
                break;
            }
            const GeoVec3 at = insertion + column * static_cast<double>(c) + row * static_cast<double>(r);
            // The placement is composed inside the object coordinate system, so the insertion
            // point and the rotation are understood in the plane that the extrusion defines.
            InsertBlock(map.Then(DxfTransform::FromInsert(at, sx, sy, sz, rotation)), name, line);
        }
    // InsertBlock has put the reader back behind the reference's groups, which is where the
    // attributes begin. They are read once, however many copies the grid has, and with the outer
    // transform rather than the block's.
    ReadAttributes(transform);
}

// Called after every reference, with or without attributes. Without a transform the attributes are
// consumed but not drawn.
void GDXF::ReadAttributes(const std::optional<DxfTransform>& transform) {
    // The attributes lie where the reference lies, in the same coordinates; they end at SEQEND.
    while (!ShouldStop()) {
        const DxfPosition before = reader_->Position();
        const std::optional<DxfGroup> group = reader_->Next();
        if (!group)
            return;
        if (group->code != 0 || (!group->Is("ATTRIB") && !group->Is("SEQEND"))) {
            // Any other entity means that the reference has no further attributes; it is put back
            // for ReadEntities.
            reader_->Seek(before);
            return;
        }
        entityLine_ = group->line;
        if (group->Is("SEQEND")) {
            // Consumes the groups of the SEQEND so that the reader stands at the next entity.
            CollectEntityGroups();
            return;
        }
        if (transform)
            ReadText("ATTRIB", *transform);
        else
            CollectEntityGroups();
    }
}

// Nothing is worked out from the dimension's own points. It is drawn purely through the block it
// names, and a dimension without a block name draws nothing.
void GDXF::ReadDimension(const DxfTransform& transform) {
    const int64_t line = entityLine_;
    if (!CollectEntityGroups())
        return;
    std::string name;
    for (const DxfGroup& group : groups_)
        if (group.code == 2)
            name = std::string(group.Keyword());
    // The dimension's anonymous block holds its lines, arrows and texts, in place.
    InsertBlock(transform, name, line);
}

// Draws a block by moving the one shared reader to the block's entities, reading them with the
// combined transform and moving it back. The guards in front keep recursion, depth and total work
// bounded.
void GDXF::InsertBlock(const DxfTransform& transform, const std::string& name, int64_t line) {
    if (name.empty() || budgetSpent_)
        return;
    const auto found = blocks_.find(name);
    if (found == blocks_.end()) {
        NoteSkipped("reference to an undefined block");
        return;
    }
    // Looks through the whole chain of open blocks, so that an indirect loop, A to B to A, is
    // caught as well as a block that contains itself.
    if (std::find(activeBlocks_.begin(), activeBlocks_.end(), name) != activeBlocks_.end()) {
        Problem(line, "block " + Quoted(name) + " refers to itself; the reference is left out");
        return;
    }
    // Tested before the block is added to the chain, so exactly kDxfMaxInsertDepth blocks can be
    // open at once. Each level adds several stack frames, which makes this the limit on stack use.
    if (static_cast<int>(activeBlocks_.size()) >= kDxfMaxInsertDepth) {
        Problem(line, "block " + Quoted(name) + " is nested deeper than " +
                          std::to_string(kDxfMaxInsertDepth) + " references; the reference is left out");
        return;
    }
    // The block's base point lands on the insertion point.
    DxfTransform toBase;
    // With base (5, 5), insertion point (100, 50), scale 2 and no rotation, the block's point (6,
    // 5) moves to (1, 0), grows to (2, 0) and lands on (102, 50).
    toBase.origin = GeoVec3{-found->second.base.x, -found->second.base.y, -found->second.base.z};
    const DxfTransform blockTransform = transform.Then(toBase);
    // Has to be taken before the Seek. The callers go on reading right behind the reference, and
    // ReadInsert looks for the attributes there.
    const DxfPosition resume = reader_->Position();
    reader_->Seek(found->second.entities);
    activeBlocks_.push_back(name);
    OnBlockBegin(name);
    // The result can be ignored: however the block ended, the hook, the chain and the reader
    // position are all restored below, in the reverse order of their set-up.
    ReadEntities(blockTransform, true);
    OnBlockEnd();
    activeBlocks_.pop_back();
    reader_->Seek(resume);
}
