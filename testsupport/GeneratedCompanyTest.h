#pragma once

#include <QDateTime>

#include "bench/generator/BenchCompanyGenerator.h"
#include "data/MSTschemaSetUp.h"
#include "lib/QUBRAclock.h"
#include "testsupport/CompanyTest.h"

// A fresh company on each engine filled by the generator at a small scale (by default
// some sixty products and fifteen partners, three thousand lines over two years), the
// clock set after its last slip. For the binaries built with the generator's sources.
class GeneratedCompanyTest : public CompanyTest {
protected:
    explicit GeneratedCompanyTest(double scale = 0.003, quint64 seed = 7) : scale_(scale), seed_(seed) {}

    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(QDateTime::fromString(QStringLiteral("2026-11-10 09:00:00"), Qt::ISODate));
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        beforeGenerating();
        ASSERT_TRUE(BenchCompanyGenerator(scale_, seed_).generate());
    }
    virtual void beforeGenerating() {}
    void TearDown() override {
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

private:
    double scale_;
    quint64 seed_;
};
