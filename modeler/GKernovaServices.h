// What the libraries above the modeler give a model container when it is made: the makers of
// their records, so that the container reads every record kind that the program knows, and
// the upward hooks through which the model reaches what those libraries draw and decide.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Fwd.h"
#include "model/GModelContainer.h"

class GContourHealing;

// A new default object of its class, not yet read (null: the keyword makes nothing).
using GRecordMaker = std::unique_ptr<GObject> (*)();
// Applies the display choice an operator's property dialog returns (its result bits 4, 8 and
// 16) to the operator.
using GOperatorDisplayChoice = std::function<void(GObject& object, int resultBits)>;
// A new contour healer for one run of the heal command at the tolerance (mm).
using GContourHealerFactory = std::function<std::unique_ptr<GContourHealing>(double tolerance)>;

// Filled once at start-up (each library adds its records, the lower ones first) and then shared,
// read only, by every container made with it.
class GKernovaServices {
public:
    // Registers the maker of the keyword ('#' included, exact, case counts). The first
    // registration of a keyword holds: a library above cannot take over the records of one below.
    void RegisterRecord(std::string_view keyword, GRecordMaker make);
    // A new default object of the keyword's class, not yet read; null for a keyword that no
    // library registered, or whose maker makes nothing.
    std::unique_ptr<GObject> CreateRecordObject(std::string_view keyword) const;

    // ---- Upward hooks ---------------------------------------------------------------------
    // Each is lent by the library that has it (the text layer its painter, the operators their
    // display choice, the healing layer its healer, the application its image cache); a
    // container made without one falls back: an origin shows no code text, a dialog's display
    // choice is not applied, the heal command heals nothing, pictures are neither loaded nor
    // drawn.

    void SetStrokeTextPainter(GStrokeTextPainter painter) { strokeTextPainter_ = std::move(painter); }
    const GStrokeTextPainter& StrokeTextPainter() const { return strokeTextPainter_; }
    void SetOperatorDisplayChoice(GOperatorDisplayChoice choice) {
        operatorDisplayChoice_ = std::move(choice);
    }
    const GOperatorDisplayChoice& OperatorDisplayChoice() const { return operatorDisplayChoice_; }
    void SetContourHealerFactory(GContourHealerFactory factory) {
        contourHealerFactory_ = std::move(factory);
    }
    const GContourHealerFactory& ContourHealerFactory() const { return contourHealerFactory_; }
    // Shared: a picture keeps the cache that handed out its key until it gives the key back.
    void SetImageList(std::shared_ptr<GImageList> cache) { imageList_ = std::move(cache); }
    const std::shared_ptr<GImageList>& ImageList() const { return imageList_; }

private:
    std::vector<std::pair<std::string, GRecordMaker>> records_;
    GStrokeTextPainter strokeTextPainter_;
    GOperatorDisplayChoice operatorDisplayChoice_;
    GContourHealerFactory contourHealerFactory_;
    std::shared_ptr<GImageList> imageList_;
};
