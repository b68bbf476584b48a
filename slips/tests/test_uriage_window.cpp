// The sales slip window on both engines: opened as the main window opens it, the
// bill-to customer with its terms, dates and tax rate by date, the unit price by
// price pattern, line entry with the keys, corrections and deletions, the price
// store, the one-off address look-up, staff and warehouse, closing.
#include <QComboBox>
#include <functional>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAfitLabel.h"
#include "controls/PMstaff.h"
#include "controls/PMpaperTypeUS.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"
#include "slips/Westimate.h"
#include "slips/WlistDENPYO.h"
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/HookScope.h"

namespace {

class UriageWindow : public SlipWindowTest {};

// A new slip: today's date and its rate, the settings' tax defaults, the estimate
// defaults, nothing changed; closing it asks nothing and leaves the registry.
TEST_P(UriageWindow, NewSlipOpensAndClosesWithoutQuestion) {
    Wuriage* w = openNew();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("新規売上伝票"));
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(w->EFtax()->text(), QStringLiteral("0.10"));
    EXPECT_EQ(w->EFestKIGEN()->text(), QStringLiteral("一週間"));
    EXPECT_EQ(w->EFestNOUKI()->text(), QStringLiteral("別途打ち合わせ"));
    EXPECT_EQ(w->EFestPLACE()->text(), QStringLiteral("別途打ち合わせ"));
    EXPECT_EQ(w->EFestPAYMENT()->text(), QStringLiteral("通常通り"));
    EXPECT_EQ(w->TPmain()->currentIndex(), 1);
    EXPECT_EQ(w->DATEbkupDate1, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(w->FLGdataChanged);
    EXPECT_EQ(w->editMeisaiRow, -1);
    EXPECT_EQ(w->editU_CODE, 0);
    EXPECT_EQ(w->currentSlipCode(), 0);
    EXPECT_GE(w->maximumWidth(), 750);
    EXPECT_EQ(w->productLines()->EFm_tanka()->nextInFocusChain(), w->productLines()->PMm_prodTaxRaise())
        << "tab order as laid out";
    DialogScript dialogs;  // no dialog may come
    w->PBreturn()->click();
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);
    // The close command acts as the return button.
    Wuriage* second = openNew();
    second->EFcust1()->setFocus();
    QTest::keyClick(second->EFcust1(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);
}

// The settings row keeps the default layout's place in the list; the tax defaults
// come from it too.
TEST_P(UriageWindow, SettingsRowGivesLayoutAndTaxDefaults) {
    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLdefParam set paperTypeUS=?,Utax1=?,Utax2=?"), {4, 0, 2}));
    readSettingsRow();
    Wuriage* w = openNew();
    EXPECT_EQ(w->PMpaperType()->currentIndex(), 4);
    EXPECT_EQ(w->STintroPaper()->text(), w->PMpaperType()->explanation());
    EXPECT_EQ(w->PMtaxRaising1()->getValue(), 0);
    EXPECT_EQ(w->PMtaxCalc1()->getValue(), 2);
    EXPECT_FALSE(w->FLGdataChanged);
    // A separator row disables printing.
    w->PMpaperType()->setCurrentIndex(9);
    EXPECT_FALSE(w->PBexecPrint()->isEnabled());
    EXPECT_TRUE(w->FLGdataChanged);
}

// A new window reads the settings row held in memory: the start-up cleared a print
// font this workstation lacks, and opening a slip must not bring it back.
// Every layout the print tab offers, the continuous form too, has its description whole in
// its box: wrapped at the box's width, its lines end above the box's foot, in a font drawn
// smaller where the box would cut it.
TEST_P(UriageWindow, EveryLayoutsDescriptionFitsItsBox) {
    const HookScope<bool> offered(&PMpaperTypeUS::continuousFormOffered,
                                  &PMpaperTypeUS::setContinuousFormOffered, true);
    Wuriage* w = openNew();
    w->TPmain()->setCurrentIndex(3);
    QLabel* l = w->STintroPaper();
    for (int row = 0; row < w->PMpaperType()->count(); ++row) {
        w->PMpaperType()->setCurrentIndex(row);
        if (w->PMpaperType()->getValue() < 0) continue;
        SCOPED_TRACE(w->PMpaperType()->currentText().toStdString());
        ASSERT_FALSE(l->text().isEmpty());
        auto* fit = qobject_cast<QUBRAfitLabel*>(l);
        const QFont shown = fit ? fit->shownFont() : l->font();
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QRect laid = QFontMetrics(shown).boundingRect(
            QRect(0, 0, room.width(), 1 << 20), int(l->alignment()) | Qt::TextWordWrap, l->text());
        EXPECT_LE(laid.height(), room.height()) << l->text().toStdString();
        EXPECT_LE(laid.width(), room.width());
    }
}

// A customer's name of 38 characters is shown whole in the header, in a font still readable
// (smaller, then on a second line), and its box stays clear of the print button.
TEST_P(UriageWindow, ALongCustomersNameFitsTheHeaderShortOfThePrintButton) {
    Wuriage* w = openNew();
    QLabel* l = w->STcustName();
    const QString name =
        QStringLiteral("株式会社グローバルエンジニアリングソリューションズ東日本営業本部第一課第二係");
    ASSERT_EQ(name.size(), 38);
    l->setText(name);
    auto* fit = qobject_cast<QUBRAfitLabel*>(l);
    const QFont shown = fit ? fit->shownFont() : l->font();
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect laid = QFontMetrics(shown).boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, name);
    EXPECT_LE(laid.width(), room.width());
    EXPECT_LE(laid.height(), room.height());
    EXPECT_GE(QFontInfo(shown).pixelSize(), 9);
    const QRect label(l->mapTo(w, QPoint(0, 0)), l->size());
    const QRect button(w->PBexecPrint()->mapTo(w, QPoint(0, 0)), w->PBexecPrint()->size());
    EXPECT_FALSE(label.intersects(button));
}

