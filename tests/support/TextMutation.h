// Random damage done to a text, for the tests that feed damaged files to a reader.
#pragma once

#include <random>
#include <string>

// One to eight bytes inserted, removed or replaced by any byte value at random places.
inline void MutateBytes(std::string& text, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
        const size_t at = random() % (text.size() + 1);
        const char c = static_cast<char>(random() % 256);
        switch (random() % 3) {
        case 0:
            text.insert(text.begin() + static_cast<long>(at), c);
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        default:
            if (at < text.size())
                text[at] = c;
            break;
        }
    }
}
