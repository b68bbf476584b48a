#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "lib/QUBRAseam.h"

// The test quit hook throws the exit status the program would end with: these check it.
inline ::testing::AssertionResult quitsWith(int expected, const std::function<void()>& call) {
    try {
        call();
    } catch (const QUBRAquitRequested& quit) {
        if (quit.code == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "ended with exit status " << quit.code << ", not " << expected;
    }
    return ::testing::AssertionFailure() << "went on, where the program should have ended";
}

// A stop on a fatal condition.
#define EXPECT_QUITS_FATALLY(statement) EXPECT_TRUE(quitsWith(QUBRAfatalExitCode, [&] { statement; }))
// The program's normal end.
#define EXPECT_QUITS_NORMALLY(statement) EXPECT_TRUE(quitsWith(0, [&] { statement; }))
