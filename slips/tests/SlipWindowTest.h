#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "testsupport/MoneyCompare.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtableRegistry.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "controls/EFcustU.h"
#include "controls/EFcustS.h"
#include "controls/EFprod.h"
#include "slips/SlipLineList.h"
#include "slips/SlipLineModel.h"
#include "data/SlipKindTraits.h"
#include "controls/EFcustBase.h"
#include "controls/PMcatMoney.h"
#include "slips/MoneyLineEditor.h"
#include "data/MSTcatMoney.h"
#include "data/MSTmotoK.h"
#include "slips/Westimate.h"
#include "slips/Whachu.h"
#include "slips/Wincome.h"
#include "slips/Wjyuchu.h"
#include "slips/Wpayment.h"
#include "slips/Wshiire.h"
#include "slips/SlipPrintData.h"
#include "slips/Wuriage.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/TestAppContext.h"
#include "testsupport/DialogScript.h"

// The process price tables and the prints' process rows on, for a fixture that holds
// this as a member: it is made before the fixture's set-up and gone after its tear-down.
struct ProcessPricesOn {
    MSTprocessPriceTablesScope tables{true};
    SlipPrintData::ProcessRowsScope rows{true};
};

// The slip window fixture by kind: a company with the tables the slip windows read, an
// application context with every kind's window registered, and the steps a
// user takes in any of them (open, choose the partner, enter a line, save, reopen), with
// small builders for both sides' partners and products. The clock stands at 2026-03-16.
class SlipWindowTestBase : public CompanyTestBase {
protected:
    static constexpr SlipKind kMoneyKinds[] = {SlipKind::Receipt, SlipKind::Payment};

