// Tests of the triangulation of regions.
#include <gtest/gtest.h>

#include "kernel/GeoBerTriangulate.h"
