// What the libraries above the modeler give a model container when it is made: the makers of
// their records, so that the container reads every record kind that the program knows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Fwd.h"

// A new default object of its class, not yet read (null: the keyword makes nothing).
using GRecordMaker = std::unique_ptr<GObject> (*)();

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

private:
    std::vector<std::pair<std::string, GRecordMaker>> records_;
};
