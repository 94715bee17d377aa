// The native document: its sections, the reading and writing of a whole model through the
// model container, the import of a model block into a list, and the renewal of the ids read.
#include "model/GDocument.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GLink.h"
#include "model/GObjectRecord.h"
#include "model/GPlane.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GRoot.h"
#include "model/LayerTable.h"
#include "model/ProgramOptions.h"

namespace {

// Depth first: every child list first, then an empty group deletes itself. Clones and forms are
// kept: a form whose parameters build no outline still holds what the user set, and the
// reference positions that clones are anchored on.
void DeleteEmptyGroups(GObject& list) {
    for (GObject* child = list.FirstChild(); child;) {
        GObject* next = child->Next();
        DeleteEmptyGroups(*child);
        if (dynamic_cast<GGroup*>(child) && !child->HasRole(GObjectRole::Clone) &&
            !child->HasRole(GObjectRole::Form) && !child->FirstChild())
            delete child;
        child = next;
    }
}

// Calls visit(object) for every object below the list as searches by id see them: the
// children of paths are generated and renumbered with their path, so they are not visited.
template <class Visit> void ForEachSearchable(GObject& list, Visit visit) {
    std::vector<GObject*> pending;
    for (GObject* child = list.SearchFirstChild(); child; child = child->Next())
        pending.push_back(child);
    while (!pending.empty()) {
        GObject* object = pending.back();
        pending.pop_back();
        visit(object);
        for (GObject* child = object->SearchFirstChild(); child; child = child->Next())
            pending.push_back(child);
    }
}

void CollectIds(GObject& list, std::vector<uint64_t>& ids) {
    ForEachSearchable(list, [&](GObject* object) { ids.push_back(object->GetId()); });
}

// The objects below the list as searches by id see them, in tree order.
std::vector<GObject*> SearchableObjects(GObject& list) {
    std::vector<GObject*> objects;
    ForEachSearchable(list, [&](GObject* object) { objects.push_back(object); });
    // The walk runs depth first from the back: turned round, the order is the tree's.
    std::reverse(objects.begin(), objects.end());
    return objects;
}

// A link read whose target is none of the `known` ids (sorted) points at an object the text
// does not hold. Its id would later be handed to some new object, to which the link would then
// bind; it is cleared instead, so that the link stays unresolved ("->?"). Returns how many.
int32_t ReleaseDanglingLinks(GObject& list, const std::vector<uint64_t>& known) {
    int32_t released = 0;
    ForEachSearchable(list, [&](GObject* object) {
        auto* link = dynamic_cast<GLink*>(object);
        if (link && link->TargetId() != 0 &&
            !std::binary_search(known.begin(), known.end(), link->TargetId())) {
            link->SetTargetId(0);
            ++released;
        }
    });
    return released;
}

void NoteDanglingLinks(GDocumentRead& result, int32_t released) {
    if (released == 0 || !result.problem.empty())
        return;
    result.problem = released == 1
                         ? "1 link refers to an object that is not in the file"
                         : std::to_string(released) + " links refer to objects that are not in the file";
}

// Hands out ids from gNextObjectId on that are not taken. The ids handed out lie below the
// counter, which only grows, so only the ids taken before need a look-up, and none once the
// counter stands above all of them (as after a read, which raises it above every id read).
class FreshIds {
public:
    explicit FreshIds(std::vector<uint64_t> taken) : taken_(std::move(taken)) {
        for (uint64_t id : taken_)
            highest_ = std::max(highest_, id);
    }
    uint64_t Next() {
        if (gNextObjectId <= highest_) {
            if (!sorted_) {
                std::sort(taken_.begin(), taken_.end());
                sorted_ = true;
            }
            while (std::binary_search(taken_.begin(), taken_.end(), gNextObjectId))
                ++gNextObjectId;
        }
        return gNextObjectId++;
    }

private:
    std::vector<uint64_t> taken_;
    uint64_t highest_ = 0;
    bool sorted_ = false;
};

// Renews the ids of the objects read into `list`: an object whose id is no usable id, repeats
// an id met before in tree order, or is one of `clashes` (sorted) takes a fresh id; when
// `renewAll` is set every other id except the fixed ones is renewed too. A fixed id stays only
// with the first object of its own kind (GIdIsKeptOnRead; for 4369 only `basePlane`); any other
// object with it takes a fresh id. Renewals of ids that other objects may refer to go out as one
// replacement through the list, so links follow their targets; an object whose id stays with
// another one (a repeat, a fixed id of the wrong kind beside its rightful holder) takes its fresh
// id alone, so that the links keep the holder. Fresh ids avoid `taken`, the ids of the list and
// the old ids of the read's remap list.
void RenewIds(GObject& list, std::vector<uint64_t> taken, const std::vector<uint64_t>& clashes, bool renewAll,
              const GObject* basePlane, const std::vector<GIdRemapEntry>& remapList) {
    const std::vector<GObject*> objects = SearchableObjects(list);
    const auto keepsFixedId = [&](const GObject& object) {
        const uint64_t id = object.GetId();
        return GIdIsKeptOnRead(id, object) && (id != kBasePlaneId || &object == basePlane);
    };
    // The objects by id, in tree order within one id: the first of them keeps its id. Of the
    // objects with a fixed id only those of its kind count: the first of them is its holder.
    std::vector<std::pair<uint64_t, size_t>> byId;
    byId.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        if (!GIdIsFixed(objects[i]->GetId()) || keepsFixedId(*objects[i]))
            byId.emplace_back(objects[i]->GetId(), i);
    std::sort(byId.begin(), byId.end());
    std::vector<bool> repeated(objects.size(), false);
    for (size_t k = 1; k < byId.size(); ++k)
        if (byId[k].first == byId[k - 1].first)
            repeated[byId[k].second] = true;
    std::vector<uint64_t> heldFixedIds;
    for (const auto& entry : byId)
        if (GIdIsFixed(entry.first))
            heldFixedIds.push_back(entry.first);

    taken.reserve(taken.size() + objects.size() + remapList.size());
    for (const GObject* object : objects)
        taken.push_back(object->GetId());
    for (const GIdRemapEntry& entry : remapList)
        taken.push_back(entry.oldId);
    FreshIds fresh(std::move(taken));

    std::unordered_map<uint64_t, uint64_t> replacements;
    replacements.reserve(renewAll ? objects.size() : clashes.size());
    std::vector<uint64_t> renewed; // in tree order, so that fresh ids follow the tree
    for (size_t i = 0; i < objects.size(); ++i) {
        GObject* object = objects[i];
        const uint64_t id = object->GetId();
        const bool clash = std::binary_search(clashes.begin(), clashes.end(), id);
        if (!GIdIsUsableFromFile(id) || repeated[i]) {
            object->SetId(fresh.Next());
            continue;
        }
        if (GIdIsFixed(id)) {
            if (keepsFixedId(*object)) {
                if (clash)
                    renewed.push_back(id);
                continue;
            }
            // A fixed id on an object of another kind: the id is its holder's.
            if (std::find(heldFixedIds.begin(), heldFixedIds.end(), id) != heldFixedIds.end()) {
                object->SetId(fresh.Next());
            } else if (std::find(renewed.begin(), renewed.end(), id) == renewed.end()) {
                renewed.push_back(id);
            } else {
                object->SetId(fresh.Next());
            }
            continue;
        }
        if (renewAll || clash)
            renewed.push_back(id);
    }
    for (uint64_t oldId : renewed)
        replacements.emplace(oldId, fresh.Next());
    if (!replacements.empty())
        list.Notify(GNotification::ReplaceIds(replacements));
}

// The line (from 1) of the stream offset: the line feeds before it, counted from the start of
// the stream. The stream is put back where it was.
int32_t LineAtOffset(std::FILE* file, long offset) {
    if (offset < 0)
        return 0;
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    int32_t line = 1;
    for (long at = 0; at < offset; ++at) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '\n')
            ++line;
    }
    std::fseek(file, here, SEEK_SET);
    return line;
}

