#pragma once

#include <QDateTime>

#include "bench/generator/BenchCompanyGenerator.h"
#include "data/MSTschemaSetUp.h"
#include "lib/QUBRAclock.h"
#include "testsupport/CompanyTest.h"

// A fresh company on each engine filled by the generator at a small scale (some sixty
// products and fifteen partners, three thousand lines over two years), the clock set
// after its last slip. For the binaries built with the generator's sources.
class GeneratedCompanyTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(QDateTime::fromString(QStringLiteral("2026-11-10 09:00:00"), Qt::ISODate));
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        ASSERT_TRUE(BenchCompanyGenerator(0.003, 7).generate());
    }
    void TearDown() override {
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }
};
