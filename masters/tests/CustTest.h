/*
 * Prepares and clears the surroundings of each customer test. SetUp runs the base fixture first,
 * then makes the application context and checks its tables; TearDown undoes this in reverse, with
 * open windows going first. The builders insert rows through the context's table objects and
 * return the new keys, which tests pass on to link branch, staff, customer and slip.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTunit.h"
#include "lib/QUBRAdb.h"
#include "masters/CustStore.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/TestAppContext.h"

// A company with the tables the customer master reads, a test application context, and
// small builders for branches, staff, customers and slips naming them.
class CustTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        app_ = std::make_unique<TestAppContext>();
        requireDone(app_->MSTdefParam->checkTable(true));
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
        app_->MSTcust->checkTable();
        requireDone(app_->MSTshiten->checkTable(false));
        requireDone(app_->MSTstaff->checkTable(false));
        app_->MSThead->checkTable();
        app_->MSTmeisai->checkTable();
        requireDone(app_->MSTunit->checkTable(false));
    }
    void TearDown() override {
        // Windows go while app_ still exists, as their close handlers may use it. Deletions put
        // off by closing are delivered by the next line, without waiting for an event loop.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        CompanyTest::TearDown();
    }

    int addBranch(int no) {
        DMSTshiten b;
        b.Name = QStringLiteral("支店%1").arg(no);
        b.No = no;
        return insertedKey(app_->MSTshiten->insertRecord(b));
    }
    int addStaff(int branch) {
        DMSTstaff s;
        s.Name = QStringLiteral("担当");
        s.shitenU_CODE = branch;
        return insertedKey(app_->MSTstaff->insertRecord(s));
    }
    int addSlip(int cust1, int cust2) {
        DMSThead h;
        h.Dcat = 4;
        h.cust1U_CODE = cust1;
        h.cust2U_CODE = cust2;
        return insertedKey(app_->MSThead->insertRecord(h));
    }
    static CustEditForm named(const QString& name, int staff = 0) {
        CustEditForm f;
        f.name = name;
        f.staff = staff;
        return f;
    }
    // A failed load is reported with the code but does not stop the test; the caller still gets a
    // record.
    static DMSTcust row(int code) {
        DMSTcust r;
        EXPECT_EQ(CustStore::load(code, r), CustStore::Found::One) << code;
        return r;
    }
    // A select without rows gives an invalid QVariant, not a failure.
    static QVariant value(const QString& sql, const QVariantList& values = {}) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        return rs.RecordCount() > 0 ? rs.IdxField(1).value() : QVariant();
    }

    std::unique_ptr<TestAppContext> app_;
    // Made with the fixture object, so it is in place before SetUp runs.
    std::unique_ptr<DialogScript> dialogs_ = std::make_unique<DialogScript>();
};
