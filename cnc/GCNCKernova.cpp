// The CNC model container: program generation, the material line, the CNC record factory and
// the simulation entry points.
#include "cnc/GCNCKernova.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCSet.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "kernel/GeoAbort.h"
#include "model/GCNCOrigin.h"
#include "model/GDocument.h"
#include "model/GRoot.h"
#include "modeler/GLongOperation.h"

namespace {

// Every new container starts with this name and keeps it until a document line, an edit or a
// restored state supplies another.
constexpr std::string_view kNoMaterial = "- ? -";

// Ties a record keyword to the function that makes its empty object. Several keywords may lead to
// one class: "#CNCMILLLEAD", "#CNCLEAD" and "#CNCENTRY" all make a GCNCMillLead.
struct RecordKeyword {
    std::string_view keyword;
    GRecordMaker make;
};

// The CNC records and the class each creates, the object read from its record after creation.
const RecordKeyword kRecordKeywords[] = {
    {GCNCOrigin::kRecordToken, [] { return std::unique_ptr<GObject>(new GCNCOrigin(std::string_view{})); }},
    {"#CNCBEAM", [] { return std::unique_ptr<GObject>(new GCNCBeam(std::string_view{})); }},
    {"#CNCDRAG", [] { return std::unique_ptr<GObject>(new GCNCDrag(std::string_view{})); }},
    {"#CNCMILLLEAD", [] { return std::unique_ptr<GObject>(new GCNCMillLead()); }},
    {"#CNCLEAD", [] { return std::unique_ptr<GObject>(new GCNCMillLead()); }},
    {"#CNCENTRY", [] { return std::unique_ptr<GObject>(new GCNCMillLead()); }},
    {"#CNCBEAMLEAD", [] { return std::unique_ptr<GObject>(new GCNCBeamLead()); }},
    {"#CNCBEGIN", [] { return std::unique_ptr<GObject>(new GCNCBegin()); }},
    {"#CNCBORE", [] { return std::unique_ptr<GObject>(new GCNCBore()); }},
    {"#CNCTHREAD", [] { return std::unique_ptr<GObject>(new GCNCBore()); }},
    {"#CNCCARVE", [] { return std::unique_ptr<GObject>(new GCNCCarve(std::string_view{})); }},
    {"#CNCSET", [] { return std::unique_ptr<GObject>(new GCNCMill(std::string_view{})); }},
    {"#CNCMILL", [] { return std::unique_ptr<GObject>(new GCNCMill(std::string_view{})); }},
};

} // namespace

void CNCRegisterRecords(GKernovaServices& services) {
    for (const RecordKeyword& entry : kRecordKeywords)
        services.RegisterRecord(entry.keyword, entry.make);
}

// The table is registered on the first call only; the function-local static then hands the same
// const object to every later caller, so nothing can be registered through the returned pointer.
std::shared_ptr<const GKernovaServices> CNCServices() {
    static const std::shared_ptr<const GKernovaServices> services = [] {
        auto made = std::make_shared<GKernovaServices>();
        CNCRegisterRecords(*made);
        return made;
    }();
    return services;
}

// Null services are replaced by the shared CNC ones, so a container made without arguments can
// still read the CNC records.
GCNCKernova::GCNCKernova(std::shared_ptr<const GKernovaServices> services)
    : GKernova(services ? std::move(services) : CNCServices()), material_(kNoMaterial) {}
GCNCKernova::~GCNCKernova() = default;

void GCNCKernova::RegenerateAll() {
    GKernovaActivation active(*this);
    // The program goes before the base class regenerates, so no lines made from the old geometry
    // stand in the model meanwhile.
    DeleteCodeList();
    GKernova::RegenerateAll();
}

void GCNCKernova::InvalidateAll() {
    GKernovaActivation active(*this);
    DeleteCodeList();
    GKernova::InvalidateAll();
}

void GCNCKernova::EditedObjectPlaced(GObject& placed) {
    if (auto* tab = GObjectAs<GCNCTab>(&placed))
        GCNCTabValuesToGroup(*tab);
}

// The two overloads differ only in the order of their arguments. The base call is qualified on
// purpose: an unqualified one would reach the override below, which forwards back here, and
// recurse without end. The tab reader is asked only when the base class made no object.
std::unique_ptr<GObject> GCNCKernova::CreateObjectForKeyword(std::string_view keyword, std::FILE* file) {
    if (std::unique_ptr<GObject> object = GKernova::CreateObjectForKeyword(file, keyword))
        return object;
    return GCNCTabReadForKeyword(keyword, file, this);
}

std::unique_ptr<GObject> GCNCKernova::CreateObjectForKeyword(std::FILE* file, std::string_view keyword) {
    return CreateObjectForKeyword(keyword, file);
}

void GCNCKernova::WriteDocumentPrologue(std::FILE* file) {
    GWriteMaterialLine(file, material_);
}

void GCNCKernova::ReadDocumentPrologue(std::FILE* file) {
    // Assigned directly, not through SetMaterial: reading a document sends no NOTIFY_MATERIAL here
    // and leaves the live root's materialState alone.
    if (std::optional<std::string> name = GReadMaterialLine(file))
        material_ = std::move(*name);
}

// Finds the program afresh by its id on each call instead of keeping a pointer, since the live
// root can be exchanged and the program deleted. Id 0 means that none was ever made. The search
// runs from the last child because new programs are inserted at the end.
GCNCCode* GCNCKernova::Program() const {
    GRoot* root = LiveRoot();
    if (!root || codeListId_ == 0)
        return nullptr;
    // The program is appended to the live root itself; its lines are not searched.
    for (GObject* child = root->LastChild(); child; child = child->Previous())
        if (child->GetId() == codeListId_)
            return dynamic_cast<GCNCCode*>(child);
    return nullptr;
}

