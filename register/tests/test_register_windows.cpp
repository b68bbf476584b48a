// The register settings window and the basket list on both engines, through their real
// controls: the settings of a fresh row, every setting saved and shown again, texts
// exact, unused tender fields and a vanished logo saved as nothing, a refused save that
// keeps the window, the product counts of the report categories, and the basket's rules.
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "controls/PMcatMoney.h"
#include "controls/PMcatProd2.h"
#include "lib/EFnumINT.h"
#include "register/LBmvtkBuyList.h"
#include "register/WselectPOSinfo.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/UserTyping.h"

namespace {

const QString kHostile = QStringLiteral("O'Brien 'x \\ 𠮷");
const char* const kColumns =
    "POScustU_CODE,POSnebikiProdU_CODE,POSflgNEBIKIanytime,POSimagePath,POSmessage,POSmessageU,"
    "POSprintLeftOffset,POSincomeCat1,POSincomeCat2,POSincomeCat3,POSincomeCat4,POScalcProdCat1,"
    "POScalcProdCat2,POScalcProdCat3,POScalcProdCat4,POScalcProdCat5,POScalcProdCat6,POScalcProdCat7";

class RegisterWindows : public RegisterTest {
protected:
    void TearDown() override {
        if (window_) {
            window_->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window_.data();
        }
        RegisterTest::TearDown();
    }
    WselectPOSinfo* open() {
        window_ = WselectPOSinfo::instance();
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
        return window_;
    }
    [[nodiscard]] bool closed() {
        return QTest::qWaitFor([&] { return window_.isNull(); });
    }
    QStringList settingsRow() {
        return rows(QStringLiteral("select ") + QLatin1String(kColumns) +
                    QStringLiteral(" from TBLdefParam where U_CODE=1"))
            .value(0);
    }
    // A check box is clicked on its box, which a wide one does not have in its middle.
    static void click(QAbstractButton* b) {
        if (qobject_cast<QCheckBox*>(b))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        else
            QTest::mouseClick(b, Qt::LeftButton);
    }

    QPointer<WselectPOSinfo> window_;
};

// A settings row whose register columns were never set opens with nothing chosen and the
// first money category, and "完了" at once writes that normalised form.
TEST_P(RegisterWindows, AFreshRowOpensWithTheDefaultsAndSavesThem) {
    WselectPOSinfo* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("レジモード設定"));
    EXPECT_EQ(w->size(), QSize(500, 504));
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    EXPECT_EQ(w->EFcustU1->text(), QStringLiteral("未指定"));
    EXPECT_EQ(w->EFprod1->text(), QStringLiteral("未指定"));
    EXPECT_EQ(w->EFcustU1->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xEE));
    EXPECT_TRUE(w->imageFilePath().isEmpty());
    EXPECT_FALSE(w->CBnebikiType->isChecked());
    EXPECT_EQ(w->EFprintLeftOffset->text(), QStringLiteral("0"));
    EXPECT_EQ(w->PMcatMoney1->currentText(), QStringLiteral("現金"));
    for (auto [box, popup] : {std::pair{w->CBenableIncomeCat2, w->PMcatMoney2},
                              {w->CBenableIncomeCat3, w->PMcatMoney3},
                              {w->CBenableIncomeCat4, w->PMcatMoney4}}) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(popup->isEnabled());
    }
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(w->PMCalcCatProd[n]->currentText(), QStringLiteral("（なし）"));
        EXPECT_EQ(w->STinfoProdCount[n]->text(), QStringLiteral("0"));
    }
    click(w->PBclose);
    ASSERT_TRUE(closed());
    EXPECT_EQ(settingsRow(), (QStringList{"0", "0", "false", "", "", "", "0", "1", "0", "0", "0", "0", "0",
                                          "0", "0", "0", "0", "0"}));
    EXPECT_EQ(app_->MSTdefParam->dat[0].POSincomeCat1, 1);
}

