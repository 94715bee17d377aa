// The document's hooks for the model (messages, prompts, refresh), its title and the native read.
#include "app/document/QuillmarDoc.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QGuiApplication>
#include <QWidget>

#include "app/AppTexts.h"
#include "app/GDIImageList.h"
#include "app/document/ImportMessage.h"
#include "app/document/ObjectDialogTable.h"
#include "app/document/ObjectEditDialog.h"
#include "app/frame/Autosaver.h"
#include "app/frame/CommandRouter.h"
#include "drafting/DraftingRecords.h"
#include "exchange/DxfImport.h"
#include "exchange/ExchangeText.h"
#include "exchange/GContourHealer.h"
#include "exchange/Hpgl.h"
#include "exchange/PointList.h"
#include "exchange/SvgReader.h"
#include "model/GGroup.h"
#include "model/GObject.h"
#include "model/GRoot.h"
#include "model/ProgramOptions.h"
#include "model/TextEncoding.h"
#include "modeler/GAreaCentroid.h"
#include "modeler/GKernovaImageHost.h"
#include "platform/MessageService.h"

namespace {

// The wait cursor for the length of a scope; nothing without a running Qt application (the
// document also runs in plain tests).
class WaitCursor {
public:
    WaitCursor() : shown_(QGuiApplication::instance() != nullptr) {
        if (shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

struct ErrorMessage {
    AppStringId id;
    bool appendsText; // the model's text follows the message
};

// By the modeler's error code 0 to 6.
constexpr std::array kErrorMessages = {
    ErrorMessage{AppStringId::InvalidParameter, true},
    ErrorMessage{AppStringId::SelectObjectsFirst, false},
    ErrorMessage{AppStringId::AirfoilMissing, true},
    ErrorMessage{AppStringId::IdenticalOperand, true},
    ErrorMessage{AppStringId::NotAssigned, false},
    ErrorMessage{AppStringId::AlreadyAssigned, false},
    ErrorMessage{AppStringId::LeadAlreadyDefined, false},
};

constexpr int kAssignLinkQuestion = 5;
const std::string kNativeExtension = ".riro";

// The file name part of a path: everything after its last '/'.
std::string::size_type FileNameStart(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Where the extension of the path's file name starts (its last '.'), npos without one.
std::string::size_type ExtensionStart(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos || dot < FileNameStart(path) ? std::string::npos : dot;
}

} // namespace

int ValuePromptFieldCount(const ToolValues& values) {
    int count = 0;
    while (count < ToolValues::kFieldCount && !values.label[static_cast<size_t>(count)].empty())
        ++count;
    return count;
}

void ReplaceExtension(std::string& path, const std::string& extension) {
    const std::string::size_type dot = ExtensionStart(path);
    if (dot != std::string::npos && path.compare(dot, std::string::npos, extension) == 0)
        return;
    if (dot != std::string::npos)
        path = path.substr(0, dot) + "(" + path.substr(dot + 1) + ")";
    path += extension;
}

std::string::size_type PathExtensionStart(const std::string& path) {
    return ExtensionStart(path);
}

std::string StripModifiedMark(const std::string& text) {
    return !text.empty() && text.front() == '*' ? text.substr(1) : text;
}

std::shared_ptr<const GKernovaServices> DocumentServices() {
    static const std::shared_ptr<const GKernovaServices> services = [] {
        auto made = std::make_shared<GKernovaServices>(*DraftingServices());
        ContourHealerRegister(*made);
        // Pictures are loaded and drawn through the program's cache in every drawing view.
        made->SetImageList(ProgramImageList());
        return made;
    }();
    return services;
}

void InsertPictureFromFile(QuillmarDoc& document, FileDialogService& files) {
    const std::optional<std::string> chosen =
        files.Open({std::string(), std::string(AppText(AppStringId::FilterPictures)), std::string(), {}});
    if (!chosen)
        return;
    GKernovaInsertPicture(document, *chosen, {});
}

OpenFileKind OpenFileKindOfPath(const std::string& path) {
    struct KindOfExtension {
        const char* extension;
        OpenFileKind kind;
    };
    static constexpr std::array kTable = {
        KindOfExtension{".save", OpenFileKind::Autosave}, KindOfExtension{".dxf", OpenFileKind::Dxf},
        KindOfExtension{".DXF", OpenFileKind::Dxf},       KindOfExtension{".png", OpenFileKind::Image},
        KindOfExtension{".jpeg", OpenFileKind::Image},    KindOfExtension{".jpg", OpenFileKind::Image},
        KindOfExtension{".tif", OpenFileKind::Image},     KindOfExtension{".tiff", OpenFileKind::Image},
        KindOfExtension{".bmp", OpenFileKind::Image},     KindOfExtension{".plt", OpenFileKind::Hpgl},
        KindOfExtension{".PLT", OpenFileKind::Hpgl},      KindOfExtension{".hgl", OpenFileKind::Hpgl},
        KindOfExtension{".HGL", OpenFileKind::Hpgl},      KindOfExtension{".hpgl", OpenFileKind::Hpgl},
        KindOfExtension{".HPGL", OpenFileKind::Hpgl},     KindOfExtension{".svg", OpenFileKind::Svg},
        KindOfExtension{".SVG", OpenFileKind::Svg},
    };
    const std::string::size_type dot = ExtensionStart(path);
    if (dot == std::string::npos)
        return OpenFileKind::Native;
    for (const KindOfExtension& entry : kTable) {
        if (path.compare(dot, std::string::npos, entry.extension) == 0)
            return entry.kind;
    }
    return OpenFileKind::Native;
}

bool IsPathInFolder(const std::string& path, const std::string& folder) {
    if (folder.empty())
        return false;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    const std::filesystem::path inside = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    // Compared by whole components: "AutoSave2/x.save" is not inside "AutoSave/". The empty
    // last component of a folder written with its trailing '/' names nothing.
    auto part = file.begin();
    for (const std::filesystem::path& component : inside) {
        if (component.empty())
            break;
        if (part == file.end() || *part != component)
            return false;
        ++part;
    }
    return part != file.end();
}

QuillmarDoc::QuillmarDoc(MessageService& messages, std::shared_ptr<const GKernovaServices> services)
    : GCNCKernova(services ? std::move(services) : DocumentServices()), grid(gProgramOptions.grid),
      showGrid(gProgramOptions.show_grid), snapGrid(gProgramOptions.snap_grid), messages_(messages) {
    // The area tool's click shows this document's area report of the object.
    SetPickObjectCallback([this](GObject* object) {
        if (object)
            ShowAreaReport(*object);
    });
}

QuillmarDoc::~QuillmarDoc() = default;

// ---- The model's user-interface hooks ----------------------------------------------------------

bool QuillmarDoc::AskQuestion(int code, const std::string& text) {
    if (code != kAssignLinkQuestion)
        return false;
    GKernovaActivation active(*this);
    const AppStringId id = AppStringId::AssignLinkQuestion;
    return messages_.Show(static_cast<int32_t>(id), std::string(AppText(id)) + EnsureUtf8(text),
                          MessageButtons::OkCancel, MessageIcon::Question) == MessageAnswer::Ok;
}

void QuillmarDoc::ReportError(int code, const std::string& text) {
    if (code < 0 || code >= static_cast<int>(kErrorMessages.size()))
        return;
    GKernovaActivation active(*this);
    const ErrorMessage& message = kErrorMessages[static_cast<size_t>(code)];
    std::string shown(AppText(message.id));
    if (message.appendsText)
        shown += EnsureUtf8(text);
    messages_.Show(static_cast<int32_t>(message.id), shown, MessageButtons::Ok, MessageIcon::Warning);
}

void QuillmarDoc::ShowStatusText(const std::string& text) {
    if (statusText)
        statusText(EnsureUtf8(text));
}

void QuillmarDoc::Refresh(RefreshKind, int64_t) {
    GKernovaActivation active(*this);
    const WaitCursor wait;
    // The whole model is drawn again through the view's device; the tree is built again and
    // the G-code view checks its program against the model; the tool palette (with the select
    // and plane buttons that the kinds press) joins when it exists.
    if (drawingView_)
        View().Redraw();
    if (treeRefresh)
        treeRefresh();
    if (codeRefresh)
        codeRefresh();
    if (paletteRefresh)
        paletteRefresh();
    UpdateModifiedMark();
}

void QuillmarDoc::StopSimulation() {
    if (simulationStop)
        simulationStop();
}

bool QuillmarDoc::PromptValues(ToolValues& values) {
    const int fieldCount = ValuePromptFieldCount(values);
    if (!drawingView_ || !prompts_ || fieldCount == 0)
        return false;
    GKernovaActivation active(*this);
    ToolValues edited = values;
    if (!prompts_->PromptValues(edited, fieldCount))
        return false;
    values.CopyFrom(edited);
    return true;
}

int QuillmarDoc::EditObject(std::unique_ptr<GObject>& object) {
    pendingChanges_ = DocumentChanges{};
    if (!object || !prompts_)
        return 0;
    GKernovaActivation active(*this);
    const ObjectDialogRow row = ObjectDialogRowOf(*object);
    const ObjectDialogFactory* factory = ObjectDialogRegistry::Program().Find(row.templateId);
    if (row.templateId == 0 || factory == nullptr)
        return 0;
    const std::string name = object->GetName();
    const bool rigid = object->HasFlag(GOF_RIGID);
    const bool editable = !object->IsGenerated();
    std::unique_ptr<ObjectEditDialog> dialog = (*factory)(*this, std::move(object));
    if (!dialog)
        return 0;
    dialog->SetGeometryFrameEnabled(editable);
    const bool confirmed = prompts_->RunObjectDialog(*dialog);
    const bool changed = dialog->Changed();
    const int flags = dialog->ResultFlags();
    if (confirmed) {
        dialog->CommitProgramData();
        pendingChanges_ = dialog->TakeDocumentChanges();
    }
    object = dialog->TakeObject();
    dialog.reset();
    if (changed)
        ModelBox();
    if (row.machiningOperation && changed && LiveRoot())
        LiveRoot()->Notify(GNotification{GNotifyCode::NOTIFY_REGENERATED, 0, 0, this});
    bool renamed = false;
    if (object) {
        renamed = object->GetName() != name || (row.group && object->HasFlag(GOF_RIGID) != rigid);
        object->ApplyLayerMask(Layers().VisibleMask());
    }
    if (!confirmed)
        return 0;
    if (!changed && !renamed)
        return 2 | flags;
    if (commandPrologue)
        commandPrologue();
    else
        EndCommand(*this, nullptr);
    return 1 | flags;
}

void QuillmarDoc::EditedObjectPlaced(GObject& placed) {
    GCNCKernova::EditedObjectPlaced(placed);
    if (std::optional<std::string> material = std::move(pendingChanges_.material)) {
        pendingChanges_.material.reset();
        SetMaterialInChange(*material);
    }
}

bool QuillmarDoc::PromptPoint(GeoVec3& point) {
    if (!drawingView_ || !prompts_)
        return false;
    GKernovaActivation active(*this);
    GeoVec3 edited = point;
    if (!prompts_->PromptPoint(edited))
        return false;
    point = GeoVec3{edited.x, edited.y, 0.0};
    return true;
}

int QuillmarDoc::ChooseCandidate(const std::vector<std::string>& names) {
    if (!drawingView_ || !prompts_)
        return -1;
    GKernovaActivation active(*this);
    const int chosen = prompts_->ChooseCandidate(names);
    return chosen >= 0 && chosen < static_cast<int>(names.size()) ? chosen : -1;
}

std::string QuillmarDoc::AskOpenModelFile() {
    if (files == nullptr)
        return {};
    GKernovaActivation active(*this);
    const std::optional<std::string> path =
        files->Open({std::string(), std::string(AppText(AppStringId::FilterNative)), "riro", std::string()});
    return path.value_or(std::string());
}

void QuillmarDoc::ShowAreaReport(GObject& object) {
    if (!drawingView_ || !prompts_)
        return;
    GKernovaActivation active(*this);
    const AreaReportRequest request = prompts_->ReportArea(object);
    if (!request.Any())
        return;
    if (GAreaMakeCentroidGroup(*this, object.GetId(), request.createPoint, request.createAxes) != nullptr)
        Refresh(RefreshKind::Redraw, 0);
}

// ---- Files ------------------------------------------------------------------------------------

namespace {

// The frame of every import: the select tool, the file opened (false without it), and under the
// wait cursor `read` with the file and the name of the group it makes (the file's name), then
// the load finished.
template <class Read> bool ImportThrough(QuillmarDoc& document, const std::string& path, Read read) {
    GKernovaActivation active(document);
    document.StartSelectTool(ToolMode::ThenSelect);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return false;
    const WaitCursor wait;
    read(file.get(), path.substr(FileNameStart(path)));
    document.FinishLoad(path);
    return true;
}

// Whether the list holds an object other than a list (lists with nothing in them are no
// drawing).
bool HoldsObjects(const GObject& list) {
    for (const GObject* child = list.FirstChild(); child != nullptr; child = child->Next()) {
        if (dynamic_cast<const GList*>(child) == nullptr || HoldsObjects(*child))
            return true;
    }
    return false;
}

// What the import dialogs offer to do with the contours read.
struct ContourCleanUp {
    bool removeOverlaps = false;
    bool closeGaps = false;
    double tolerance = 0.1;
};

// The group read, with its overlapping pieces merged (into a new group of its name) and its small
// gaps closed, as asked. Anything but a list stays as it is.
// A healer that ran out of the moves its curves allow stops with gaps perhaps left open: that
// is said among the import's notes, once however many groups it stopped in.
std::unique_ptr<GObject> CleanedUp(std::unique_ptr<GObject> group, const ContourCleanUp& cleanUp,
                                   std::vector<std::string>& notes) {
    if (dynamic_cast<GList*>(group.get()) == nullptr)
        return group;
    if (cleanUp.removeOverlaps) {
        auto collected = std::make_unique<GGroup>(group->GetName());
        GListCollectGeometry(collected.get(), group.get());
        group = std::move(collected);
    }
    if (cleanUp.closeGaps) {
        GContourHealer healer(cleanUp.tolerance);
        const std::string note(AppText(AppStringId::GapsNotAllClosed));
        if (healer.HealList(static_cast<GList&>(*group)).unfinished &&
            std::find(notes.begin(), notes.end(), note) == notes.end())
            notes.push_back(note);
    }
    return group;
}

// Adds the groups read to the drawing as one undo step. When they hold nothing to draw (an empty
// file, a file of another kind) nothing is added and no undo step is made: false.
bool AddImported(QuillmarDoc& document, std::vector<std::unique_ptr<GObject>> groups) {
    if (std::none_of(groups.begin(), groups.end(), [](const auto& group) { return HoldsObjects(*group); }))
        return false;
    document.BeginChange();
    for (std::unique_ptr<GObject>& group : groups)
        document.AddObject(std::move(group));
    return true;
}

} // namespace

bool QuillmarDoc::OnOpenDocument(const std::string& path, const std::string& autosaveFolder) {
    GKernovaActivation active(*this);
    StartSelectTool(ToolMode::ThenSelect);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    if (!file)
        return false;
    const WaitCursor wait;
    std::string modelPath = path;
    bool recovered = false;
    if (OpenFileKindOfPath(path) == OpenFileKind::Autosave) {
        std::string firstLine;
        for (int c = std::fgetc(file.get()); c != EOF && c != '\n'; c = std::fgetc(file.get()))
            firstLine.push_back(static_cast<char>(c));
        recovered = IsPathInFolder(path, autosaveFolder);
        if (recovered)
            modelPath = AutosavePathOfFirstLine(firstLine);
    }
    const GDocumentRead read = ReadDocument(file.get(), path.substr(FileNameStart(path)));
    if (const std::vector<std::string> problems = read.Problems(); !problems.empty()) {
        std::string text(AppText(AppStringId::ReadProblems));
        for (const std::string& problem : problems)
            text += problem + "\n";
        messages_.Show(static_cast<int32_t>(AppStringId::ReadProblems), text, MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    // A read that took nothing left the drawing as it was; it must not take the file's name.
    if (!read.read)
        return false;
    modelPath_ = modelPath;
    recovered_ = recovered;
    if (!recovered) {
        FinishLoad(path);
        return true;
    }
    // Back from an autosave: the drawing stands for its model file and holds changes that file
    // does not have. A drawing that was never saved gets no path, so Save asks where to write.
    pathName_ = modelPath;
    if (modelPath.empty())
        SetTitleText("Tmp");
    SetModified(true);
    UpdateTitleFromPath();
    Refresh(RefreshKind::Select, 0);
    return true;
}

bool QuillmarDoc::ImportDxfFile(const std::string& path, const std::optional<DxfImportChoice>& choice) {
    return ImportThrough(*this, path, [&](std::FILE* file, const std::string& name) {
        if (!choice)
            return;
        const std::string bytes = DxfReadStreamBytes(file);
        DxfReadOptions options;
        options.unitScale = choice->unitScale;
        options.keepZ = choice->read3d;
        DxfDetachedRead read = DxfReadDetached(*this, bytes, options);
        std::vector<std::string> notes;
        if (read.group) {
            read.group->SetName(name);
            const ContourCleanUp cleanUp{choice->removeOverlaps, choice->closeGaps, choice->tolerance};
            std::vector<std::unique_ptr<GObject>> groups;
            groups.push_back(CleanedUp(std::move(read.group), cleanUp, notes));
            if (AddImported(*this, std::move(groups)))
                AssignLayerTable(read.layers);
        }
        ShowImportMessage(messages_, {AppStringId::DxfImportProblems,
                                      read.report.Message(),
                                      ImportLeftOutOf(read.report.skipped),
                                      notes});
    });
}

bool QuillmarDoc::ImportHpglFile(const std::string& path) {
    return ImportThrough(*this, path, [&](std::FILE* file, const std::string& name) {
        HpglReadReport report;
        std::string bytes;
        std::vector<std::unique_ptr<GObject>> groups;
        if (ExchangeReadImportStream(file, bytes, report.problem))
            groups.push_back(HpglReadGroup(bytes, name, report));
        else
            report.failed = true;
        AddImported(*this, std::move(groups));
        ImportMessage message{
            AppStringId::ReadProblems, report.Message(), ImportLeftOutOf(report.ignored), {}};
        if (report.defaultScalingPoints)
            message.notes.emplace_back(AppText(AppStringId::HpglDefaultScaling));
        ShowImportMessage(messages_, message);
    });
}

bool QuillmarDoc::ImportSvgFile(const std::string& path, const SvgImportSettings& settings) {
    return ImportThrough(*this, path, [&](std::FILE* file, const std::string& name) {
        SvgReadReport report;
        std::string bytes;
        std::vector<std::unique_ptr<GObject>> groups;
        std::vector<std::string> notes;
        if (ExchangeReadImportStream(file, bytes, report.problem)) {
            GGroup holder("");
            report = GSVG(settings.scale).ReadBytes(bytes, holder, name);
            const ContourCleanUp cleanUp{settings.removeOverlaps, settings.closeGaps, settings.tolerance};
            while (GObject* group = holder.FirstChild())
                groups.push_back(CleanedUp(holder.Unlink(group), cleanUp, notes));
        } else {
            report.failed = true;
        }
        AddImported(*this, std::move(groups));
        ShowImportMessage(messages_,
                          {AppStringId::ReadProblems, report.Message(), ImportLeftOutOf(report.skipped), notes});
    });
}

bool QuillmarDoc::ImportPointsFile(const std::string& path, const PointsImportOptions& options) {
    return ImportThrough(*this, path, [&](std::FILE* file, const std::string& name) {
        PointsReadReport report;
        std::string bytes;
        std::vector<std::unique_ptr<GObject>> groups;
        if (ExchangeReadImportStream(file, bytes, report.problem))
            groups.push_back(PointsReadGroup(bytes, name, options, report));
        else
            report.status = PointsReadStatus::Failed;
        AddImported(*this, std::move(groups));
        ShowImportMessage(messages_, {AppStringId::ReadProblems, report.Message(), {}, {}});
    });
}

void QuillmarDoc::FinishLoad(const std::string& path) {
    GKernovaActivation active(*this);
    pathName_ = path;
    // Marked saved before the title is built: a load that changed the model on its way (an
    // import) must not keep the "*" that a refresh in between would give it.
    SetModified(false);
    UpdateTitleFromPath();
    Refresh(RefreshKind::Select, 0);
}

// ---- Title ------------------------------------------------------------------------------------

void QuillmarDoc::SetTitle(const std::string& text) {
    std::string name = text.substr(FileNameStart(text));
    const std::string::size_type dot = ExtensionStart(name);
    if (dot != std::string::npos && name.compare(dot, std::string::npos, kNativeExtension) == 0)
        name.erase(dot);
    SetTitleText(std::move(name));
}

void QuillmarDoc::UpdateTitleFromPath() {
    std::string name = pathName_.empty() ? GetPlainTitle() : pathName_;
    ReplaceExtension(name, kNativeExtension);
    SetTitle(name);
    UpdateModifiedMark();
}

void QuillmarDoc::UpdateModifiedMark() {
    if (IsModified())
        SetTitleText("*" + GetPlainTitle());
}

void QuillmarDoc::SetTitleText(std::string title) {
    title_ = std::move(title);
    if (titleChanged)
        titleChanged(title_);
}
