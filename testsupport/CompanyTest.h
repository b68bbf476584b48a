#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "testsupport/DialogScript.h"
#include "testsupport/ResultAssertions.h"

enum class Engine { SQLite, MariaDB };

std::string engineName(const ::testing::TestParamInfo<Engine>& info);

// The keys (U_CODE) of every row of `table` in the open company.
QList<qint32> codesOf(const QString& table);

// A fresh, open company for each test, on the engine the test names: a new local
// file in a temporary data folder, or a dropped and re-created database on the test
// process's own MariaDB server.
class CompanyTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    virtual Engine engine() const = 0;
    bool server() const { return engine() == Engine::MariaDB; }
    // Opens the company's database again (as a company switch does).
    void reopen();
    // Makes every write of the kind ("insert", "update", "delete") on a table fail, as
    // a refusing trigger named "refuse"; `when` (optional) limits it to some rows.
    void refuseWrites(const QString& event, const QString& table, const QString& when = QString());

    std::unique_ptr<QTemporaryDir> dataDir_;
};

// The company on the engine of the test's parameter.
class CompanyTest : public CompanyTestBase, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }
};

#define TALVEX_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(Engine::SQLite, Engine::MariaDB), engineName)