// The result of a read from its record context: the problem and the line where it was met.
void TakeProblem(GDocumentRead& result, std::FILE* file, const GRecordReadContext& context) {
    result.skipped = context.skipped;
    if (context.problem.empty())
        return;
    result.problem = context.problem;
    result.line = LineAtOffset(file, context.problemOffset);
}

// A read that failed before it changed anything: the reason and its line.
GDocumentRead Failed(std::FILE* file, std::string_view name, std::string_view problem, long offset) {
    GDocumentRead result;
    result.file = name;
    result.problem = problem;
    result.line = file ? LineAtOffset(file, offset) : 0;
    return result;
}

// The problem of a text without a model block that begins like a document (a section keyword,
// or the start of the first word a document begins with): a document cut before its model.
// The stream is put back where it was.
std::string_view NoModelProblem(std::FILE* file) {
    const long start = std::ftell(file);
    const GRecordToken first = ReadWord(file, kRecordKeywordMaxLength);
    bool document = false;
    for (std::string_view keyword : {"#MATERIAL", "#FILEVERSION"})
        document = document || (first.IsOk() && keyword.starts_with(first.text));
    for (std::string_view keyword : {"#FILEVERSION", "#LAYER", "#PRINTVIEW"}) {
        std::fseek(file, start, SEEK_SET);
        document = document || FindKeyword(file, keyword);
    }
    std::fseek(file, start, SEEK_SET);
    return document ? kEndsBeforeModel : kNotADocument;
}

