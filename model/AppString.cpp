// The lookup of a text in a library's table.
#include "model/AppString.h"

std::string_view AppStringText(std::span<const AppString> table, int32_t id, int32_t language) {
    for (const AppString& entry : table) {
        if (entry.id == id)
            return entry.In(language);
    }
    return {};
}
