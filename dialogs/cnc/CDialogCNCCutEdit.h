// The base of the beam cutting and drag-knife editors: the attributes, the Rigid and Form Finder
// boxes and two tabs, the operation's parameter page ("Cutting Parameters") and the relay page
// ("Machine"). The relay page shows the operation's relays and OK stores them with the values.
// OK reads the parameter page, checks the values (Abort, Retry, Ignore) and writes what changed.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include <QLineEdit>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/NumberFormat.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "dialogs/cnc/CNCPage.h"
#include "dialogs/cnc/CPageCNCCtrl.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/CDialogObjectEdit.h"

class GCNCSet;
class QTabWidget;

// `values` with no value (kNoValue) in every floating-point member that may be unset whose field
// the user changed to a text that reads as no number: the editor's check then reports it as not
// defined.
template <class V>
V UnsetWhereUnreadable(const DialogBinder<V>& binder, std::span<const DialogRow<V>> rows, V values) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto* member = std::get_if<double V::*>(&rows[i].value.member);
        const auto* edit = qobject_cast<const QLineEdit*>(binder.Widget(i));
        if (member == nullptr || edit == nullptr || !rows[i].value.rule.mayBeUnset || !binder.Touched(i))
            continue;
        const TypedNumber typed = ReadTypedNumber(edit->text().toStdString(), MemberKind::Double,
                                                  rows[i].value.rule, FieldUnit::MmPerSecond);
        if (typed.status != TypedNumber::Status::Taken)
            values.*(*member) = kNoValue;
    }
    return values;
}

enum CNCCutEditControl : int {
    kCutRigid = 1309,
    kCutFormFinder = 1310,
    kCutTabs = 1371,
};

class CDialogCNCCutEdit : public CDialogObjectEdit {
public:
    // The editor keeps its own copy of `config`: the relays it offers, the feed unit it shows, and
    // what new sets start with until CommitProgramData hands it on.
    CDialogCNCCutEdit(GCNCKernova& model, std::unique_ptr<GObject> set, const ObjectDialogLayout& layout,
                      const CNCConfig& config);
    ~CDialogCNCCutEdit() override;

    void InitDialog() override;
    // OK: reads both pages, checks the values and, unless the user retries or aborts, ends the
    // dialog and writes what changed.
    void accept() override;

    CPageCNCCtrl& RelayPage() { return relay_; }
    CNCPage& ParameterPage() { return *parameters_; }

protected:
    // The derived editor's constructor hands over its parameter page; returns it.
    template <class Page> Page& TakeParameterPage(std::unique_ptr<Page> page) {
        Page& taken = *page;
        parameters_ = std::move(page);
        return taken;
    }
    GCNCSet& Set() const;
    // The check's problem lines for the values the parameter page read.
    virtual std::vector<CncDialogStringId> Problems() const = 0;
    // Whether the values read equal the operation's.
    virtual bool ParametersUnchanged() const = 0;
    // Writes the values read into the operation and keeps what new operations start with.
    virtual void StoreParameters() = 0;
    // Writes the attributes, the flags, the values and the relays when any of them differs.
    void OnOk() override;

    CNCConfig config_;

private:
    std::unique_ptr<CNCPage> parameters_;
    CPageCNCCtrl relay_{config_};
    QTabWidget* tabs_ = nullptr;
};

// A cut editor over a set of class Kind whose parameter page Page holds the set's values (a record
// with From, SameAs and StoreIn); the derived editor adds the check and what new sets start with.
template <class Kind, class Page> class CDialogCNCCutEditOf : public CDialogCNCCutEdit {
public:
    CDialogCNCCutEditOf(GCNCKernova& model, std::unique_ptr<Kind> set, const ObjectDialogLayout& layout,
                        const CNCConfig& config)
        : CDialogCNCCutEdit(model, std::move(set), layout, config) {
        page_ = &TakeParameterPage(std::make_unique<Page>(Page::ValuesOf(Edited()), config_));
    }

    // The values as the page last read them.
    const auto& Values() const { return page_->Values(); }

    // After OK: what StoreParameters kept in the editor's copy of the configuration for new sets
    // becomes the configuration in use.
    void CommitProgramData() override {
        if (configEdited_)
            CNCCommitActiveConfiguration(config_);
    }

protected:
    Kind& Edited() const { return static_cast<Kind&>(*Object()); }
    bool ParametersUnchanged() const override { return Values().SameAs(Edited()); }
    // Writes the values into the set.
    void StoreValues() { Values().StoreIn(Edited()); }
    // The editor's copy of the configuration, for what new sets start with; CommitProgramData
    // hands it on.
    CNCConfig& EditConfig() {
        configEdited_ = true;
        return config_;
    }

private:
    bool configEdited_ = false;
    Page* page_ = nullptr;
};