// A read of a text without "#MODEL": a document cut before its model block is reported where
// the text ends, anything else where it begins.
GDocumentRead FailedWithoutModel(std::FILE* file, std::string_view name, long start) {
    std::fseek(file, start, SEEK_SET);
    const std::string_view problem = NoModelProblem(file);
    long offset = start;
    if (problem == kEndsBeforeModel) {
        std::fseek(file, 0, SEEK_END);
        offset = std::ftell(file);
        std::fseek(file, start, SEEK_SET);
    }
    return Failed(file, name, problem, offset);
}

int32_t VersionFromFile(uint32_t value) {
    return static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX));
}

} // namespace

// ---- Layers -----------------------------------------------------------------------------------

void GLayerTableWrite(std::FILE* file, const LayerTable& table) {
    WriteFormatted(file, "#LAYER\n");
    for (int n = LayerTable::kFirstLayer; n <= LayerTable::kLastLayer; ++n) {
        const LayerEntry& entry = table.entries[static_cast<size_t>(n)];
        if (entry.name.empty())
            continue;
        WriteFormatted(file, "\tnum %02d vis %d name ", n, entry.visible);
        WriteQuotedText(file, entry.name);
        WriteFormatted(file, " dim %d width %02X style %02X color %08X\n", entry.dim,
                       static_cast<unsigned>(entry.width), static_cast<unsigned>(entry.style),
                       static_cast<unsigned>(entry.colour.Value()));
    }
    WriteFormatted(file, "\tactive %d\n\n", table.activeLayer);
}

void GLayerTableRead(std::FILE* file, LayerTable& table) {
    LayerEntry pending;
    int32_t number = -1;
    int32_t active = 0;
    const auto store = [&] {
        if (number >= 0 && number < static_cast<int32_t>(table.entries.size()))
            table.entries[static_cast<size_t>(number)] = pending;
    };
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "num") {
            store();
            number = ReadInt(file);
        } else if (key == "vis") {
            pending.visible = ReadInt(file) != 0 ? 1 : 0;
        } else if (key == "dim") {
            pending.dim = ReadInt(file) != 0 ? 1 : 0;
        } else if (key == "name") {
            pending.name = ReadQuotedName(file);
        } else if (key == "width") {
            pending.width = static_cast<int32_t>(ReadHex(file));
        } else if (key == "style") {
            pending.style = static_cast<int32_t>(ReadHex(file));
        } else if (key == "color") {
            pending.colour = GColour::FromPacked(ReadHexLong(file));
        } else if (key == "active") {
            active = ReadInt(file);
        }
    });
    store();
    const auto activeByte = static_cast<uint8_t>(active);
    if (activeByte > LayerTable::kLastLayer)
        table.activeLayer = 0;
    else if (!table.entries[activeByte].name.empty())
        table.activeLayer = activeByte;
}