TEST_P(UriageWindow, NewWindowKeepsTheStartUpsSettings) {
    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLdefParam set printerFont=?"),
                                        {QStringLiteral("NoSuchFontAnywhere")}));
    readSettingsRow();
    app_->MSTdefParam->dat[0].printerFont.clear();
    openNew();
    EXPECT_EQ(app_->MSTdefParam->dat[0].printerFont, QString());
}

// A changed slip asks; "編集に戻る" keeps it open and registered, "いいえ" closes it.
TEST_P(UriageWindow, ChangedSlipAsksOnClose) {
    Wuriage* w = openNew();
    typeInto(w->EFkenmei(), QStringLiteral("棚"));
    EXPECT_TRUE(w->FLGdataChanged);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 3);
        w->close();
        EXPECT_EQ(app_->WINdenpyoCount(4), 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->FLGdataChanged);
    }
    {
        // Saving a slip whose header is incomplete is refused; the window stays.
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1);
        dialogs.acknowledgeNotices();
        w->close();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("日付または取引先が正しく設定されていないため")));
        EXPECT_EQ(app_->WINdenpyoCount(4), 1);
    }
    DialogScript dialogs;
    dialogs.button(QStringLiteral("この伝票を保存しますか？"), 2);
    w->close();
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);
}

// The bill-to brings its staff, rounding and posting unit, copies itself into the
// deliver-to and derives the later dates afresh from its terms; emptying it changes
// nothing else.
TEST_P(UriageWindow, BillToCustomerBringsItsSettings) {
    const int staff = addStaffAtBranch(QStringLiteral("山田"), QStringLiteral("本社"));
    Wuriage* w = openNew();
    w->PMstaff1()->Event_Open();
    w->PMstaff1()->setValue(0);
    const int cust = addCust({QStringLiteral("東商事"), 20, 1, 10, 2, 0.8, staff, 7, -1});
    w->EFdate2()->setText(QStringLiteral("2026-03-31"));
    pickCustomer(w, cust, QStringLiteral("東商事"));
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("東商事"));
    EXPECT_EQ(w->EFcust2()->custU_CODE, cust);
    EXPECT_EQ(w->STcust2()->text(), QStringLiteral("東商事"));
    EXPECT_EQ(w->EFdate2()->text(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(w->EFdate3()->text(), QStringLiteral("2026-04-10"));
    EXPECT_EQ(w->PMstaff1()->getValue(), staff);
    EXPECT_EQ(w->STinfoSOUKO()->text(), QStringLiteral("【 対象倉庫 】\n本社"));
    EXPECT_EQ(w->PMtaxRaising1()->currentText(), QStringLiteral("伝票単位"));
    EXPECT_EQ(w->PMtaxCalc1()->currentText(), QStringLiteral("四捨五入"));
    EXPECT_EQ(w->custUpricePat, 2);
    EXPECT_DOUBLE_EQ(w->custUpriceRatio, 0.8);
    EXPECT_TRUE(w->PBtenki()->isEnabled());
    EXPECT_EQ(w->productLines()->EFm_prod()->custU_CODE, cust);
    // Return moves on only once a customer is chosen: bill-to, deliver-to, sales date.
    w->EFcust1()->setFocus();
    press(w->EFcust1(), Qt::Key_Return);
    EXPECT_TRUE(w->EFcust2()->hasFocus());
    press(w->EFcust2(), Qt::Key_Return);
    EXPECT_TRUE(w->EFdate1()->hasFocus());
    // Emptying the bill-to.
    w->EFcust1()->setCustData(0, QString());
    EXPECT_EQ(w->STcust1()->text(), QStringLiteral("（請求先指定なし）"));
    EXPECT_FALSE(w->PBtenki()->isEnabled());
    EXPECT_EQ(w->EFcust2()->custU_CODE, cust);
    EXPECT_EQ(w->custUpricePat, 2);
    EXPECT_EQ(w->productLines()->EFm_prod()->custU_CODE, 0);
    // No staff member: no warehouse.
    w->PMstaff1()->setValue(0);
    EXPECT_EQ(w->STinfoSOUKO()->text(), QStringLiteral("【 対象倉庫 】\nなし\n※ 在庫管理対象になりません"));
}

// Dates typed with the keys derive the billing and the collection date from the
// bill-to's terms, across month and year ends; a closing day below 1 derives nothing.
TEST_P(UriageWindow, DatesDeriveFromTheCustomersTerms) {
    Wuriage* w = openNew();
    struct Case {
        Cust terms;
        QString sales, billing, collection;
    } cases[] = {
        {{QStringLiteral("二十日締"), 20, 1, 10},
         QStringLiteral("2026-01-25"),
         QStringLiteral("2026-02-20"),
         QStringLiteral("2026-03-10")},
        {{QStringLiteral("年越し"), 20, 2, 31},
         QStringLiteral("2026-12-21"),
         QStringLiteral("2027-01-20"),
         QStringLiteral("2027-03-31")},
        {{QStringLiteral("月末締"), 31, 1, 31},
         QStringLiteral("2028-01-10"),
         QStringLiteral("2028-01-31"),
         QStringLiteral("2028-02-29")},
        {{QStringLiteral("締日なし"), 0, 1, 10}, QStringLiteral("2026-01-25"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms.name.toStdString());
        pickCustomer(w, addCust(c.terms), c.terms.name);
        w->EFdate1()->selectAll();
        typeInto(w->EFdate1(), c.sales);
        EXPECT_TRUE(w->EFdate2()->text().isEmpty()) << "typing in the sales date empties the billing date";
        press(w->EFdate1(), Qt::Key_Return);
        EXPECT_EQ(w->EFdate2()->text(), c.billing);
        EXPECT_TRUE(w->EFdate2()->hasFocus());
        press(w->EFdate2(), Qt::Key_Return);
        EXPECT_EQ(w->EFdate3()->text(), c.collection);
        EXPECT_TRUE(w->EFdate3()->hasFocus());
        press(w->EFdate3(), Qt::Key_Return);
        EXPECT_TRUE(w->EFtax()->hasFocus());
    }
    // A month-day entry is completed with this year; the header shows the date. A day the
    // month lacks is refused in the field: a beep, and the focus stays on it as typed.
    w->EFdate1()->setFocus();
    w->EFdate1()->selectAll();
    keys(w->EFdate1(), QStringLiteral("2/30"));
    const int beeps = QUBRAseam::beepCount();
    press(w->EFdate1(), Qt::Key_Return);
    EXPECT_EQ(QUBRAseam::beepCount() - beeps, 1);
    EXPECT_TRUE(w->EFdate1()->hasFocus());
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2/30"));
    w->EFdate1()->selectAll();
    keys(w->EFdate1(), QStringLiteral("2/28"));
    press(w->EFdate1(), Qt::Key_Return);
    EXPECT_EQ(w->EFdate1()->text(), QStringLiteral("2026-02-28"));
    EXPECT_EQ(w->STdate()->text(), QStringLiteral("2026-02-28"));
    // A blank sales date: the later dates are blanked, the rate stays.
    w->EFdate1()->setFocus();
    w->EFdate1()->setText(QString());
    press(w->EFdate1(), Qt::Key_Return);
    EXPECT_TRUE(w->EFdate2()->text().isEmpty());
    EXPECT_EQ(w->EFtax()->text(), QStringLiteral("0.10"));
    EXPECT_EQ(w->STdate()->text(), QStringLiteral("-"));
}

// A sales date across the rate change sets the new rate and the totals follow at once.
TEST_P(UriageWindow, TaxRateFollowsTheSalesDateAndTheTotalsFollowIt) {
    Wuriage* w = openNew();
    pickCustomer(w, addCust({QStringLiteral("東商事")}), QStringLiteral("東商事"));
    w->PMtaxRaising1()->setValue(0);
    const int prod = addProd({QStringLiteral("ボルト"), 0, 1000, 600, 1});
    w->TPmain()->setCurrentIndex(0);
    enterLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("1"));
    w->EFdate1()->setText(QStringLiteral("2019-09-30"));
    EXPECT_EQ(w->EFtax()->text(), QStringLiteral("0.08"));
    EXPECT_EQ(w->STtax()->text(), QStringLiteral("80"));
    EXPECT_EQ(w->LBmeisai()->Cell(0, 10), QStringLiteral("80"));
    w->EFdate1()->setText(QStringLiteral("2019-10-01"));
    EXPECT_EQ(w->EFtax()->text(), QStringLiteral("0.10"));
    EXPECT_EQ(w->STtax()->text(), QStringLiteral("100"));
    EXPECT_EQ(w->STtotal()->text(), QStringLiteral("1,100"));
    EXPECT_EQ(w->STtaxX()->text(), QStringLiteral("【消費税額】100"));
    // A rate typed by hand counts once the field is left with another value.
    w->EFtax()->setFocus();
    w->EFtax()->selectAll();
    keys(w->EFtax(), QStringLiteral("0.05"));
    press(w->EFtax(), Qt::Key_Return);
    EXPECT_TRUE(w->EFkenmei()->hasFocus());
    EXPECT_EQ(w->STtax()->text(), QStringLiteral("50"));
    // A posting unit without a slip tax.
    w->PMtaxRaising1()->setValue(2);
    EXPECT_EQ(w->STtax()->text(), QStringLiteral("-"));
    EXPECT_EQ(w->STtotal()->text(), QStringLiteral("1,000"));
}

// The unit price a product gets follows the bill-to's price pattern.
TEST_P(UriageWindow, UnitPriceFollowsThePricePattern) {
    Wuriage* w = openNew();
    const int bolt = addProd({QStringLiteral("ボルト"), 1500, 1234, 800, 2});
    const int nut = addProd({QStringLiteral("ナット"), 1500, 0, 0, 0});
    const int pat0 = addCust({QStringLiteral("記憶"), 20, 1, 10, 0, 0.8});
    const int pat1 = addCust({QStringLiteral("通常"), 20, 1, 10, 1, 0.5});
    const int pat2 = addCust({QStringLiteral("掛率"), 20, 1, 10, 2, 0.8});
    rememberPrice(pat0, bolt, 1000, QStringLiteral("2026-01-01 10:00:00"));
    rememberPrice(pat0, bolt, 1100.5, QStringLiteral("2026-02-01 10:00:00"));
    struct Case {
        int cust;
        int prod;
        QString price;
    } cases[] = {
        {pat0, bolt, QStringLiteral("1,100.50")},
        {pat0, nut, QStringLiteral("1,100.50")},  // nothing kept: stays
        {pat1, bolt, QStringLiteral("1,234")},
        {pat1, nut, QStringLiteral("1,500")},
        {pat2, bolt, QStringLiteral("987")},
        {pat2, nut, QStringLiteral("1200")},
    };
    w->TPmain()->setCurrentIndex(0);
    for (const Case& c : cases) {
        pickCustomer(w, c.cust, QStringLiteral("x"));
        pickProduct(w, c.prod, QStringLiteral("p"));
        EXPECT_EQ(w->productLines()->EFm_tanka()->text(), c.price)
            << "customer " << c.cust << " product " << c.prod;
    }
    // The product's cost, unit and tax kind come with it; the quantity stays.
    pickProduct(w, 0, QString());
    w->FLGdataChanged = false;
    w->productLines()->EFm_count()->setText(QStringLiteral("2"));
    pickProduct(w, bolt, QStringLiteral("ボルト"));
    EXPECT_EQ(w->productLines()->STm_prodName()->text(), QStringLiteral("ボルト"));
    EXPECT_EQ(w->productLines()->EFm_genka()->text(), QStringLiteral("800"));
    EXPECT_EQ(w->productLines()->PMm_prodTaxRaise()->currentText(), QStringLiteral("非課税"));
    EXPECT_EQ(w->productLines()->EFm_totalPrice()->text(), QStringLiteral("1,974"));
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    EXPECT_FALSE(w->FLGdataChanged) << "choosing a product changes nothing of the slip";
}

// Lines are entered with Return from field to field and committed from the memo.
TEST_P(UriageWindow, LineEntryWithTheKeys) {
    Wuriage* w = openNew();
    pickCustomer(w, addCust({QStringLiteral("東商事")}), QStringLiteral("東商事"));
    w->FLGdataChanged = false;
    const int bolt = addProd({QStringLiteral("ボルト"), 0, 1200, 800, 1, 0, QStringLiteral("B-1")});
    w->TPmain()->setCurrentIndex(0);
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    // Return in the memo without a product only goes back to the product.
    w->productLines()->EFm_memo()->setFocus();
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    EXPECT_EQ(w->LBmeisai()->ListCount(), 0);
    EXPECT_FALSE(w->FLGdataChanged);

    pickProduct(w, bolt, QStringLiteral("ボルト"));
    press(w->productLines()->EFm_prod(), Qt::Key_Return);
    ASSERT_TRUE(w->productLines()->EFm_tanka()->hasFocus());
    press(w->productLines()->EFm_tanka(), Qt::Key_Return);
    ASSERT_TRUE(w->productLines()->EFm_count()->hasFocus());
    keys(w->productLines()->EFm_count(), QStringLiteral("2.5"));
    EXPECT_EQ(w->productLines()->EFm_totalPrice()->text(), QStringLiteral("3,000"));
    press(w->productLines()->EFm_count(), Qt::Key_Return);
    ASSERT_TRUE(w->productLines()->EFm_genka()->hasFocus());
    EXPECT_EQ(w->productLines()->EFm_count()->text(), QStringLiteral("2.50"));
    w->productLines()->EFm_genka()->selectAll();
    keys(w->productLines()->EFm_genka(), QStringLiteral("1201"));
    EXPECT_EQ(background(w->productLines()->EFm_genka()), QColor(0xFF, 0xAA, 0xAA));
    press(w->productLines()->EFm_genka(), Qt::Key_Return);
    ASSERT_TRUE(w->productLines()->EFm_memo()->hasFocus());
    keys(w->productLines()->EFm_memo(), QStringLiteral("至急"));
    EXPECT_EQ(background(w->productLines()->EFm_genka()), QColor(Qt::white));
    press(w->productLines()->EFm_memo(), Qt::Key_Return);

    ASSERT_EQ(w->LBmeisai()->ListCount(), 1);
    SlipLineList* list = w->LBmeisai();
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("    1"));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("B-1"));
    EXPECT_EQ(list->Cell(0, 3), QStringLiteral("ボルト"));
    EXPECT_EQ(list->CellTag(0, 3).toString(), QString::number(bolt));
    // Numbers stand right-justified in their display widths.
    EXPECT_EQ(list->Cell(0, 4), QStringLiteral("       1,200"));
    EXPECT_EQ(list->Cell(0, 5), QStringLiteral("           2.50"));
    EXPECT_EQ(list->Cell(0, 6), QStringLiteral("          1,201"));
    EXPECT_EQ(list->Cell(0, 8), QStringLiteral("       3,000"));
    EXPECT_EQ(list->Cell(0, 10), QStringLiteral("300"));
    EXPECT_EQ(list->CellTag(0, 10).toString(), QStringLiteral("3000"));
    EXPECT_EQ(list->CellTag(0, 6).toString(), QStringLiteral("-2.50"));
    EXPECT_EQ(list->Cell(0, 9), QStringLiteral("至急"));
    EXPECT_EQ(list->Cell(0, 11), QStringLiteral("外税"));
    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("3,000"));
    EXPECT_EQ(w->STtax()->text(), QStringLiteral("300"));
    EXPECT_TRUE(w->FLGdataChanged);
    EXPECT_EQ(w->editMeisaiRow, -1);
    // The entry stands ready for the next line.
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    EXPECT_EQ(w->productLines()->EFm_prod()->prodU_CODE, 0);
    EXPECT_TRUE(w->productLines()->EFm_tanka()->text().isEmpty());
    EXPECT_TRUE(w->productLines()->EFm_memo()->text().isEmpty());
    EXPECT_EQ(w->productLines()->STm_prodName()->text(), QStringLiteral("（商品指定なし）"));

    enterLine(w, bolt, QStringLiteral("ボルト"), QStringLiteral("1"));
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("    2"));
    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("4,200"));
    // Escape in the product field abandons the entry.
    pickProduct(w, bolt, QStringLiteral("ボルト"));
    w->productLines()->EFm_count()->setText(QStringLiteral("3"));
    press(w->productLines()->EFm_prod(), Qt::Key_Escape);
    EXPECT_TRUE(w->productLines()->EFm_count()->text().isEmpty());
    EXPECT_EQ(w->productLines()->STdispMode()->text(), QStringLiteral("新規入力中"));
    EXPECT_EQ(list->ListCount(), 2);
}

