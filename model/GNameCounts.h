// Default-name counting per document: the key of one class's name counter, the counts that a
// document keeps under those keys, and the scope that makes one document's counts current.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class GObject;

// The counter of one kind of default name ("line1", "line2", ...). It holds no count itself: it
// is the key under which every document keeps its own count, so that two documents open side by
// side each start at the first number. Defined once per class, at namespace scope.
class GNameCounter {
public:
    explicit constexpr GNameCounter(int64_t first) noexcept : first_(first) {}
    GNameCounter(const GNameCounter&) = delete;
    GNameCounter& operator=(const GNameCounter&) = delete;

    // The number a document's first default name of this kind takes.
    int64_t First() const { return first_; }

private:
    int64_t first_;
};

// The name counts of one document. A count only grows while the document lives; a name read
// into the document moves the count of its type name past the name's number, so that the next
// default name of that kind is one no object read holds.
class GNameCounts {
public:
    // The counter's next number for names of the type name (the counter's first number for a
    // kind not counted yet, raised past the highest number read with that type name); the count
    // then advances.
    int64_t Take(const GNameCounter& counter, std::string_view typeName);
    // Notes the name of an object read into the document: a name made of a stem and a number
    // written without leading zeros (as default names are) raises the stem's highest number.
    // Numbers of more than 18 digits are beyond any count and are not noted.
    void NoteName(std::string_view name);
    // Notes the names of the object and of everything below it.
    void NoteNamesBelow(const GObject& top);
    // Back to the state of a new document.
    void Clear();

private:
    struct StemHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::unordered_map<const GNameCounter*, int64_t> next_;
    std::unordered_map<std::string, int64_t, StemHash, std::equal_to<>> highestRead_;
};

// The counts of the active document: set by the modeler's activation scope for the length of
// every entry point of a container, and by GNameCountScope; null outside them.
extern GNameCounts* gActiveNameCounts;

// Makes the counts the active ones for the life of the scope; the ones active before come back
// afterwards.
class GNameCountScope {
public:
    explicit GNameCountScope(GNameCounts& counts) noexcept;
    ~GNameCountScope();
    GNameCountScope(const GNameCountScope&) = delete;
    GNameCountScope& operator=(const GNameCountScope&) = delete;

private:
    GNameCounts* previous_;
};

// The counts that name the object: those of the document whose model tree holds it, else those
// of the active document (an object made for the document and not inserted yet), else the
// counts of objects that belong to no document (a free object made outside every document,
// as in a test or a library routine run on its own), which no document shares.
GNameCounts& GNameCountsFor(const GObject& object);
// The active document's counts, else the counts of no document.
GNameCounts& GCurrentNameCounts();
