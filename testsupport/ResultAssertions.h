#pragma once

#include <gtest/gtest.h>

#include "lib/QUBRAresult.h"

// Assertions on a write's result that show the statement and the engine's message.
inline ::testing::AssertionResult isDone(const QUBRAresult& r) {
    if (r.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "failed: " << r.statement().toStdString() << " -- " << r.message().toStdString();
}
inline ::testing::AssertionResult isFailure(const QUBRAresult& r) {
    if (r.failed()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "done, where a failure was expected";
}

#define ASSERT_DONE(expr) ASSERT_TRUE(isDone(expr))
#define EXPECT_DONE(expr) EXPECT_TRUE(isDone(expr))
#define EXPECT_FAILED(expr) EXPECT_TRUE(isFailure(expr))
#define ASSERT_FAILED(expr) ASSERT_TRUE(isFailure(expr))

// For set-up steps in helpers that cannot use ASSERT_*: a failure fails the test.
inline void requireDone(const QUBRAresult& r) {
    if (r.failed())
        ADD_FAILURE() << "set-up step failed: " << r.statement().toStdString() << " -- "
                      << r.message().toStdString();
}

// For set-up inserts in helpers: the new row's key; a failure fails the test and gives 0.
inline int insertedKey(const QUBRAresult& r) {
    requireDone(r);
    return int(r.key());
}