// A listed line opened for correction is written back over its own row, also after a
// line before it was deleted; deleting the open line itself ends the correction.
TEST_P(UriageWindow, CorrectionFollowsItsLineThroughDeletions) {
    Wuriage* w = openNew();
    pickCustomer(w, addCust({QStringLiteral("東商事")}), QStringLiteral("東商事"));
    const int a = addProd({QStringLiteral("A品"), 0, 100});
    const int b = addProd({QStringLiteral("B品"), 0, 200});
    const int c = addProd({QStringLiteral("C品"), 0, 300});
    w->TPmain()->setCurrentIndex(0);
    enterLine(w, a, QStringLiteral("A品"), QStringLiteral("1"));
    enterLine(w, b, QStringLiteral("B品"), QStringLiteral("1"));
    enterLine(w, c, QStringLiteral("C品"), QStringLiteral("1"));
    SlipLineList* list = w->LBmeisai();
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_FALSE(w->PBdeldata()->isEnabled());

    // Open line 3 with Return in the list.
    list->setFocus();
    list->setListIndex(2);
    EXPECT_TRUE(w->PBdeldata()->isEnabled());
    press(list, Qt::Key_Return);
    EXPECT_EQ(w->editMeisaiRow, 2);
    EXPECT_EQ(w->productLines()->STdispMode()->text(), QStringLiteral("編集中"));
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("300"));
    // Delete line 1 while line 3 is open.
    list->setListIndex(0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
        w->PBdeldata()->click();
    }
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(w->editMeisaiRow, 1);
    // The correction lands on C品's row.
    w->productLines()->EFm_count()->setText(QStringLiteral("4"));
    w->productLines()->EFm_memo()->setFocus();
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    EXPECT_EQ(list->Cell(1, 3), QStringLiteral("C品"));
    EXPECT_EQ(list->Cell(1, 8).trimmed(), QStringLiteral("1,200"));
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("    3"));
    EXPECT_EQ(list->Cell(0, 8).trimmed(), QStringLiteral("200"));
    EXPECT_EQ(w->editMeisaiRow, -1);

    // Open B品 and delete that very line: the correction ends, nothing is written later.
    list->setListIndex(0);
    press(list, Qt::Key_Return);
    EXPECT_EQ(w->editMeisaiRow, 0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
        w->PBdeldata()->click();
    }
    EXPECT_EQ(w->editMeisaiRow, -1);
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_EQ(w->productLines()->EFm_prod()->prodU_CODE, 0);
    // "いいえ" keeps the line.
    list->setListIndex(0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 1);
        w->PBdeldata()->click();
    }
    EXPECT_EQ(list->ListCount(), 1);
    // Duplicating numbers the copy after the highest, as plain text, without the order link.
    {
        DMSTmeisai linked = w->lineModel()->line(0);
        linked.preStageU_CODE = 77;
        w->lineModel()->replace(0, linked, w->lineModel()->look(0));
    }
    ASSERT_EQ(list->CellTag(0, 0).toString(), QStringLiteral("77"));
    w->PBdupData()->click();
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("4"));
    EXPECT_EQ(list->Cell(1, 0), QString());
    EXPECT_EQ(list->CellTag(1, 0).toString(), QString());
    EXPECT_EQ(list->Cell(1, 3), QStringLiteral("C品"));
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("2,400"));
}

