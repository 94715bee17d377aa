// The parts that every concrete object class would otherwise write out alike: its record
// keyword, its default names (from its type name and a name counter of its own) and its copy.
// A class states what it is in one GObjectKind and derives through GObjectClass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/GNameCounts.h"
#include "model/GObject.h"
#include "model/LocalizedText.h"

// What the boilerplate of a class needs to know about it.
struct GObjectKind {
    // The keyword of the class's record as it stands in a file, '#' included ("#POLYGON").
    std::string_view keyword;
    // The type name of its default names ("polygon1"); static storage.
    const AppString* typeName;
    // The number of the first default name in a document.
    int64_t firstNumber = 1;
};

// The default names of the class of the kind: the type name and the class's own counter, whose
// count each document keeps (GNameCounts). Sits between the class and its base `Base`, whose
// constructors it passes on.
template <class Base, const GObjectKind& Kind> class GDefaultNames : public Base {
public:
    // The record keyword as the keyword factory matches it ("#POLYGON"), and as the record
    // header is written with it, without its '#' ("POLYGON").
    static constexpr std::string_view kRecordToken = Kind.keyword;
    static constexpr std::string_view kRecordKeyword = Kind.keyword.substr(1);

    std::string MakeDefaultName() override { return this->BuildDefaultName(*Kind.typeName, kNameCounter); }
    void SetDefaultName() override { this->AssignDefaultName(*Kind.typeName, kNameCounter); }

protected:
    using Base::Base;
    GDefaultNames(const GDefaultNames&) = default;

private:
    // One per class: the key of its default-name count.
    static constexpr GNameCounter kNameCounter{Kind.firstNumber};
};

// The default names and the copy of the class `Derived` (a leaf whose copy constructor copies
// all it holds): Clone makes the copy through that constructor, to which the class gives this
// base access (`friend GObjectClass;`).
template <class Derived, class Base, const GObjectKind& Kind>
class GObjectClass : public GDefaultNames<Base, Kind> {
public:
    std::unique_ptr<GObject> Clone() const override {
        return std::unique_ptr<GObject>(new Derived(static_cast<const Derived&>(*this)));
    }

protected:
    using GDefaultNames<Base, Kind>::GDefaultNames;
    GObjectClass(const GObjectClass&) = default;
};
