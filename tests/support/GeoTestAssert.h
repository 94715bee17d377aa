// Geometric assertions for the tests: points and vectors, coordinate frames and float boxes
// compared within a tolerance. A failure quotes the assertion as written, prints both values,
// their difference and the tolerance, and is reported at the line of the caller.
#pragma once

#include <gtest/gtest.h>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"

// ---- Predicates ----------------------------------------------------------------------------
// For EXPECT_TRUE / EXPECT_FALSE, or for a test helper that returns its verdict.

// Every coordinate of `actual` within `tol` of the same coordinate of `expected`
// (|a - e| <= tol, as EXPECT_NEAR on x, y and z). A NaN coordinate never passes.
::testing::AssertionResult GeoPointNear(const GeoVec3& actual, const GeoVec3& expected, double tol);

// The Euclidean distance of the two points at most `tol`. Stricter than GeoPointNear with the
// same tolerance, which lets each coordinate be off by tol (a distance of up to tol sqrt 3).
::testing::AssertionResult GeoPointsWithin(const GeoVec3& actual, const GeoVec3& expected, double tol);

// ---- Assertions ----------------------------------------------------------------------------
// The arguments may contain braced vectors ({1, 2, 0}); further context streams in with <<.

// Per coordinate within tol (GeoPointNear).
#define EXPECT_VEC_NEAR(...) GEO_TEST_CHECK_(EXPECT, GeoCheckVecNear, "EXPECT_VEC_NEAR", __VA_ARGS__)
#define ASSERT_VEC_NEAR(...) GEO_TEST_CHECK_(ASSERT, GeoCheckVecNear, "ASSERT_VEC_NEAR", __VA_ARGS__)

// Euclidean distance within tol (GeoPointsWithin).
#define EXPECT_POINTS_WITHIN(...)                                                                            \
    GEO_TEST_CHECK_(EXPECT, GeoCheckPointsWithin, "EXPECT_POINTS_WITHIN", __VA_ARGS__)
#define ASSERT_POINTS_WITHIN(...)                                                                            \
    GEO_TEST_CHECK_(ASSERT, GeoCheckPointsWithin, "ASSERT_POINTS_WITHIN", __VA_ARGS__)

// EXPECT_FRAME_NEAR(actual, expected, tol): the same mirror flag, and the origin and each of
// the three axes within tol per coordinate.
#define EXPECT_FRAME_NEAR(...) GEO_TEST_CHECK_(EXPECT, GeoCheckFrameNear, "EXPECT_FRAME_NEAR", __VA_ARGS__)

// EXPECT_BOX2_EQ(box, xmin, xmax, ymin, ymax): all four fields exactly these floats.
#define EXPECT_BOX2_EQ(...) GEO_TEST_CHECK_(EXPECT, GeoCheckBox2Eq, "EXPECT_BOX2_EQ", __VA_ARGS__)
// EXPECT_BOX2_EMPTY(box): IsEmpty() holds and all four fields hold the unset marker 1e8.
#define EXPECT_BOX2_EMPTY(...) GEO_TEST_CHECK_(EXPECT, GeoCheckBox2Empty, "EXPECT_BOX2_EMPTY", __VA_ARGS__)

// ---- Implementation of the assertions ------------------------------------------------------

// Each check takes the assertion as written (for the message) before its operands.
::testing::AssertionResult GeoCheckVecNear(const char* call, const GeoVec3& actual, const GeoVec3& expected,
                                           double tol);
::testing::AssertionResult GeoCheckPointsWithin(const char* call, const GeoVec3& actual,
                                                const GeoVec3& expected, double tol);
::testing::AssertionResult GeoCheckFrameNear(const char* call, const GeoAxes& actual, const GeoAxes& expected,
                                             double tol);
::testing::AssertionResult GeoCheckBox2Eq(const char* call, const GBox2& box, float xmin, float xmax,
                                          float ymin, float ymax);
::testing::AssertionResult GeoCheckBox2Empty(const char* call, const GBox2& box);

// Hands a finished check to GoogleTest, which reports its message at the caller's line.
inline ::testing::AssertionResult GeoCheckPassed(const char*, const ::testing::AssertionResult& result) {
    return result;
}

// The whole argument list travels as one parenthesised call, so that commas inside braced
// vectors do not split it into macro arguments.
#define GEO_TEST_CHECK_(kind, check, name, ...)                                                              \
    kind##_PRED_FORMAT1(GeoCheckPassed, check(name "(" #__VA_ARGS__ ")", __VA_ARGS__))