// ---- Print view -------------------------------------------------------------------------------

void GPrintViewWrite(std::FILE* file, const PrintView& view) {
    const GeoAxes& f = view.frame;
    WriteFormatted(file, "#PRINTVIEW\n");
    WriteFormatted(file, "\t  xmin %8.3f\t xmax %8.3f\n", static_cast<double>(view.xmin),
                   static_cast<double>(view.xmax));
    WriteFormatted(file, "\t  ymin %8.3f\t ymax %8.3f\n", static_cast<double>(view.ymin),
                   static_cast<double>(view.ymax));
    WriteFormatted(file, "\t scale %8.3f\t true %d\n", view.scale, view.trueScale);
    WriteFormatted(file, "\tpwidth %d pheight %d\n", view.pwidth, view.pheight);
    WriteFormatted(file, "\tcx %16.10f cy %16.10f cz %16.10f\n", f.origin.x, f.origin.y, f.origin.z);
    WriteFormatted(file, "\txx %16.10f xy %16.10f xz %16.10f\n", f.xAxis.x, f.xAxis.y, f.xAxis.z);
    WriteFormatted(file, "\tyx %16.10f yy %16.10f yz %16.10f\n", f.yAxis.x, f.yAxis.y, f.yAxis.z);
    WriteFormatted(file, "\n");
}

void GPrintViewRead(std::FILE* file, PrintView& view) {
    GeoVec3 origin = view.frame.origin;
    GeoVec3 xAxis = view.frame.xAxis;
    GeoVec3 yAxis = view.frame.yAxis;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "xmin")
            view.xmin = ReadFloat(file);
        else if (key == "xmax")
            view.xmax = ReadFloat(file);
        else if (key == "ymin")
            view.ymin = ReadFloat(file);
        else if (key == "ymax")
            view.ymax = ReadFloat(file);
        else if (key == "scale")
            view.scale = ReadDouble(file);
        else if (key == "true")
            view.trueScale = ReadInt(file) != 0 ? 1 : 0;
        else if (key == "pwidth")
            view.pwidth = ReadInt(file);
        else if (key == "pheight")
            view.pheight = ReadInt(file);
        else if (key == "cx")
            origin.x = ReadDouble(file);
        else if (key == "cy")
            origin.y = ReadDouble(file);
        else if (key == "cz")
            origin.z = ReadDouble(file);
        else if (key == "xx")
            xAxis.x = ReadDouble(file);
        else if (key == "xy")
            xAxis.y = ReadDouble(file);
        else if (key == "xz")
            xAxis.z = ReadDouble(file);
        else if (key == "yx")
            yAxis.x = ReadDouble(file);
        else if (key == "yy")
            yAxis.y = ReadDouble(file);
        else if (key == "yz")
            yAxis.z = ReadDouble(file);
    });
    // A frame whose axes are zero or parallel spans no plane: the old frame stays.
    const GeoVec3 normal = GeoVec3Cross(xAxis, yAxis);
    if (GeoVec3Length(normal) > gTolerance)
        view.frame = GeoAxesFromXY(origin, xAxis, yAxis);
}

// ---- Material line ----------------------------------------------------------------------------

void GWriteMaterialLine(std::FILE* file, std::string_view materialName) {
    if (!file || materialName == "- ? -")
        return;
    WriteFormatted(file, "#MATERIAL ");
    WriteQuotedText(file, materialName);
    WriteFormatted(file, "\n");
}

