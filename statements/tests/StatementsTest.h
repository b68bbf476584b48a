#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>

#include <array>
#include <map>
#include <memory>

#include "data/DruntimeDefUnique.h"
#include "ledger/LedgerPass.h"
#include "ledger/tests/LedgerModel.h"
#include "lib/LedgerJobs.h"
#include "statements/MotoKcorrection.h"
#include "statements/StatementBatchPrinter.h"
#include "testsupport/CompanyClose.h"
#include "testsupport/TestAppContext.h"

// A company with counterparts and slips whose accounts ledger is built by the real
// ledger pass, the application context the windows reach, and the ledger computed by
// the test itself (LedgerModel) to hold the lists against.
class StatementsTest : public LedgerTest {
protected:
    struct Jobs : LedgerJobs {
        int starts = 0;
        void THREADstart() override { ++starts; }
    };

    void SetUp() override {
        LedgerTest::SetUp();
        QUBRAsetClock(QDateTime(QDate(2009, 7, 20), QTime(9, 0)));
        addRate(QStringLiteral("1997-04-01"), 0.05);
        app_ = std::make_unique<TestAppContext>();
        // The statement windows print on paper, as in the program.
        StatementBatchPrinter::install();
        if (!app_->DruntimeDefUnique) app_->DruntimeDefUnique = std::make_unique<::DruntimeDefUnique>();
        app_->DruntimeDefUnique->useYear = 2009;
        app_->DruntimeDefUnique->useMonth = 7;
        app_->MSTprinterList->checkTable();
        app_->setLedgerJobs(&jobs_);
    }
    void TearDown() override {
        app_->setLedgerJobs(nullptr);
        deleteTheClosedWindows();
        app_.reset();
        LedgerTest::TearDown();
    }

    struct Partner {
        QString shortName;
        QString yomikana;
        bool customer = true;
        bool supplier = false;
        int urDay = 20;
        int shDay = 20;
        std::array<long long, 4> opening{0, 0, 0, 0};  // UD, UM, SD, SM
    };
    int addPartner(const Partner& p) {
        DMSTcust c;
        c.name = p.shortName + QStringLiteral("株式会社");
        c.shortName = p.shortName;
        c.yomikana = p.yomikana;
        c.URflag = p.customer;
        c.SHflag = p.supplier;
        c.URlimitDay = p.urDay;
        c.SHlimitDay = p.shDay;
        c.URstartMoney1 = qint32(p.opening[0]);
        c.URstartMoney2 = qint32(p.opening[1]);
        c.SHstartMoney1 = qint32(p.opening[2]);
        c.SHstartMoney2 = qint32(p.opening[3]);
        c.X_updateDate = at(QStringLiteral("1900-01-01"));
        const int code = insertedKey(MSTcust().insertRecord(c));
        openings_[code] = p.opening;
        limitDays_[code] = {p.urDay, p.shDay};
        return code;
    }
    // A sales (4), receipt (5), purchase (6) or payment (7) slip; amounts in yen.
    void slip(int kind, int cust, const QString& date1, const QString& date2, qint64 amount, qint64 tax = 0) {
        const bool goods = kind == 4 || kind == 6;
        addSlip(
            {kind, cust, date1, date2, goods ? amount : 0, goods ? tax : 0, goods ? 0 : amount, 1, 0, {}});
    }
    // Marks every counterpart from the beginning and runs the accounts pass, telling
    // the open lists as the application's pass job does.
    void runPass() {
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcust set X_updateDate='1902-01-01 00:00:00'")));
        runMarked();
    }
    void runMarked() {
        LedgerPass pass(LedgerPass::Side::Accounts);
        pass.rebuilt = [this](qint32 code) { app_->ledgerNotices.tellAccountsRebuilt(code); };
        requireDone(pass.run());
    }
    // Sets a hand correction of the carried-over balance of the counterpart's month in
    // group g (UD, UM, SD, SM) and rebuilds, as the ledger window does.
    void correct(int cust, int month, int g, long long value) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE from TBLmotoK where custU_CODE=? and targetYM=?"), {cust, month});
        ASSERT_EQ(rs.RecordCount(), 1);
        const MotoKgroup group{g < 2, g % 2 == 0};
        requireDone(
            MotoKcorrection::write(qint32(rs.IdxField(1).IntegerValue()), cust, month, group, value,
                                   QUBRAcurrency::fromWhole(model(cust).at({0, month})[size_t(g * 7)])));
        corrections_[cust][{month, g}] = value;
        runMarked();
    }
    // The test's own ledger of a counterpart: per month the seven figures of each group
    // (before, received, balance, sold, tax, total, final), corrections per (month, group).
    LedgerModel::Rows model(int cust) const {
        const auto fixes = corrections_.find(cust);
        return LedgerModel::accounts(
            slips, cust, openings_.at(cust), 1, 1,
            fixes == corrections_.end() ? std::map<std::pair<int, int>, long long>() : fixes->second);
    }
    static int groupIndex(bool salesSide, bool closingDayBasis) {
        return (salesSide ? 0 : 2) + (closingDayBasis ? 0 : 1);
    }

    std::unique_ptr<TestAppContext> app_;
    Jobs jobs_;
    std::map<int, std::array<long long, 4>> openings_;
    std::map<int, std::pair<int, int>> limitDays_;
    // Per counterpart, (month, group) -> corrected balance.
    std::map<int, std::map<std::pair<int, int>, long long>> corrections_;
};
