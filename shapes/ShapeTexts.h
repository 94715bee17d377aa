// The text records of the shapes library: the names of its object kinds and the messages and
// labels its objects show. Each record is defined beside the code that shows it (a kind's name
// in the kind's header); this header declares the others and the library's list of its records.
#pragma once

#include "model/AppString.h"

// The shapes library's ranges and its records, for the check that every id is held once.
AppStringLibrary ShapeStrings();

// The park position (shapes/GCNCPark.cpp): a second one read from a file, one placed twice.
extern constinit const AppString gTextParkSecond;
extern constinit const AppString gTextParkExists;

// Labels of a clone's handles (shapes/GClone.cpp), appended to the clone's name.
extern constinit const AppString gTextCloneRotation;
extern constinit const AppString gTextCloneScale;