// Shift+Return on the unit price keeps it: the selling price (pattern 1), the
// customer's own price (pattern 0: inserted once, then updated); without a product
// or, for pattern 0, a customer nothing is stored and the user is told.
TEST_P(UriageWindow, PriceStoreOnShiftReturn) {
    Wuriage* w = openNew();
    const int bolt = addProd({QStringLiteral("ボルト"), 0, 1200});
    w->TPmain()->setCurrentIndex(0);
    const auto storeTyped = [&](const QString& price) {
        w->productLines()->EFm_tanka()->setFocus();
        w->productLines()->EFm_tanka()->selectAll();
        keys(w->productLines()->EFm_tanka(), price);
        press(w->productLines()->EFm_tanka(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(w->productLines()->EFm_count()->hasFocus());
    };
    const auto priceRows = [&](int cust) {
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select price from TBLprice where U_CODEc=? and U_CODEp=?"), {cust, bolt});
        QList<double> out;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) out << rs.IdxField(1).DoubleValue();
        return out;
    };
    // Pattern 0 before any customer is chosen.
    pickProduct(w, bolt, QStringLiteral("ボルト"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        storeTyped(QStringLiteral("999"));
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("得意先別単価を登録できません")));
    }
    EXPECT_TRUE(priceRows(0).isEmpty());
    EXPECT_NE(background(w->productLines()->EFm_tanka()), QColor(0xFF, 0xFF, 0xAA));

    const int own = addCust({QStringLiteral("記憶"), 20, 1, 10, 0});
    pickCustomer(w, own, QStringLiteral("記憶"));
    pickProduct(w, bolt, QStringLiteral("ボルト"));
    storeTyped(QStringLiteral("1,234.567"));
    EXPECT_EQ(priceRows(own), (QList<double>{1234.567}));
    EXPECT_EQ(background(w->productLines()->EFm_tanka()), QColor(0xFF, 0xFF, 0xAA));
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("1,234.57"));
    storeTyped(QStringLiteral("1100"));
    EXPECT_EQ(priceRows(own), (QList<double>{1100}));
    // Plain Return stores nothing.
    storeTyped(QStringLiteral("5"));
    w->productLines()->EFm_tanka()->setFocus();
    w->productLines()->EFm_tanka()->selectAll();
    keys(w->productLines()->EFm_tanka(), QStringLiteral("7"));
    press(w->productLines()->EFm_tanka(), Qt::Key_Return);
    EXPECT_EQ(priceRows(own), (QList<double>{5}));

    // Pattern 1: the product's selling price; without a product, nothing.
    const int normal = addCust({QStringLiteral("通常"), 20, 1, 10, 1});
    pickCustomer(w, normal, QStringLiteral("通常"));
    pickProduct(w, bolt, QStringLiteral("ボルト"));
    storeTyped(QStringLiteral("1300"));
    app_->MSTprod->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {bolt});
    EXPECT_DOUBLE_EQ(app_->MSTprod->dat[0].Uprice2, 1300);
    pickProduct(w, 0, QString());
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        storeTyped(QStringLiteral("1"));
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("売価を登録できません")));
    }
    // Pattern 2 writes nothing but marks the field.
    pickCustomer(w, addCust({QStringLiteral("掛率"), 20, 1, 10, 2, 0.8}), QStringLiteral("掛率"));
    w->FLGdataChanged = false;
    pickProduct(w, bolt, QStringLiteral("ボルト"));
    storeTyped(QStringLiteral("1"));
    EXPECT_EQ(background(w->productLines()->EFm_tanka()), QColor(0xFF, 0xFF, 0xAA));
    app_->MSTprod->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {bolt});
    EXPECT_DOUBLE_EQ(app_->MSTprod->dat[0].Uprice2, 1300);
    EXPECT_FALSE(w->FLGdataChanged);
}

