#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

#include "data/MSTtableBase.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"

// A fresh company on each engine, the clock fixed at kNow, and every dialog an
// unexpected one (a database error shown fails the test).
class DataTest : public CompanyTest {
protected:
    static inline const QDateTime kNow = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    static inline const QString kNowText = QStringLiteral("2024-05-06 07:08:09");

    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(kNow);
        dialogs_ = std::make_unique<DialogScript>();
    }
    void TearDown() override {
        dialogs_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

    static QString backupOf(const MSTtableBase& table, const MSTbackupProgress& progress = {}) {
        QString text;
        QTextStream out(&text);
        table.backUp(out, progress);
        out.flush();
        return text;
    }

    // Runs one statement that must succeed.
    static void exec(const QString& sql) { ASSERT_DONE(QUBRA_SYS_DBsqlExecute(sql)) << sql.toStdString(); }

    std::unique_ptr<DialogScript> dialogs_;
};

// Texts that must reach the database and come back exactly as typed.
inline const QStringList kHostileTexts = {
    QStringLiteral("O'Brien, Ltd"),
    QStringLiteral("x', name='y"),
    QStringLiteral("ends with \\"),
    QStringLiteral("truncate"),
    QStringLiteral("true"),
    QStringLiteral("𠮷野家"),
    QStringLiteral("line1\r\nline2\rline3\nend"),
    QStringLiteral("tab\there"),
    QStringLiteral("'); drop table TBLcust; --"),
    QStringLiteral("lock tables TBLcust write"),
    QStringLiteral("?"),
};
