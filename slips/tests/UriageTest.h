/*
 * Prepares a company database, a fixed clock and an application object, then drives sales slip
 * windows through real focus and key events. Tests store customers, products and units with the
 * add builders, hand the returned keys to pickCustomer and pickProduct, and enter lines with
 * enterLine. The builders and windows share app_, so it is created before the tables are checked
 * and released after the windows are gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>

#include <memory>

#include "testsupport/MoneyCompare.h"
#include "app/TALVEX.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"
#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "slips/SlipLineList.h"
#include "slips/SlipLineModel.h"
#include "slips/Wuriage.h"
#include "testsupport/CompanyTest.h"

// A company with the tables the sales slip window reads, an application object with
// the sales slip window registered, and small builders. The clock stands at 2026-03-16.
class UriageTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // Set before the application object is built, so its set-up already runs under the fixed
        // time.
        QUBRAsetClock(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        app_ = std::make_unique<TALVEX>();
        app_->createTableObjects();
        requireDone(app_->MSTdefParam->checkTable(true));
        requireDone(app_->MSTtax->checkTable(true));
        app_->MSTcust->checkTable();
        app_->MSTprod->checkTable();
        app_->MSTprice->checkTable();
        requireDone(app_->MSTshiten->checkTable(false));
        requireDone(app_->MSTstaff->checkTable(false));
        requireDone(app_->MSTunit->checkTable(false));
        app_->MSThead->checkTable();
        app_->MSTmeisai->checkTable();
#if TALVEX_SRY
        // The edition keeps process prices beside the lines; the window and its prints read them.
        app_->MSTsryCondition->checkTable();
        app_->MSTsryProcessName->checkTable();
        app_->MSTsryPrice->checkTable();
        app_->MSTsryPriceMEISAI->checkTable();
        app_->MSTsryPriceMEISAIreal->checkTable();
#endif
        readSettingsRow();
        Wuriage::registerWindowKind();
    }
    // The settings row held in memory, as the start-up reads it after the table check.
    void readSettingsRow() {
        // Sorting by U_CODE puts the row with the lowest code first, where dat[0] finds it.
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    }
    void TearDown() override {
        // Runs from the last window to the first, because a closed window may leave the list and
        // shift the indexes after it. The changed flag is cleared so that unsaved edits raise no
        // question on closing.
        for (int i = app_->WINdenpyoCount(4) - 1; i >= 0; --i) {
            auto* w = dynamic_cast<Wuriage*>(app_->WINdenpyo(4, i));
            w->FLGdataChanged = false;
            w->close();
        }
        // Qt normally carries out deleteLater in the event loop, which a test doesn't run here.
        // Sending those events now destroys the windows while app_ still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

    // Opens a new sales slip as the main window's sales button does.
    Wuriage* openNew() {
        // The count before opening is also the index of the new window, which is looked up with it
        // below.
        const int before = app_->WINdenpyoCount(4);
        app_->WINdenpyoOpen(4, 0);
        EXPECT_EQ(app_->WINdenpyoCount(4), before + 1);
        auto* w = dynamic_cast<Wuriage*>(app_->WINdenpyo(4, before));
        EXPECT_NE(w, nullptr);
        w->activateWindow();
        // hasFocus is true only inside the active window, so the focus checks of the tests depend
        // on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Tests fill this struct by position, as in {name, 20, 1, 10, 1, 0, staff}; a field added in
    // the middle would silently shift the values after it.
    struct Cust {
        QString name;
        int limitDay = 20;
        int incomeMonth = 1;
        int incomeDay = 10;
        int pricePat = 1;
        double priceRatio = 0;
        int staff = 0;
        int taxRise = 1;
        int taxCalc = 0;
    };
    int addCust(const Cust& c) {
        DMSTcust r;
        r.name = c.name;
        r.URflag = true;
        r.URlimitDay = c.limitDay;
        r.URincomeMonth = c.incomeMonth;
        r.URincomeDay = c.incomeDay;
        r.URpricePat = c.pricePat;
        r.URpriceRatio = c.priceRatio;
        r.staffU_CODE = c.staff;
        r.URtaxRise = c.taxRise;
        r.URtaxCalc = c.taxCalc;
        return insertedKey(app_->MSTcust->insertRecord(r));
    }
    int addUnit(const QString& name) {
        DMSTunit u;
        u.Name = name;
        return insertedKey(app_->MSTunit->insertRecord(u));
    }
    // Filled by position too: {name, 0, 100} means uprice1 0 and uprice2 100.
    struct Prod {
        QString name;
        double uprice1 = 0;
        double uprice2 = 0;
        double sprice = 0;
        int taxRise = 1;
        int unit = 0;
        QString kataban{};
    };
    int addProd(const Prod& p) {
        DMSTprod r;
        r.Name = p.name;
        r.Uprice1 = p.uprice1;
        r.Uprice2 = p.uprice2;
        r.Sprice = p.sprice;
        r.UtaxRise = p.taxRise;
        r.unitU_CODE = p.unit;
        r.kataban = p.kataban;
        return insertedKey(app_->MSTprod->insertRecord(r));
    }
    // Creation and change time both come from `modified`, so a test decides how old the price is
    // instead of the clock. The member list names the fields handed to the insert.
    void rememberPrice(int cust, int prod, double price, const QString& modified) {
        DMSTprice r;
        r.price = price;
        r.U_CODEc = cust;
        r.U_CODEp = prod;
        r.DATEcreate = r.DATEmodify = QDateTime::fromString(modified, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        requireDone(
            app_->MSTprice->insertRecord(r, {&DMSTprice::price, &DMSTprice::U_CODEc, &DMSTprice::U_CODEp,
                                             &DMSTprice::DATEcreate, &DMSTprice::DATEmodify}));
    }

    // The bill-to customer as the look-up leaves it: code and name set, the change raised.
    static void pickCustomer(Wuriage* w, int code, const QString& name) {
        w->EFcust1()->setCustData(code, name);
    }
    static void pickProduct(SlipWindowBase* w, int code, const QString& name) {
        w->productLines()->EFm_prod()->setProdData(code, name);
    }

    // Real key events for each character, kana and full-width forms included.
    static void keys(QWidget* field, const QString& text) {
        // Walks UTF-16 units, so a character outside the basic plane would arrive as two separate
        // halves; tests put such texts in with setText. The focus is not moved here, which is what
        // typeInto adds.
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(field, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    static void typeInto(QWidget* field, const QString& text) {
        field->setFocus();
        keys(field, text);
    }
    static void press(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(field, key, modifiers);
    }
    static QColor background(QWidget* w) {
        return w->palette().color(QPalette::Base);
    }

    // Enters one line with the keys, from the product field on.
    void enterLine(Wuriage* w, int prod, const QString& name, const QString& count,
                   const QString& memo = {}) {
        // Return leads from product to price, count, cost and memo, and in the memo it adds the
        // line. The price is passed over without typing, so it stays as picking the product left
        // it.
        pickProduct(w, prod, name);
        press(w->productLines()->EFm_prod(), Qt::Key_Return);
        EXPECT_TRUE(w->productLines()->EFm_tanka()->hasFocus());
        press(w->productLines()->EFm_tanka(), Qt::Key_Return);
        keys(w->productLines()->EFm_count(), count);
        press(w->productLines()->EFm_count(), Qt::Key_Return);
        press(w->productLines()->EFm_genka(), Qt::Key_Return);
        EXPECT_TRUE(w->productLines()->EFm_memo()->hasFocus());
        keys(w->productLines()->EFm_memo(), memo);
        press(w->productLines()->EFm_memo(), Qt::Key_Return);
    }

    // From now on the database refuses every line with this memo (trigger reject_third), on
    // either engine, so that a save fails part-way.
    void rejectLinesWithMemo(const QString& memo) {
        // The memo becomes part of the trigger's own text, so it must not contain a single quote.
        // The trigger name is fixed, so a test can call this once per database.
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            server() ? QStringLiteral("create trigger reject_third before insert on TBLmeisai for each row "
                                      "begin if new.prodMemo='%1' then signal sqlstate '45000' set "
                                      "message_text='rejected'; end if; end")
                           .arg(memo)
                     : QStringLiteral("create trigger reject_third before insert on TBLmeisai when "
                                      "new.prodMemo='%1' begin select raise(abort,'rejected'); end")
                           .arg(memo),
            {}));
    }

    std::unique_ptr<TALVEX> app_;
};