// The postal-code look-up takes the typed code as a value, folded and without spaces.
TEST_P(UriageWindow, PostalCodeLookUpBindsTheTypedCode) {
    MSTqubraZIPX->searchData(QString(), QString());  // the table exists
    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("insert into TBLqubraZIP(zip1,zip2,addr) values(?,?,?)"),
        {QStringLiteral("123"), QStringLiteral("4567"), QStringLiteral("東京都港区")}));
    EXPECT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into TBLqubraZIP(zip1,zip2,addr) values(?,?,?)"),
                                {QStringLiteral("9'9"), QStringLiteral("1"), QStringLiteral("引用町")}));
    Wuriage* w = openNew();
    w->TPmain()->setCurrentIndex(4);
    w->FLGdataChanged = false;
    typeInto(w->EFaddZip1(), QStringLiteral("１２３"));
    press(w->EFaddZip1(), Qt::Key_Return);
    ASSERT_TRUE(w->EFaddZip2()->hasFocus());
    keys(w->EFaddZip2(), QStringLiteral("45 67"));
    press(w->EFaddZip2(), Qt::Key_Return);
    EXPECT_EQ(w->EFadd1()->text(), QStringLiteral("東京都港区"));
    EXPECT_TRUE(w->EFadd1()->hasFocus());
    EXPECT_TRUE(w->FLGdataChanged);
    // A code with a quote is a value like any other.
    w->EFaddZip1()->setText(QStringLiteral("9'9"));
    w->EFaddZip2()->setText(QStringLiteral("1"));
    w->EFaddZip2()->setFocus();
    press(w->EFaddZip2(), Qt::Key_Return);
    EXPECT_EQ(w->EFadd1()->text(), QStringLiteral("引用町"));
    // A code not found empties the first address line of a slip not yet stored.
    w->EFaddZip2()->setText(QStringLiteral("0000"));
    w->EFaddZip2()->setFocus();
    press(w->EFaddZip2(), Qt::Key_Return);
    EXPECT_TRUE(w->EFadd1()->text().isEmpty());
    // The rings of Return.
    w->EFfax()->setFocus();
    press(w->EFfax(), Qt::Key_Return);
    EXPECT_TRUE(w->EFaddZip1()->hasFocus());
    w->EFestPAYMENT()->setFocus();
    press(w->EFestPAYMENT(), Qt::Key_Return);
    EXPECT_TRUE(w->EFestKIGEN()->hasFocus());
}

