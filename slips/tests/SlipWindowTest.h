#pragma once

#include <QPushButton>
#include <QTest>

#include <functional>

#include "controls/EFcustBase.h"
#include "data/MSTcatMoney.h"
#include "data/MSTmotoK.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipLineList.h"
#include "slips/SlipLineModel.h"
#include "slips/Wincome.h"
#include "slips/Wpayment.h"
#include "slips/tests/ShiireTest.h"

// The slip window fixture by kind: every configured kind's window registered, and the
// steps a user takes in any of them (open, choose the partner, enter a line, save,
// reopen) driven through the base's controls and the kind's own partner field.
class SlipWindowTest : public ShiireTest {
protected:
    // The kinds whose windows exist: goods slips, and money slips.
    static constexpr SlipKind kConfigured[] = {SlipKind::Sale, SlipKind::Purchase};
    static constexpr SlipKind kMoneyKinds[] = {SlipKind::Receipt, SlipKind::Payment};

    void SetUp() override {
        ShiireTest::SetUp();
        requireDone(app_->MSTcatMoney->checkTable(false));
        app_->MSTmotoK->checkTable();
        Wincome::registerWindowKind();
        Wpayment::registerWindowKind();
    }
    void TearDown() override {
        for (SlipKind kind : kMoneyKinds) {
            const int k = storedValue(kind);
            for (int i = app_->WINdenpyoCount(k) - 1; i >= 0; --i) {
                auto* w = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(k, i));
                w->FLGdataChanged = false;
                w->close();
            }
        }
        Wuriage::orderLinePicker = defaultSalesPicker_;
        ShiireTest::TearDown();
    }

    // Opens a slip of `kind` as the slip list and the registry do: 0 a new one.
    SlipWindowBase* open(SlipKind kind, int code = 0) {
        const int k = storedValue(kind);
        const int before = app_->WINdenpyoCount(k);
        app_->WINdenpyoOpen(k, code);
        if (app_->WINdenpyoCount(k) != before + 1) return nullptr;
        auto* w = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(k, before));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // A partner on the kind's side of the business.
    int addPartner(SlipKind kind, const QString& name) {
        if (SlipKindTraits::of(kind).side == SlipPartnerSide::Supplier) return addSupplier({name});
        return addCust({name});
    }
    static void choosePartner(SlipWindowBase* w, int code, const QString& name) {
        if (auto* sale = dynamic_cast<Wuriage*>(w)) pickCustomer(sale, code, name);
        if (auto* purchase = dynamic_cast<Wshiire*>(w)) pickSupplier(purchase, code, name);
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

    // Saves through the window's own question, answered yes.
    static int save(SlipWindowBase* w) {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("保存しますか"), 1);
        return w->saveData();
    }

    // Answers the kind's transfer picker with a fixed text.
    void answerPicker(SlipKind kind, const QString& answer) {
        const auto picker = [answer](int) { return answer; };
        if (kind == SlipKind::Sale) Wuriage::orderLinePicker = picker;
        if (kind == SlipKind::Purchase) Wshiire::purchaseOrderLinePicker = picker;
    }
    static QPushButton* transferButton(SlipWindowBase* w) {
        if (auto* sale = dynamic_cast<Wuriage*>(w)) return sale->PBtenki();
        if (auto* purchase = dynamic_cast<Wshiire*>(w)) return purchase->PBtenki();
        return nullptr;
    }

    // The rows without the code column, which differs between a new and a stored line.
    static QStringList rowTexts(SlipWindowBase* w) { return listTexts(w, 1); }

private:
    const std::function<QString(int)> defaultSalesPicker_ = Wuriage::orderLinePicker;
};