// Every setting typed into the window is written by "完了" and shown again by the next
// window: messages with line breaks and hostile texts exactly, an unticked tender field
// as 0 although its popup still shows a category, a left offset of minus five.
TEST_P(RegisterWindows, EverySettingIsSavedAndShownAgain) {
    const int cust = addCust(QStringLiteral("レジ客") + kHostile);
    const int prod = addProd({QStringLiteral("値引") + kHostile});
    const int cat = addCategory(QStringLiteral("飲料"), 1);
    const int cat2 = addCategory(QStringLiteral("食品"), 2);
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));

    WselectPOSinfo* w = open();
    retype(w->EFcustU1, QStringLiteral("レジ客"));
    QTest::keyClick(w->EFcustU1, Qt::Key_Return);
    EXPECT_EQ(w->EFcustU1->custU_CODE, cust);
    retype(w->EFprod1, QStringLiteral("値引"));
    QTest::keyClick(w->EFprod1, Qt::Key_Return);
    EXPECT_EQ(w->EFprod1->prodU_CODE, prod);
    click(w->CBnebikiType);
    choose(w->PMcatMoney1, 2);
    click(w->CBenableIncomeCat2);
    choose(w->PMcatMoney2, 3);
    click(w->CBenableIncomeCat3);
    choose(w->PMcatMoney3, 1);
    click(w->CBenableIncomeCat3);  // unticked again: saved as 0
    EXPECT_FALSE(w->PMcatMoney3->isEnabled());
    EXPECT_EQ(w->PMcatMoney3->currentIndex(), 1);
    w->TPmain->setCurrentIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), w->EFmessageU);
    {
        DialogScript dialogs;
        dialogs.path(QString(), logo);
        click(w->PBchoiceImageFile);
    }
    EXPECT_FALSE(w->IMGlogo->pixmap().isNull());
    typeLines(w->EFmessageU, {QStringLiteral("いらっしゃいませ"), kHostile + QStringLiteral(", ')")});
    typeLines(w->EFmessage, {QStringLiteral("またどうぞ")});
    retype(w->EFprintLeftOffset, QStringLiteral("-5"));
    w->TPmain->setCurrentIndex(2);
    choose(w->PMCalcCatProd[0], 1);
    choose(w->PMCalcCatProd[6], 2);
    click(w->PBclose);
    ASSERT_TRUE(closed());
    const QString upper = QStringLiteral("いらっしゃいませ\r") + kHostile + QStringLiteral(", ')");
    const QStringList expected{QString::number(cust),
                               QString::number(prod),
                               "true",
                               logo,
                               "またどうぞ",
                               upper,
                               "-5",
                               "3",
                               "4",
                               "0",
                               "0",
                               QString::number(cat),
                               "0",
                               "0",
                               "0",
                               "0",
                               "0",
                               QString::number(cat2)};
    EXPECT_EQ(settingsRow(), expected);
    EXPECT_EQ(app_->MSTdefParam->dat[0].POSmessageU, upper);

    w = open();
    EXPECT_EQ(w->EFcustU1->text(), QStringLiteral("レジ客") + kHostile);
    EXPECT_EQ(w->EFprod1->text(), QStringLiteral("値引") + kHostile);
    EXPECT_TRUE(w->CBnebikiType->isChecked());
    EXPECT_EQ(w->PMcatMoney1->getValue(), 3);
    EXPECT_TRUE(w->CBenableIncomeCat2->isChecked());
    EXPECT_TRUE(w->PMcatMoney2->isEnabled());
    EXPECT_EQ(w->PMcatMoney2->getValue(), 4);
    EXPECT_FALSE(w->CBenableIncomeCat3->isChecked());
    EXPECT_EQ(w->imageFilePath(), logo);
    EXPECT_FALSE(w->IMGlogo->pixmap().isNull());
    EXPECT_EQ(w->EFmessageU->toPlainText(),
              QStringLiteral("いらっしゃいませ\n") + kHostile + QStringLiteral(", ')"));
    EXPECT_EQ(w->EFprintLeftOffset->text(), QStringLiteral("-5"));
    EXPECT_EQ(w->PMCalcCatProd[0]->getValue(), cat);
    EXPECT_EQ(w->PMCalcCatProd[6]->getValue(), cat2);
    click(w->PBclose);
    ASSERT_TRUE(closed());
    EXPECT_EQ(settingsRow(), expected) << "saved again unchanged";

    // The logo file gone: the window opens without it and saves the empty path.
    ASSERT_TRUE(QFile::remove(logo));
    w = open();
    EXPECT_TRUE(w->imageFilePath().isEmpty());
    EXPECT_TRUE(w->IMGlogo->pixmap().isNull());
    click(w->PBclose);
    ASSERT_TRUE(closed());
    EXPECT_EQ(settingsRow().value(3), QString());
}