std::optional<std::string> GReadMaterialLine(std::FILE* file) {
    if (!file)
        return std::nullopt;
    const long start = std::ftell(file);
    std::optional<std::string> name;
    if (FindKeyword(file, "#MATERIAL"))
        name = ReadQuotedName(file);
    std::fseek(file, start, SEEK_SET);
    return name;
}

// ---- Documents --------------------------------------------------------------------------------

GFileWrite GWriteDocument(GDocumentModel& model, std::FILE* file, int32_t version) {
    if (!file)
        return GFinishStream(file);
    model.WriteDocumentPrologue(file);
    WriteFormatted(file, "#FILEVERSION %d\n", version);
    GLayerTableWrite(file, model.Layers());
    GPrintViewWrite(file, model.Print());
    WriteFormatted(file, "#MODEL\n");
    GRoot* root = model.LiveRoot();
    if (root) {
        if (gProgramOptions.delete_empty)
            DeleteEmptyGroups(*root);
        root->GList::WriteRecord(file, &model, version);
    } else {
        WriteFormatted(file, "\n#BEGIN\n#END\n");
    }
    // Every write above lands in the stream's buffer or fails into its error indicator; the
    // flush shows whether the whole text arrived, and only then is the model as saved.
    GFileWrite written = GFinishStream(file);
    if (written.IsComplete())
        model.SetClean();
    return written;
}

std::vector<std::string> GDocumentRead::Problems() const {
    std::vector<std::string> problems;
    if (!problem.empty())
        problems.push_back(Message());
    for (const GSkippedRecords& kind : skipped)
        problems.push_back(GSkippedRecordsText(kind));
    return problems;
}

std::string GDocumentRead::Message() const {
    if (problem.empty())
        return {};
    std::string message = file;
    if (line > 0)
        message += (message.empty() ? "line " : ", line ") + std::to_string(line);
    return message.empty() ? problem : message + ": " + problem;
}

GDocumentRead GReadDocument(GDocumentModel& model, std::FILE* file, std::string_view name) {
    if (!file)
        return Failed(nullptr, name, "no stream", -1);
    GRoot* root = model.LiveRoot();
    if (!root)
        return Failed(file, name, "no model", -1);
    // The read's own version, remap list and problems; whatever read was in progress gets its
    // own back afterwards.
    GRecordReadContext context;
    GRecordReadScope scope(context);
    const long start = std::ftell(file);
    // Everything is read into copies first: a text that turns out to be no document, or one
    // that cannot stand for its file, leaves what the user had untouched.
    if (!FindKeyword(file, "#MODEL"))
        return FailedWithoutModel(file, name, start);
    std::fseek(file, start, SEEK_SET);
    if (FindKeyword(file, "#FILEVERSION"))
        context.fileVersion = VersionFromFile(ReadUnsigned(file));
    std::fseek(file, start, SEEK_SET);
    LayerTable layers = model.Layers();
    if (FindKeyword(file, "#LAYER"))
        GLayerTableRead(file, layers);
    std::fseek(file, start, SEEK_SET);
    PrintView print = model.Print();
    if (FindKeyword(file, "#PRINTVIEW"))
        GPrintViewRead(file, print);
    std::fseek(file, start, SEEK_SET);
    FindKeyword(file, "#MODEL");
    // The block is read into a list that holds a default plane of its own, into which the
    // document's default plane merges as it would into the model's.
    GList read("");
    auto* readPlane =
        static_cast<GPlane*>(read.InsertOwnedAfter(std::make_unique<GPlane>(GeoAxes{}, "", true)));
    readPlane->SetId(kBasePlaneId);
    read.ReadRecord(file, &model);
    if (context.failed) {
        GDocumentRead failed = Failed(file, name, context.problem, context.problemOffset);
        std::fseek(file, start, SEEK_SET);
        return failed;
    }
    GRecordRenamePending(read, &model);

    GDocumentRead result;
    result.read = true;
    result.file = name;
    TakeProblem(result, file, context);
    model.ResetModel();
    model.Layers() = layers;
    model.Print() = print;
    std::fseek(file, start, SEEK_SET);
    model.ReadDocumentPrologue(file);
    root = model.LiveRoot();
    auto* basePlane = dynamic_cast<GPlane*>(root->FindById(kBasePlaneId));
    if (basePlane)
        GRecordMergePlane(*basePlane, *readPlane);
    read.Unlink(readPlane).reset();
    while (GObject* child = read.FirstChild())
        root->InsertOwnedAfter(read.Unlink(child));
    // The model read is a new document: its default names are counted on from the names it
    // holds, so that a new object never takes the name of one read.
    model.NameCounts().Clear();
    model.NameCounts().NoteNamesBelow(*root);
    model.SetModelName(name);
    model.SetActivePlane(basePlane);
    std::vector<uint64_t> known{root->GetId()};
    CollectIds(*root, known);
    std::sort(known.begin(), known.end());
    NoteDanglingLinks(result, ReleaseDanglingLinks(*root, known));
    RenewIds(*root, {}, {}, true, basePlane, context.idRemapList);
    model.InvalidateAll();
    if (GDevice* device = model.CurrentDevice()) {
        device->Redraw(false);
        root->GetBoxIn(device->GetModelFrame());
    }
    model.SetClean();
    return result;
}

