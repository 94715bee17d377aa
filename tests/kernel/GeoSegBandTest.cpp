// Tests of the band regions between two offsets of a segment and of the swept band.
#include <gtest/gtest.h>

#include "kernel/GeoSegBand.h"