// A save the database refuses keeps the window open with what the user typed; the shared
// settings stay as they were, and a later save writes the values.
TEST_P(RegisterWindows, ARefusedSaveKeepsTheWindowAndItsValues) {
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLdefParam"));
    WselectPOSinfo* w = open();
    w->TPmain->setCurrentIndex(1);
    typeLines(w->EFmessage, {kHostile});
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), 1);
        click(w->PBclose);
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    QTest::qWait(50);
    ASSERT_FALSE(window_.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->EFmessage->toPlainText(), kHostile);
    EXPECT_TRUE(app_->MSTdefParam->dat[0].POSmessage.isEmpty());
    w->close();  // no way out but "完了"
    EXPECT_TRUE(w->isVisible());

    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
    click(w->PBclose);
    ASSERT_TRUE(closed());
    EXPECT_EQ(settingsRow().value(4), kHostile);
    EXPECT_EQ(app_->MSTdefParam->dat[0].POSmessage, kHostile);
}

// The count beside each report category: every product of the category in popups 1 to 6,
// retired ones left out of popup 7, a product without a retirement flag counted by all.
TEST_P(RegisterWindows, TheReportCategoriesShowTheirProductCounts) {
    const int many = addCategory(QStringLiteral("多い"), 1);
    const int mixed = addCategory(QStringLiteral("混在"), 2);
    QStringList values;
    for (int i = 0; i < 1234; ++i) values << QStringLiteral("('品','%1',false)").arg(many);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into TBLprod(name,PcatU_CODE,FLGretire) values ") + values.join(u',')));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral(
            "insert into TBLprod(name,PcatU_CODE,FLGretire) values ('a','%1',true),('b','%1',true),"
            "('c','%1',false),('d','%1',false)")
            .arg(mixed)));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into TBLprod(name,PcatU_CODE) values ('e','%1')").arg(mixed)));
    WselectPOSinfo* w = open();
    w->TPmain->setCurrentIndex(2);
    struct Case {
        int popup;
        int row;
        const char* shown;
    };
    for (const Case& c : {Case{0, 1, "1,234"}, Case{5, 1, "1,234"}, Case{6, 1, "1,234"}, Case{0, 2, "5"},
                          Case{5, 2, "5"}, Case{6, 2, "3"}, Case{6, 0, "0"}}) {
        SCOPED_TRACE(c.popup);
        choose(w->PMCalcCatProd[c.popup], c.row);
        EXPECT_EQ(w->STinfoProdCount[c.popup]->text(), QString::fromUtf8(c.shown));
    }
}