void GCNCKernova::DeleteCodeList() {
    GCNCCode* program = Program();
    if (!program)
        return;
    // Out of the model first: its lines are then deleted without telling the container each.
    if (auto* root = LiveRoot())
        root->Unlink(program).reset();
}

void GCNCKernova::GenerateCode() {
    GKernovaActivation active(*this);
    const GLongOperation operation;
    // Forgets the region of the previous generation, so that a stock object since removed leaves
    // no trace in this one.
    stockRegion_ = GeoBer();
    GCNCCode* program = Program();
    if (program) {
        // An existing program is reused with its id; only when there is none is a new one made.
        program->Restart();
    } else if (GRoot* root = LiveRoot()) {
        auto created = std::make_unique<GCNCCode>(this, gTextNameCncPath.Text());
        created->NewId(false);
        codeListId_ = created->GetId();
        // The plain pointer is taken before ownership moves into the root, and counts only if the
        // insertion succeeds.
        GCNCCode* made = created.get();
        program = root->InsertOwnedAfter(std::move(created), root->LastChild()) ? made : nullptr;
    }
    if (!program)
        return;
    // The program's run, fresh from Restart, is what every set of this generation works on.
    CNCRunScope run(program->Run());
    GNotification notification;
    notification.container = this;
    // The stock is known before the first set cuts, wherever the object that bounds it stands.
    notification.code = GNotifyCode::NOTIFY_PREPARE_CODE;
    Broadcast(notification);
    // The same notification goes round a second time with only its code changed, now that every
    // receiver has had the prepare pass.
    notification.code = GNotifyCode::NOTIFY_GENERATE_CODE;
    Broadcast(notification);
    GCNCCodeEmitSpindleStop(*program);
    // Recorded after the last line is appended, so a break at any point of the generation is kept
    // with the program's run.
    program->Run().aborted = GeoAbortRequested();
    program->RewindAndSeekLine(program->NextLineId());
}

std::optional<CNCProgramReport> GCNCKernova::AssembleProgram(std::string& text) {
    GKernovaActivation active(*this);
    GCNCCode* program = Program();
    if (!program)
        return std::nullopt;
    // The text goes on from the state the program's generation left.
    CNCRunScope run(program->Run());
    return program->AssembleProgram(text, gCNCConfig.header, gCNCConfig.footer);
}

void GCNCKernova::NotifyCNCChanged() {
    GKernovaActivation active(*this);
    GNotification notification;
    notification.code = GNotifyCode::NOTIFY_CNC_CHANGED;
    notification.container = this;
    Broadcast(notification);
}

void GCNCKernova::SimulateUntil(double time) {
    GKernovaActivation active(*this);
    if (GCNCCode* program = Program())
        program->RewindAndSeekTime(time);
}

void GCNCKernova::SeekLine(int32_t lineId) {
    GKernovaActivation active(*this);
    if (GCNCCode* program = Program())
        program->RewindAndSeekLine(lineId);
}

int32_t GCNCKernova::SimulationLineId() const {
    const GCNCCode* program = Program();
    return program ? program->SimulationLineId() : 0;
}

int32_t GCNCKernova::NextLineId() const {
    const GCNCCode* program = Program();
    return program ? program->NextLineId() : 0;
}

// For example, going from "Oak" to "Steel" where the earlier state carries no material: that state
// is given "Oak" first, then SetMaterial puts "Steel" on the live root. In the other order "Oak"
// would already be overwritten. A state that already carries a material keeps it, so a second call
// in the same change does not disturb what undo returns to.
void GCNCKernova::SetMaterialInChange(std::string_view name) {
    // The state before the change may predate every material set here: it learns the material
    // it had, so that undo returns to it.
    if (GRoot* before = StateBeforeChange(); before != nullptr && !before->materialState)
        before->materialState = std::make_shared<const std::string>(material_);
    SetMaterial(name);
}

// A state without a material leaves the current one standing, and an equal name is passed over,
// which spares the model a needless broadcast.
void GCNCKernova::HistoryRestored(const GRoot& root) {
    if (root.materialState && *root.materialState != material_)
        SetMaterial(*root.materialState);
}

void GCNCKernova::SetMaterial(std::string_view name) {
    GKernovaActivation active(*this);
    // Copied before anything else: on a restore, `name` may view the very string that the live
    // root's materialState holds, and replacing that pointer below can free it. Don't read `name`
    // after this line.
    material_ = name;
    // The live root carries the material into the states the next changes store.
    if (GRoot* root = LiveRoot())
        root->materialState = std::make_shared<const std::string>(material_);
    GNotification notification;
    notification.code = GNotifyCode::NOTIFY_MATERIAL;
    notification.container = this;
    // Sent last, so that receivers asking for Material() get the new name.
    Broadcast(notification);
}

// The reference points into the program's run, so it must not be held beyond the program's
// deletion; the static stands in when there is no program.
const GeoVec3& GCNCKernova::ToolPosition() const {
    static const GeoVec3 undefined = gUndefinedPoint;
    GCNCCode* program = Program();
    return program ? program->Run().toolPosition : undefined;
}

void GCNCKernova::SetToolPosition(const GeoVec3& point) {
    if (GCNCCode* program = Program())
        program->Run().toolPosition = point;
}

// A null container gives null as well, as does one of another class.
GCNCKernova* GKernovaAsCNC(GModelContainer* container) {
    return dynamic_cast<GCNCKernova*>(container);
}