// Tabs move the focus; Shift+Return in the memo goes back to the line tab unconsumed by the field.
TEST_P(UriageWindow, TabsAndHeaderKeys) {
    Wuriage* w = openNew();
    w->TPmain()->setCurrentIndex(2);
    EXPECT_TRUE(w->EFsearchWord()->hasFocus());
    w->TPmain()->setCurrentIndex(1);
    EXPECT_TRUE(w->EFcust1()->hasFocus());
    w->EFkenmei()->setFocus();
    press(w->EFkenmei(), Qt::Key_Return);
    EXPECT_TRUE(w->EFmemo()->hasFocus());
    keys(w->EFmemo(), QStringLiteral("一行目"));
    press(w->EFmemo(), Qt::Key_Return);
    EXPECT_EQ(w->EFmemo()->toPlainText(), QStringLiteral("一行目\n"));
    press(w->EFmemo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w->TPmain()->currentIndex(), 0);
    EXPECT_EQ(w->EFmemo()->toPlainText(), QStringLiteral("一行目\n"));
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    w->EFfreeDno()->setFocus();
    press(w->EFfreeDno(), Qt::Key_Return);
    EXPECT_TRUE(w->EFcust1()->hasFocus());
}

// At its laid-out size the price-ratio note stays off the window and the lists carry
// their headings; resizing follows the twelve rules and coming back restores the layout.
// (Every control at its laid-out place: test_slip_windows.)
TEST_P(UriageWindow, LayoutAndResizing) {
    Wuriage* w = openNew();
    w->resize(750, 550);
    EXPECT_FALSE(w->rect().intersects(w->placeOf(w->productLines()->STinfoPriceRatio())));
    EXPECT_EQ(w->LBmeisai()->Heading(5), QStringLiteral("数量"));
    EXPECT_EQ(w->LBmeisai()->Heading(6), QStringLiteral("(原価)"));
    EXPECT_EQ(w->LBrireki()->Heading(7), QStringLiteral("(原価)"));
    EXPECT_EQ(w->LBrireki()->Heading(8), QStringLiteral("数量"));

    w->setMaximumSize(2000, 2000);
    const int before = w->resizeCount();
    w->resize(850, 650);
    EXPECT_GT(w->resizeCount(), before);
    EXPECT_EQ(w->TPmain()->size(), QSize(810, 571));
    EXPECT_EQ(w->SP01()->width(), 790);
    EXPECT_EQ(w->GB01()->width(), 786);
    EXPECT_EQ(w->GB02()->width(), 786);
    EXPECT_EQ(w->GB01()->height(), 260);
    EXPECT_EQ(w->placeOf(w->PBreturn()).left(), 760);
    EXPECT_EQ(w->placeOf(w->PBexecPrint()).left(), 669);
    EXPECT_EQ(w->productLines()->EFm_memo()->width(), 226);
    EXPECT_EQ(w->LBmeisai()->size(), QSize(790, 368));
    EXPECT_EQ(w->LBrireki()->size(), QSize(790, 483));
    EXPECT_EQ(w->placeOf(w->PBdeldata()), Wuriage::laidOut(w->PBdeldata()));
    w->resize(750, 550);
    EXPECT_EQ(w->TPmain()->size(), QSize(710, 471));
    EXPECT_EQ(w->LBmeisai()->size(), QSize(690, 268));
    EXPECT_EQ(w->placeOf(w->PBreturn()).left(), 660);
    w->resize(600, 400);
    EXPECT_EQ(w->size(), QSize(750, 550)) << "never smaller than laid out";
}