GDocumentRead GImportStream(GDocumentModel& model, std::FILE* file, GList& target, std::string_view name) {
    if (!file)
        return Failed(nullptr, name, "no stream", -1);
    GRecordReadContext context;
    GRecordReadScope scope(context);
    // The drawing joins what the model keeps, except the target's objects, which it replaces:
    // an object read whose name one of those holds is renamed if the model renames on reading.
    if (GRoot* root = model.LiveRoot())
        GRecordNoteNamesBelow(*root, &target);
    const long start = std::ftell(file);
    if (FindKeyword(file, "#FILEVERSION"))
        context.fileVersion = VersionFromFile(ReadUnsigned(file));
    std::fseek(file, start, SEEK_SET);
    if (!FindKeyword(file, "#MODEL"))
        return FailedWithoutModel(file, name, start);
    GDocumentRead result;
    result.file = name;
    result.read = true;
    {
        GList read("");
        read.ReadRecord(file, &model);
        if (context.failed)
            return Failed(file, name, context.problem, context.problemOffset);
        GRecordRenamePending(read, &model);
        TakeProblem(result, file, context);
        target.DeleteAll();
        // The ids the model holds already: an imported object with one of them is renewed, so
        // that the same drawing can be inserted twice.
        std::vector<uint64_t> held;
        if (GRoot* root = model.LiveRoot())
            CollectIds(*root, held);
        CollectIds(*target.Top(), held);
        std::sort(held.begin(), held.end());
        std::vector<uint64_t> readIds;
        CollectIds(read, readIds);
        std::sort(readIds.begin(), readIds.end());
        std::vector<uint64_t> clashes;
        std::set_intersection(readIds.begin(), readIds.end(), held.begin(), held.end(),
                              std::back_inserter(clashes));
        clashes.erase(std::unique(clashes.begin(), clashes.end()), clashes.end());
        std::vector<uint64_t> known;
        std::set_union(readIds.begin(), readIds.end(), held.begin(), held.end(), std::back_inserter(known));
        NoteDanglingLinks(result, ReleaseDanglingLinks(read, known));
        RenewIds(read, std::move(held), clashes, false, nullptr, context.idRemapList);
        GList* source = &read;
        if (auto* plane = dynamic_cast<GPlane*>(read.FirstChild()))
            source = plane;
        while (GObject* child = source->FirstChild())
            target.InsertOwnedAfter(source->Unlink(child));
    }
    return result;
}