    void SetUp() override {
        CompanyTestBase::SetUp();
        QUBRAsetClock(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        app_ = std::make_unique<TestAppContext>();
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
        if (MSTtableRegistry::processPriceTablesOn()) {
            // Process prices kept beside the lines; the window and its prints read them.
            app_->MSTsryCondition->checkTable();
            app_->MSTsryProcessName->checkTable();
            app_->MSTsryPrice->checkTable();
            app_->MSTsryPriceMEISAI->checkTable();
            app_->MSTsryPriceMEISAIreal->checkTable();
        }
        readSettingsRow();
        requireDone(app_->MSTcatMoney->checkTable(false));
        app_->MSTmotoK->checkTable();
        app_->registerSlipWindows();
    }
    // The settings row held in memory, as the start-up reads it after the table check.
    void readSettingsRow() { app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE")); }
    void TearDown() override {
        for (SlipKind kind : {SlipKind::Estimate, SlipKind::Order, SlipKind::PurchaseOrder, SlipKind::Sale,
                              SlipKind::Purchase, SlipKind::Receipt, SlipKind::Payment})
            for (int i = app_->WINdenpyoCount(storedValue(kind)) - 1; i >= 0; --i) {
                auto* w = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(storedValue(kind), i));
                w->FLGdataChanged = false;
                w->close();
            }
        Wuriage::orderLinePicker = defaultSalesPicker_;
        Wjyuchu::estimateLinePicker = defaultOrderPicker_;
        Wshiire::purchaseOrderLinePicker = [](int) { return QString(); };
        Whachu::orderLinePicker = [](int) { return QString(); };
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTestBase::TearDown();
    }

    // Opens a slip of `kind` as the slip list and the registry do: 0 a new one; nullptr
    // when no window opened.
    template <class W = SlipWindowBase>
    W* open(SlipKind kind, int code = 0) {
        const int k = storedValue(kind);
        const int before = app_->WINdenpyoCount(k);
        app_->WINdenpyoOpen(k, code);
        if (app_->WINdenpyoCount(k) != before + 1) return nullptr;
        auto* w = dynamic_cast<W*>(app_->WINdenpyo(k, before));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // A new sales slip, as the main window's sales button opens it.
    Wuriage* openNew() {
        Wuriage* w = open<Wuriage>(SlipKind::Sale);
        EXPECT_NE(w, nullptr);
        return w;
    }
    Wshiire* openPurchase(int code = 0) { return open<Wshiire>(SlipKind::Purchase, code); }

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
    // A staff member of a new branch (numbered 1): the staff member's code.
    int addStaffAtBranch(const QString& staff, const QString& branch) {
        DMSTshiten office;
        office.Name = branch;
        office.No = 1;
        DMSTstaff member;
        member.Name = staff;
        member.shitenU_CODE = insertedKey(app_->MSTshiten->insertRecord(office));
        return insertedKey(app_->MSTstaff->insertRecord(member));
    }
    int addUnit(const QString& name) {
        DMSTunit u;
        u.Name = name;
        return insertedKey(app_->MSTunit->insertRecord(u));
    }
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
    static QColor background(QWidget* w) { return w->palette().color(QPalette::Base); }

    // Enters one line with the keys, from the product field on.
    void enterLine(Wuriage* w, int prod, const QString& name, const QString& count,
                   const QString& memo = {}) {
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

    struct Supplier {
        QString name;
        int limitDay = 20;
        int payMonth = 1;
        int payDay = 10;
        int taxRise = 0;
        int taxCalc = 0;
        int staff = 0;
    };
    int addSupplier(const Supplier& s) {
        DMSTcust r;
        r.name = s.name;
        r.SHflag = true;
        r.SHlimitDay = s.limitDay;
        r.SHpayMonth = s.payMonth;
        r.SHpayDay = s.payDay;
        r.SHtaxRise = s.taxRise;
        r.SHtaxCalc = s.taxCalc;
        r.staffU_CODE = s.staff;
        return insertedKey(app_->MSTcust->insertRecord(r));
    }
    // A product bought at `sprice` with the purchase tax kind `taxKind`.
    int addBought(const QString& name, double sprice, int taxKind, int unit = 0) {
        DMSTprod r;
        r.Name = name;
        r.Sprice = sprice;
        r.StaxRise = taxKind;
        r.unitU_CODE = unit;
        return insertedKey(app_->MSTprod->insertRecord(r));
    }

    // One line with the keys in any slip window: product, unit price (typed unless
    // empty), quantity, the cost where the window has one, memo.
    static void enterProductLine(SlipWindowBase* w, int prod, const QString& name, const QString& price,
                                 const QString& count, const QString& memo = {}) {
        typeProductLine(w, prod, name, price, count, memo);
        press(w->productLines()->EFm_memo(), Qt::Key_Return);
    }
    // The same line typed up to its memo, not yet confirmed.
    static void typeProductLine(SlipWindowBase* w, int prod, const QString& name, const QString& price,
                                const QString& count, const QString& memo = {}) {
        if (!w->isActiveWindow()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        w->TPmain()->setCurrentIndex(0);
        pickProduct(w, prod, name);
        press(w->productLines()->EFm_prod(), Qt::Key_Return);
        if (!price.isEmpty()) {
            w->productLines()->EFm_tanka()->selectAll();
            keys(w->productLines()->EFm_tanka(), price);
        }
        press(w->productLines()->EFm_tanka(), Qt::Key_Return);
        keys(w->productLines()->EFm_count(), count);
        toMemo(w);
        keys(w->productLines()->EFm_memo(), memo);
    }
    // From the quantity to the memo with the keys.
    static void toMemo(SlipWindowBase* w) {
        press(w->productLines()->EFm_count(), Qt::Key_Return);
        if (w->productLines()->EFm_genka()->isVisible())
            press(w->productLines()->EFm_genka(), Qt::Key_Return);
        // Return in an empty supplier field would look suppliers up: left empty, the memo is clicked.
        if (w->productLines()->EFm_shiire()) w->productLines()->EFm_memo()->setFocus();
        EXPECT_TRUE(w->productLines()->EFm_memo()->hasFocus());
    }
    // A money category of receipts and payments.
    int category(const QString& name) {
        DMSTcatMoney c;
        c.name = name;
        return insertedKey(app_->MSTcatMoney->insertRecord(c));
    }
    // One money line with the keys: the category chosen, the amount typed, Return, the
    // memo typed, Return.
    static void enterMoneyLine(SlipWindowBase* w, int category, const QString& amount, const QString& memo) {
        if (!w->isActiveWindow()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        w->TPmain()->setCurrentIndex(0);
        MoneyLineEditor* e = w->moneyLines();
        e->PMcatMoney1()->setValue(category);
        e->EFm_tanka()->setFocus();
        e->EFm_tanka()->selectAll();
        keys(e->EFm_tanka(), amount);
        press(e->EFm_tanka(), Qt::Key_Return);
        EXPECT_TRUE(e->EFm_memo()->hasFocus());
        keys(e->EFm_memo(), memo);
        press(e->EFm_memo(), Qt::Key_Return);
    }
    // One purchase line with the keys: product, unit price (typed unless empty), quantity, memo.
    void enterPurchase(Wshiire* w, int prod, const QString& name, const QString& price, const QString& count,
                       const QString& memo = {}) {
        EXPECT_FALSE(w->productLines()->EFm_genka()->isVisible()) << "a purchase line has no cost to enter";
        enterProductLine(w, prod, name, price, count, memo);
    }
    static void pickSupplier(Wshiire* w, int code, const QString& name) {
        w->EFcust1()->setCustData(code, name);
    }

    // Saves through the window's own question, answered "は　い", where its kind asks one.
    static int save(SlipWindowBase* w) {
        DialogScript dialogs;
        if (!w->saveQuestion().isEmpty()) dialogs.button(w->saveQuestion(), 1);
        return w->saveData();
    }

    static QStringList rows(std::initializer_list<QString> statements) {
        QStringList out;
        for (const QString& sql : statements) {
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
            for (int r = 0; r < rs.RecordCount(); ++r) {
                QStringList cells;
                for (const QVariant& v : rs.row(r)) cells << v.toString();
                out << cells.join(u'|');
            }
        }
        return out;
    }
    // The list's rows as trimmed cells joined by "|", from column `firstColumn` on.
    static QStringList listTexts(SlipWindowBase* w, int firstColumn = 0) {
        QStringList out;
        SlipLineList* l = w->LBmeisai();
        for (int r = 0; r < l->ListCount(); ++r) {
            QStringList cells;
            for (int c = firstColumn; c < l->ColumnCount(); ++c) cells << l->Cell(r, c).trimmed();
            out << cells.join(u'|');
        }
        return out;
    }

    // A partner on the kind's side of the business.
    int addPartner(SlipKind kind, const QString& name) {
        if (SlipKindTraits::of(kind).side == SlipPartnerSide::Supplier) return addSupplier({name});
        return addCust({name});
    }
    static void choosePartner(SlipWindowBase* w, int code, const QString& name) {
        if (auto* sale = dynamic_cast<Wuriage*>(w)) pickCustomer(sale, code, name);
        if (auto* purchase = dynamic_cast<Wshiire*>(w)) pickSupplier(purchase, code, name);
        if (auto* order = dynamic_cast<Wjyuchu*>(w)) order->EFcust1()->setCustData(code, name);
        if (auto* estimate = dynamic_cast<Westimate*>(w)) estimate->EFcust1()->setCustData(code, name);
        if (auto* purchaseOrder = dynamic_cast<Whachu*>(w)) purchaseOrder->EFcust1()->setCustData(code, name);
        if (EFcustBase* partner = w->moneyHeader().partner) partner->setCustData(code, name);
    }
    // A partner of the kind's side with its closing day.
    int addPartner(SlipKind kind, const QString& name, int closingDay) {
        if (SlipKindTraits::of(kind).side == SlipPartnerSide::Supplier)
            return addSupplier({name, closingDay});
        DMSTcust c;
        c.name = name;
        c.URflag = true;
        c.URlimitDay = closingDay;
        c.X_searchStr = QUBRAmakeSearchStr(name);
        return insertedKey(app_->MSTcust->insertRecord(c));
    }
    // Answers the kind's transfer picker with a fixed text.
    static void answerPicker(SlipKind kind, const QString& answer) {
        const auto picker = [answer](int) { return answer; };
        if (kind == SlipKind::Sale) Wuriage::orderLinePicker = picker;
        if (kind == SlipKind::Purchase) Wshiire::purchaseOrderLinePicker = picker;
        if (kind == SlipKind::Order) Wjyuchu::estimateLinePicker = picker;
        if (kind == SlipKind::PurchaseOrder) Whachu::orderLinePicker = picker;
    }
    static QPushButton* transferButton(SlipWindowBase* w) {
        if (auto* sale = dynamic_cast<Wuriage*>(w)) return sale->PBtenki();
        if (auto* purchase = dynamic_cast<Wshiire*>(w)) return purchase->PBtenki();
        if (auto* order = dynamic_cast<Wjyuchu*>(w)) return order->PBtenki();
        if (auto* purchaseOrder = dynamic_cast<Whachu*>(w)) return purchaseOrder->PBtenki();
        return nullptr;
    }
    // An earlier stage's window at 1000 x 700 and back at 750 x 550: the tabs, the two
    // buttons at the top right (`print` left of 戻る), the separator, the line memo and the
    // two lists follow the size; `unmoved` keeps its laid-out place.
    static void expectEarlyStageResizing(SlipWindowBase* w, QWidget* print, QWidget* unmoved) {
        w->setMaximumSize(2000, 2000);
        const struct {
            QSize size;
            QSize tabs;
            int returnLeft;
            int printLeft;
            int separator;
            int memo;
            QSize lines;
            QSize history;
        } cases[] = {
            {{1000, 700}, {960, 621}, 910, 819, 940, 376, {940, 418}, {940, 533}},
            {{750, 550}, {710, 471}, 660, 569, 690, 126, {690, 268}, {690, 383}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.size.width());
            w->resize(c.size);
            EXPECT_EQ(w->TPmain()->size(), c.tabs);
            EXPECT_EQ(w->placeOf(w->PBreturn()).left(), c.returnLeft);
            EXPECT_EQ(w->placeOf(print).left(), c.printLeft);
            EXPECT_EQ(w->SP01()->width(), c.separator);
            EXPECT_EQ(w->productLines()->EFm_memo()->width(), c.memo);
            EXPECT_EQ(w->LBmeisai()->size(), c.lines);
            EXPECT_EQ(w->LBrireki()->size(), c.history);
            EXPECT_EQ(w->placeOf(unmoved), SlipWindowBase::laidOut(unmoved));
        }
    }

    // The rows without the code column, which differs between a new and a stored line.
    static QStringList rowTexts(SlipWindowBase* w) { return listTexts(w, 1); }

    std::unique_ptr<TestAppContext> app_;

private:
    const std::function<QString(int)> defaultSalesPicker_ = Wuriage::orderLinePicker;
    const std::function<QString(int)> defaultOrderPicker_ = Wjyuchu::estimateLinePicker;
};

// The slip window fixture on the engine of the test's parameter.
class SlipWindowTest : public SlipWindowTestBase, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }
};

// The slip window fixture for one kind on one engine: a test a kind, so that a kind's
// failure shows as its own.
using KindOnEngine = std::tuple<SlipKind, Engine>;
class SlipKindWindowTest : public SlipWindowTestBase, public ::testing::WithParamInterface<KindOnEngine> {
protected:
    SlipKind kind() const { return std::get<0>(GetParam()); }
    Engine engine() const override { return std::get<1>(GetParam()); }
};

// "Sale_SQLite": the kind and the engine of a test.
inline std::string kindOnEngineName(const ::testing::TestParamInfo<KindOnEngine>& info) {
    static const char* const kNames[] = {"",     "Estimate", "Order",    "PurchaseOrder",
                                         "Sale", "Receipt",  "Purchase", "Payment"};
    const SlipKind kind = std::get<0>(info.param);
    return std::string(kNames[storedValue(kind)]) + '_' +
           engineName(::testing::TestParamInfo<Engine>(std::get<1>(info.param), info.index));
}

// Each test of the suite once for every kind given (SlipKindTraits::kindsWhere), on both
// engines.
#define TALVEX_KINDS_ON_BOTH_ENGINES(Suite, kinds)                                                          \
    INSTANTIATE_TEST_SUITE_P(                                                                               \
        Engines, Suite,                                                                                     \
        ::testing::Combine(::testing::ValuesIn(kinds), ::testing::Values(Engine::SQLite, Engine::MariaDB)), \
        kindOnEngineName)