// The No cell is edited in place and marks the slip changed; other keys of the list.
TEST_P(UriageWindow, ListNumberCellAndKeys) {
    Wuriage* w = openNew();
    pickCustomer(w, addCust({QStringLiteral("東商事")}), QStringLiteral("東商事"));
    const int a = addProd({QStringLiteral("A品"), 0, 100});
    w->TPmain()->setCurrentIndex(0);
    enterLine(w, a, QStringLiteral("A品"), QStringLiteral("1"));
    enterLine(w, a, QStringLiteral("A品"), QStringLiteral("2"));
    w->FLGdataChanged = false;
    SlipLineList* list = w->LBmeisai();
    const QString total = w->STtotalPrice()->text();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 1)).center());
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->ActiveCell()->selectedText(), list->Cell(1, 1));
    keys(list->ActiveCell(), QStringLiteral("0.5"));
    EXPECT_TRUE(w->FLGdataChanged);
    EXPECT_EQ(w->STtotalPrice()->text(), total);
    press(list->ActiveCell(), Qt::Key_Return);
    // Return without a selected row is consumed and does nothing; Escape goes to the product.
    list->setFocus();
    list->setListIndex(-1);
    EXPECT_FALSE(w->PBdeldata()->isEnabled());
    EXPECT_TRUE(list->KeyDown(QString(QChar(13))));
    EXPECT_EQ(w->editMeisaiRow, -1);
    EXPECT_FALSE(list->KeyDown(QString(QChar(27))));
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    EXPECT_FALSE(list->KeyDown(QStringLiteral("a")));
}

