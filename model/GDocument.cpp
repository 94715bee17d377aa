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
#include "model/GObjectRecord.h"
#include "model/GPlane.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GRoot.h"
#include "model/LayerTable.h"
#include "model/ProgramOptions.h"

namespace {

// Depth first: every child list first, then an empty group (not a clone) deletes itself.
void DeleteEmptyGroups(GObject& list) {
    for (GObject* child = list.FirstChild(); child;) {
        GObject* next = child->Next();
        DeleteEmptyGroups(*child);
        if (dynamic_cast<GGroup*>(child) && !child->HasRole(GObjectRole::Clone) && !child->FirstChild())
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
// `renewAll` is set every other id except the fixed ones is renewed too. Renewals of ids that
// other objects may refer to go out as one replacement through the list, so links follow their
// targets. Fresh ids avoid `taken`, the ids of the list and the ids of the remap list.
void RenewIds(GObject& list, std::vector<uint64_t> taken, const std::vector<uint64_t>& clashes,
              bool renewAll) {
    const std::vector<GObject*> objects = SearchableObjects(list);
    // The objects by id, in tree order within one id: the first of them keeps its id.
    std::vector<std::pair<uint64_t, size_t>> byId;
    byId.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        byId.emplace_back(objects[i]->GetId(), i);
    std::sort(byId.begin(), byId.end());
    std::vector<bool> repeated(objects.size(), false);
    for (size_t k = 1; k < byId.size(); ++k)
        if (byId[k].first == byId[k - 1].first)
            repeated[byId[k].second] = true;

    taken.reserve(taken.size() + byId.size() + gIdRemapList.size());
    for (const auto& entry : byId)
        taken.push_back(entry.first);
    for (const GIdRemapEntry& entry : gIdRemapList)
        taken.push_back(entry.oldId);
    FreshIds fresh(std::move(taken));

    std::unordered_map<uint64_t, uint64_t> replacements;
    replacements.reserve(renewAll ? objects.size() : clashes.size());
    std::vector<uint64_t> renewed; // in tree order, so that fresh ids follow the tree
    for (size_t i = 0; i < objects.size(); ++i) {
        GObject* object = objects[i];
        const uint64_t id = object->GetId();
        if (!GIdIsUsableFromFile(id) || repeated[i]) {
            object->SetId(fresh.Next());
            continue;
        }
        const bool clash = std::binary_search(clashes.begin(), clashes.end(), id);
        if (GIdIsKeptOnRead(id) && !clash)
            continue;
        if (renewAll || clash)
            renewed.push_back(id);
    }
    for (uint64_t oldId : renewed)
        replacements.emplace(oldId, fresh.Next());
    if (!replacements.empty())
        list.Notify(GNotification::ReplaceIds(replacements));
}

// The problem of the read, from the records and from the sections.
std::string ReadProblem() {
    return GRecordReadProblem();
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
            pending.name = ReadQuotedText(file);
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
        name = ReadQuotedText(file);
    std::fseek(file, start, SEEK_SET);
    return name;
}

// ---- Documents --------------------------------------------------------------------------------

void GWriteDocument(GDocumentModel& model, std::FILE* file) {
    if (!file)
        return;
    model.WriteDocumentPrologue(file);
    WriteFormatted(file, "#FILEVERSION %d\n", gFileVersion);
    GLayerTableWrite(file, model.Layers());
    GPrintViewWrite(file, model.Print());
    WriteFormatted(file, "#MODEL\n");
    GRoot* root = model.LiveRoot();
    if (root) {
        if (gProgramOptions.delete_empty)
            DeleteEmptyGroups(*root);
        root->GList::WriteRecord(file, &model);
    } else {
        WriteFormatted(file, "\n#BEGIN\n#END\n");
    }
    model.SetClean();
}

GDocumentRead GReadDocument(GDocumentModel& model, std::FILE* file, std::string_view name) {
    model.ResetModel();
    gIdRemapList.clear();
    GDocumentRead result;
    if (!file)
        return result;
    result.read = true;
    GRecordReadReset();
    const long start = std::ftell(file);
    model.ReadDocumentPrologue(file);
    if (FindKeyword(file, "#FILEVERSION"))
        gFileVersion = VersionFromFile(ReadUnsigned(file));
    std::fseek(file, start, SEEK_SET);
    if (FindKeyword(file, "#LAYER"))
        GLayerTableRead(file, model.Layers());
    std::fseek(file, start, SEEK_SET);
    if (FindKeyword(file, "#PRINTVIEW"))
        GPrintViewRead(file, model.Print());
    std::fseek(file, start, SEEK_SET);
    GRoot* root = model.LiveRoot();
    if (root && FindKeyword(file, "#MODEL"))
        root->ReadRecord(file, &model);
    model.SetModelName(name);
    if (root) {
        model.SetActivePlane(dynamic_cast<GPlane*>(root->FindById(kBasePlaneId)));
        RenewIds(*root, {}, {}, true);
    }
    model.InvalidateAll();
    if (GDevice* device = model.CurrentDevice()) {
        device->Redraw(false);
        if (root)
            root->GetBoxIn(device->GetModelFrame());
    }
    model.SetClean();
    gIdRemapList.clear();
    gFileVersion = kCurrentFileVersion;
    result.problem = ReadProblem();
    return result;
}

GDocumentRead GImportStream(GDocumentModel& model, std::FILE* file, GList& target) {
    GDocumentRead result;
    if (!file)
        return result;
    result.read = true;
    GRecordReadReset();
    const size_t remapBefore = gIdRemapList.size();
    const long start = std::ftell(file);
    if (FindKeyword(file, "#FILEVERSION"))
        gFileVersion = VersionFromFile(ReadUnsigned(file));
    std::fseek(file, start, SEEK_SET);
    if (FindKeyword(file, "#MODEL")) {
        target.DeleteAll();
        GList read("");
        read.ReadRecord(file, &model);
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
        RenewIds(read, std::move(held), clashes, false);
        GList* source = &read;
        if (auto* plane = dynamic_cast<GPlane*>(read.FirstChild()))
            source = plane;
        while (GObject* child = source->FirstChild())
            target.InsertOwnedAfter(source->Unlink(child));
    }
    gIdRemapList.resize(std::min(gIdRemapList.size(), remapBefore));
    gFileVersion = kCurrentFileVersion;
    result.problem = ReadProblem();
    return result;
}
