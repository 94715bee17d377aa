// Default-name counts per document and the scope that makes one document's counts current.
#include "model/GNameCounts.h"

#include "model/GModelContainer.h"
#include "model/GObject.h"
#include "model/GRoot.h"

// Numbers default names and keeps them clear of names already read. NoteName only records the
// highest number per stem; Take merges that record into the counter's own count when the next name
// is made, so reading and naming may alternate. GNameCountsFor climbs to the root's container for
// its counts, and otherwise falls back on this pointer, which GNameCountScope swaps, and last on
// one shared static set.
GNameCounts* gActiveNameCounts = nullptr;

namespace {

// Numbers of at most this many digits fit a count with room to advance.
constexpr size_t kMaxNotedDigits = 18;

GNameCounts& CountsOfNoDocument() {
    static GNameCounts counts;
    return counts;
}

} // namespace

// With the count at 1 and "line7" read, a call for "line" returns 8 and leaves 9 stored; a read
// number below the count changes nothing.
int64_t GNameCounts::Take(const GNameCounter& counter, std::string_view typeName) {
    int64_t& next = next_.try_emplace(&counter, counter.First()).first->second;
    if (!highestRead_.empty()) {
        const auto read = highestRead_.find(typeName);
        if (read != highestRead_.end() && read->second >= next)
            next = read->second + 1;
    }
    return next++;
}

void GNameCounts::NoteName(std::string_view name) {
    size_t stemLength = name.size();
    while (stemLength > 0 && name[stemLength - 1] >= '0' && name[stemLength - 1] <= '9')
        --stemLength;
    const std::string_view digits = name.substr(stemLength);
    // A default name writes its number as "%d": "line07" is no default name of number 7.
    if (digits.empty() || digits.size() > kMaxNotedDigits || (digits.size() > 1 && digits[0] == '0'))
        return;
    // At most 18 digits get here, so the value stays below 10^18 and cannot overflow int64_t.
    int64_t number = 0;
    for (const char digit : digits)
        number = number * 10 + (digit - '0');
    const std::string_view stem = name.substr(0, stemLength);
    auto found = highestRead_.find(stem);
    if (found == highestRead_.end())
        highestRead_.emplace(std::string(stem), number);
    else if (number > found->second)
        found->second = number;
}

void GNameCounts::NoteNamesBelow(const GObject& top) {
    NoteName(top.Name());
    for (const GObject* child = top.SearchFirstChild(); child; child = child->Next())
        NoteNamesBelow(*child);
}

void GNameCounts::Clear() {
    next_.clear();
    highestRead_.clear();
}

// Only a pointer is kept: the counts must outlive the scope, and nested scopes must end in reverse
// order to restore the right ones.
GNameCountScope::GNameCountScope(GNameCounts& counts) noexcept : previous_(gActiveNameCounts) {
    gActiveNameCounts = &counts;
}

GNameCountScope::~GNameCountScope() {
    gActiveNameCounts = previous_;
}

GNameCounts& GNameCountsFor(const GObject& object) {
    const GObject* top = &object;
    while (top->Parent())
        top = top->Parent();
    // The role test is what permits the static_cast; a root without a container falls through to
    // the current counts.
    if (top->HasRole(GObjectRole::Root))
        if (GModelContainer* container = static_cast<const GRoot*>(top)->Container())
            return container->NameCounts();
    return GCurrentNameCounts();
}

GNameCounts& GCurrentNameCounts() {
    return gActiveNameCounts ? *gActiveNameCounts : CountsOfNoDocument();
}