// Entering the unit price shows the customer's ratio over it for a moment (not for pattern 1).
TEST_P(UriageWindow, PriceRatioShowsOnEntering) {
    Wuriage* w = openNew();
    w->TPmain()->setCurrentIndex(0);
    pickCustomer(w, addCust({QStringLiteral("記憶"), 20, 1, 10, 0, 0.8}), QStringLiteral("記憶"));
    w->productLines()->EFm_prod()->setFocus();
    w->productLines()->EFm_tanka()->setFocus();
    EXPECT_TRUE(w->productLines()->STinfoPriceRatio()->isVisible());
    EXPECT_EQ(w->productLines()->STinfoPriceRatio()->text(), QStringLiteral("80 %"));
    EXPECT_EQ(w->productLines()->STinfoPriceRatio()->pos(),
              w->placeOf(w->productLines()->EFm_tanka()).topLeft());
    EXPECT_TRUE(w->productLines()->TIMERfadeoutPriceRatio()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->productLines()->STinfoPriceRatio()->isVisible(); }, 3000));
    pickCustomer(w, addCust({QStringLiteral("通常"), 20, 1, 10, 1, 0.8}), QStringLiteral("通常"));
    w->productLines()->EFm_prod()->setFocus();
    w->productLines()->EFm_tanka()->setFocus();
    EXPECT_FALSE(w->productLines()->STinfoPriceRatio()->isVisible());
}

// A window closed while a look-up it opened stands open (a key kept from an outage, a close
// of the company): いいえ at 保存確認 lets it go, and the look-up, ended with Escape, returns
// to nothing of it. Each look-up a slip or its list opens: partner, product, postal code.
TEST_P(UriageWindow, AWindowClosedWhileItsLookUpIsOpenIsNotTouchedByTheLookUpsEnd) {
    addCust({QStringLiteral("山陽商事")});
    addCust({QStringLiteral("山陽物産")});
    addProd({QStringLiteral("山陽ボルト"), 0, 100});
    addProd({QStringLiteral("山陽ナット"), 0, 50});
    MSTqubraZIPX->searchData(QString(), QString());  // the table exists
    for (const char* addr : {"千代田区 一番地", "千代田区 二番地"})
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLqubraZIP(zip1,zip2,addr) values('100','0001',?)"),
            {QString::fromUtf8(addr)}));
    const struct {
        const char* name;
        QString lookUp;
        QString typed;
        std::function<QWidget*()> field;
    } cases[] = {
        {"請求先", QStringLiteral("取引先検索"), QStringLiteral("山陽"),
         [this] { return openNew()->EFcust1(); }},
        {"商品", QStringLiteral("商品検索"), QStringLiteral("山陽"),
         [this] { return openNew()->productLines()->EFm_prod(); }},
        {"送り先の郵便番号", QStringLiteral("取引先検索"), QStringLiteral("0001"),
         [this] {
             Westimate* w = open<Westimate>(SlipKind::Estimate);
             w->EFsendAddZip1()->setText(QStringLiteral("100"));
             return w->EFsendAddZip2();
         }},
        {"伝票一覧の取引先", QStringLiteral("取引先検索"), QStringLiteral("山陽"),
         [] { return WlistDENPYO::open(4)->EFcust; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* field = c.field();
        QPointer<QWidget> window = field->window();
        DialogScript dialogs;
        if (auto* slip = qobject_cast<SlipWindowBase*>(window.data())) {
            slip->FLGdataChanged = true;
            dialogs.button(QStringLiteral("保存確認"), 2);
        }
        dialogs.path(c.lookUp, QString());
        bool closedMeanwhile = false;
        dialogs.whenShown([&](const QUBRAdialogRequest& shown) {
            if (shown.title != c.lookUp || !window) return;
            window->close();
            closedMeanwhile = QTest::qWaitFor([&] { return window.isNull(); }, 5000);
        });
        typeInto(field, c.typed);
        press(field, Qt::Key_Return);
        EXPECT_TRUE(closedMeanwhile);
        EXPECT_EQ(dialogs.pending(), 0);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(app_->WINdenpyoCount(4) + app_->WINdenpyoCount(1), 0);
    }
}

TALVEX_BOTH_ENGINES(UriageWindow);

}  // namespace

namespace {

class UriageScreen : public SlipWindowTest {};

// A slip with a few lines, drawn as the user sees it; URIAGE_SCREENSHOT names a file
// to keep the picture in (run under a real display server to look at it).
TEST_P(UriageScreen, WindowWithLinesDraws) {
    Wuriage* w = openNew();
    pickCustomer(w, addCust({QStringLiteral("株式会社 東商事"), 20, 1, 10}),
                 QStringLiteral("株式会社 東商事"));
    w->EFdate1()->setFocus();
    press(w->EFdate1(), Qt::Key_Return);
    press(w->EFdate2(), Qt::Key_Return);
    w->TPmain()->setCurrentIndex(0);
    enterLine(w, addProd({QStringLiteral("六角ボルト M8×30"), 0, 45, 20, 1, 0, QStringLiteral("HB-0830")}),
              QStringLiteral("六角ボルト M8×30"), QStringLiteral("200"), QStringLiteral("至急"));
    enterLine(w, addProd({QStringLiteral("ナット M8"), 0, 12.5, 6, 1, 0, QStringLiteral("NT-08")}),
              QStringLiteral("ナット M8"), QStringLiteral("200"));
    enterLine(w, addProd({QStringLiteral("作業工賃"), 0, 15000, 0, 2}), QStringLiteral("作業工賃"),
              QStringLiteral("1"), QStringLiteral("現地作業"));
    pickProduct(w, 0, QString());
    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("26,500"));
    const QImage picture = w->grab().toImage();
    EXPECT_EQ(picture.size(), QSize(750, 550) * picture.devicePixelRatio());
    const QString file = qEnvironmentVariable("URIAGE_SCREENSHOT");
    if (!file.isEmpty()) {
        EXPECT_TRUE(picture.save(file));
    }
}

TALVEX_BOTH_ENGINES(UriageScreen);

}  // namespace
