#pragma once

#include "controls/EFcustS.h"
#include "slips/Wshiire.h"
#include "slips/tests/UriageTest.h"
#include "testsupport/DialogScript.h"

// The sales slip fixture with the purchase slip window registered beside it, and the
// purchase side's builders: suppliers with their terms, and lines entered with the keys.
class ShiireTest : public UriageTest {
protected:
    void SetUp() override {
        UriageTest::SetUp();
        Wshiire::registerWindowKind();
    }
    void TearDown() override {
        for (int i = app_->WINdenpyoCount(6) - 1; i >= 0; --i) {
            auto* w = dynamic_cast<Wshiire*>(app_->WINdenpyo(6, i));
            w->FLGdataChanged = false;
            w->close();
        }
        Wshiire::purchaseOrderLinePicker = [](int) { return QString(); };
        UriageTest::TearDown();
    }

    // Opens a purchase slip as the slip list and the registry do: 0 a new one.
    Wshiire* openPurchase(int code = 0) {
        const int before = app_->WINdenpyoCount(6);
        app_->WINdenpyoOpen(6, code);
        if (app_->WINdenpyoCount(6) != before + 1) return nullptr;
        auto* w = dynamic_cast<Wshiire*>(app_->WINdenpyo(6, before));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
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
        press(w->productLines()->EFm_count(), Qt::Key_Return);
        if (w->productLines()->EFm_genka()->isVisible()) press(w->productLines()->EFm_genka(), Qt::Key_Return);
        EXPECT_TRUE(w->productLines()->EFm_memo()->hasFocus());
        keys(w->productLines()->EFm_memo(), memo);
        press(w->productLines()->EFm_memo(), Qt::Key_Return);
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

    // Saves a new slip through the window's own question, answered "は　い"; a stored slip
    // is saved without one.
    static int save(Wshiire* w) {
        DialogScript dialogs;
        if (w->editU_CODE < 1) dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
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
};