// The basket's rules through the real list, one step after another: a product counted
// up in its group and given a row of its own after a subtotal, a product left out of
// discounts, subtotals that show their own group, discounts rounded down on the exact
// amount, a discount replacing a discount, refused subtotals and discounts, a typed
// price with its note and a typed quantity counted as the whole number shown.
TEST_P(RegisterWindows, TheBasketFollowsItsRulesThroughTheList) {
    LBmvtkBuyList list;
    list.resize(600, 400);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    int done = 0;
    QObject::connect(&list, &LBmvtkBuyList::doneProcess, [&] { ++done; });
    const QUBRAcurrency none;
    const auto rate = [](const char* r) { return QUBRAcurrency::fromText(QString::fromLatin1(r)); };
    const auto cells = [&](int row) {
        return QStringList{list.Cell(row, 0), list.Cell(row, 1), list.Cell(row, 2),
                           list.Cell(row, 3), list.Cell(row, 4), list.Cell(row, 5)};
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int rows;
        qint32 total;
        int raised;  // doneProcess raised
    };
    const std::vector<Step> steps = {
        {"refused subtotal on an empty basket", [&] { list.addData(0, "小計", 0, none, true); }, 0, 0, 0},
        {"refused discount on an empty basket",
         [&] { list.addData(99, "値引き（5 %)", 0, rate("0.05"), true); }, 0, 0, 0},
        {"product A", [&] { list.addData(12, "A", 1234, none, false); }, 1, 1234, 1},
        {"A again counts up", [&] { list.addData(12, "A", 1234, none, false); }, 1, 2468, 1},
        {"B not discountable", [&] { list.addData(13, "B", 500, none, true); }, 2, 2968, 1},
        {"5 % of 2,468", [&] { list.addData(99, "値引き（5 %)", 0, rate("0.05"), true); }, 3, 2968 - 123, 1},
        {"replaced by 10 %", [&] { list.addData(99, "値引き（10 %)", 0, rate("0.1"), true); }, 3, 2968 - 246,
         1},
        {"subtotal", [&] { list.addData(0, "小計", 0, none, true); }, 4, 2722, 1},
        {"refused second subtotal", [&] { list.addData(0, "小計", 0, none, true); }, 4, 2722, 0},
        {"refused discount after a subtotal", [&] { list.addData(99, "x", 0, rate("0.05"), true); }, 4, 2722,
         0},
        {"A after the subtotal has a row of its own", [&] { list.addData(12, "A", 100, none, false); }, 5,
         2822, 1},
        {"29 % of 100", [&] { list.addData(99, "値引き（29 %)", 0, rate("0.29"), true); }, 6, 2822 - 29, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int before = done;
        s.act();
        EXPECT_EQ(list.ListCount(), s.rows);
        EXPECT_EQ(list.INTtotalPrice, QUBRAcurrency::fromWhole(s.total));
        EXPECT_EQ(done - before, s.raised);
    }
    EXPECT_EQ(cells(0), (QStringList{"12", "A", "2", "1,234", "2,468", ""}));
    EXPECT_EQ(cells(1), (QStringList{"13", "B", "1", "500", "500", "--"}));
    EXPECT_EQ(cells(2), (QStringList{"99", "値引き（10 %)", "", "", "-246", ""}));
    EXPECT_EQ(list.CellTag(2, 0).toString(), QStringLiteral("0.10"));
    EXPECT_EQ(cells(3), (QStringList{"0", "【 小計 】", "", "", "2,722", ""}));
    EXPECT_EQ(cells(5), (QStringList{"99", "値引き（29 %)", "", "", "-29", ""}));

    // 5 % of 1,234 alone is 61 off.
    list.removeRow(5);
    list.removeRow(4);
    list.addData(14, "C", 1234, none, false);
    list.addData(99, "値引き（5 %)", 0, rate("0.05"), true);
    EXPECT_EQ(list.Cell(5, 4), QStringLiteral("-61"));

    // A price typed into C's cell notes the change at once; the amounts follow as soon as
    // the edit ends, and a typed quantity counts as the whole number it shows.
    list.removeRow(5);
    const auto typeInto = [&](int row, int column, const QString& text) {
        // One click on the cell edits it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(row, column)).center());
        ASSERT_NE(list.ActiveCell(), nullptr);
        list.ActiveCell()->selectAll();
        typeText(list.ActiveCell(), text);
        QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.ActiveCell() == nullptr; }));
    };
    typeInto(4, 3, QStringLiteral("1200"));
    EXPECT_EQ(list.Cell(4, 1), QStringLiteral("C（￥34- 少）"));
    EXPECT_EQ(list.Cell(4, 4), QStringLiteral("1,200"));
    typeInto(4, 2, QStringLiteral("2.6"));
    EXPECT_EQ(cells(4), (QStringList{"14", "C（￥34- 少）", "3", "1,200", "3,600", ""}));
    // Counting C up keeps its typed price and note.
    list.addData(14, "C", 1234, none, false);
    EXPECT_EQ(cells(4), (QStringList{"14", "C（￥34- 少）", "4", "1,200", "4,800", ""}));
    EXPECT_EQ(list.INTtotalPrice, QUBRAcurrency::fromWhole(2722 + 4800));

    // A click in the delete column removes the row at once.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(1, 5)).center());
    EXPECT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.Cell(1, 0), QStringLiteral("99"));

    // Without a discount product nothing goes; with it every row of its code does.
    app_->MSTdefParam->dat[0].POSnebikiProdU_CODE = 0;
    int before = done;
    list.deleteNebiki();
    EXPECT_EQ(list.ListCount(), 4);
    EXPECT_EQ(done, before);
    app_->MSTdefParam->dat[0].POSnebikiProdU_CODE = 99;
    list.deleteNebiki();
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.INTtotalPrice, QUBRAcurrency::fromWhole(2468 + 4800));
    EXPECT_EQ(done, before + 1);

    list.resetData();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.INTtotalPrice, QUBRAcurrency());
}

TALVEX_BOTH_ENGINES(RegisterWindows);

}  // namespace
