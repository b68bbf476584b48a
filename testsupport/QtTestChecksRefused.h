#pragma once

// Put before every source of the test binaries (the compiler's -include). Under GoogleTest,
// QtTest's own checks fail only into QtTest's log, which nothing reads, and a failed one returns
// out of the test body: the test passes and every check after it is skipped. Their macros are
// refused here, once QtTest has defined them, so that such a check does not compile. A wait
// is an asserted QTest::qWaitFor or waitFor (testsupport/WaitFor.h), whose result must be used.
#include <QTest>

#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_EQ_WITH_TIMEOUT
#undef QTRY_COMPARE_GE
#undef QTRY_COMPARE_GE_WITH_TIMEOUT
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GT_WITH_TIMEOUT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_LE_WITH_TIMEOUT
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LT_WITH_TIMEOUT
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_NE_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QVERIFY
#undef QVERIFY2
#undef QVERIFY_THROWS_EXCEPTION
#undef QVERIFY_THROWS_NO_EXCEPTION
#undef QVERIFY_EXCEPTION_THROWN
#undef QCOMPARE
#undef QCOMPARE_EQ
#undef QCOMPARE_GE
#undef QCOMPARE_GT
#undef QCOMPARE_LE
#undef QCOMPARE_LT
#undef QCOMPARE_NE
#undef QFAIL
#undef QSKIP
#undef QEXPECT_FAIL
#undef QFETCH
#undef QFETCH_GLOBAL
#undef QTEST

#pragma GCC poison QTRY_COMPARE QTRY_COMPARE_EQ QTRY_COMPARE_EQ_WITH_TIMEOUT QTRY_COMPARE_GE
#pragma GCC poison QTRY_COMPARE_GE_WITH_TIMEOUT QTRY_COMPARE_GT QTRY_COMPARE_GT_WITH_TIMEOUT
#pragma GCC poison QTRY_COMPARE_LE QTRY_COMPARE_LE_WITH_TIMEOUT QTRY_COMPARE_LT
#pragma GCC poison QTRY_COMPARE_LT_WITH_TIMEOUT QTRY_COMPARE_NE QTRY_COMPARE_NE_WITH_TIMEOUT
#pragma GCC poison QTRY_COMPARE_WITH_TIMEOUT QTRY_VERIFY QTRY_VERIFY2 QTRY_VERIFY2_WITH_TIMEOUT
#pragma GCC poison QTRY_VERIFY_WITH_TIMEOUT
#pragma GCC poison QVERIFY QVERIFY2 QVERIFY_THROWS_EXCEPTION QVERIFY_THROWS_NO_EXCEPTION
#pragma GCC poison QVERIFY_EXCEPTION_THROWN
#pragma GCC poison QCOMPARE QCOMPARE_EQ QCOMPARE_GE QCOMPARE_GT QCOMPARE_LE QCOMPARE_LT QCOMPARE_NE
#pragma GCC poison QFAIL QSKIP QEXPECT_FAIL QFETCH QFETCH_GLOBAL QTEST
