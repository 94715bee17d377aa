// Finding the objects of one class in a model tree, for tests that check what a command made.
#pragma once

#include <vector>

#include "model/GObject.h"

// Every object of class T below the list, depth first in child order; the subtree of a found
// object is not searched.
template <class T> void CollectObjectsOf(GObject* list, std::vector<T*>& found) {
    for (GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next()) {
        if (T* object = dynamic_cast<T*>(child)) {
            found.push_back(object);
            continue;
        }
        CollectObjectsOf(child, found);
    }
}

template <class T> std::vector<T*> FindObjectsOf(GObject* list) {
    std::vector<T*> found;
    CollectObjectsOf(list, found);
    return found;
}
