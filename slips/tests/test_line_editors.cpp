// The money line editor on its own: a category, an amount in whole yen and a memo,
// typed with real keys on a bare page, and taken into a line exactly; and in a slip
// window of a money kind, where the base takes its lines into the document. The
// product line editor on its own only for a unit price decided by an edition; the
// rest of it is used through the sales and purchase windows' tests.
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "controls/EFprod.h"
#include "controls/PMcatMoney.h"
#include "data/MSTcatMoney.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRApagePlacer.h"
#include "slips/MoneyLineEditor.h"
#include "slips/ProductLineEditor.h"
#include "slips/SlipControlPlacer.h"
#include "slips/SlipLineList.h"
#include "slips/SlipWindowBase.h"
#include "controls/EFcustU.h"
#include "testsupport/DialogScript.h"
#include "slips/tests/SlipTest.h"

namespace {

class MoneyLines : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        requireDone(app_->MSTcatMoney->checkTable(false));
        cash = category(QStringLiteral("現金"));
        bank = category(QStringLiteral("振込"));
        window = std::make_unique<QWidget>();
        window->resize(750, 300);
        placer = std::make_unique<SlipControlPlacer>(window.get(), new QUBRApagePlacer(window.get()));
        editor = new MoneyLineEditor(
            *placer, -1, [this] { return correcting; }, window.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window.reset();
        SlipTest::TearDown();
    }
    int category(const QString& name) {
        DMSTcatMoney c;
        c.name = name;
        return insertedKey(app_->MSTcatMoney->insertRecord(c));
    }
    // Types the amount, then Return moves on to the memo, where the amount shows as stored.
    void enter(const QString& amount, const QString& memo) {
        editor->EFm_tanka()->setFocus();
        editor->EFm_tanka()->selectAll();
        QTest::keyClicks(editor->EFm_tanka(), amount);
        QTest::keyClick(editor->EFm_tanka(), Qt::Key_Return);
        EXPECT_TRUE(editor->EFm_memo()->hasFocus());
        editor->EFm_memo()->setText(memo);
    }

    int cash = 0, bank = 0;
    bool correcting = false;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<SlipControlPlacer> placer;
    MoneyLineEditor* editor = nullptr;
};

// The amount shows grouped and whole once the field is left, and the line takes the
// whole yen the field shows, in both amount columns, with the category's code and name;
// an amount of 0 yen is no line.
TEST_P(MoneyLines, TheLineTakesTheCategoryAndTheWholeAmountTheFieldShows) {
    struct Case {
        const char* typed;
        const char* shown;
        qint64 yen;
    };
    const Case cases[] = {
        {"1234567", "1,234,567", 1234567},
        {"-1500", "-1,500", -1500},
        {"1,234.5", "1,235", 1235},
        {"0.4", "0", 0},
        {"abc", "0", 0},
    };
    editor->PMcatMoney1()->setValue(bank);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        enter(QString::fromLatin1(c.typed), QStringLiteral("  O'Brien 'x \\ 𠮷  "));
        EXPECT_EQ(editor->EFm_tanka()->text(), QString::fromLatin1(c.shown));
        DMSTmeisai line;
        line.no = 7;
        SlipLineModel::Look look;
        const QUBRAresult taken = editor->take(line, look);
        if (c.yen == 0) {
            // No line is made of no money, whoever asks for it.
            EXPECT_EQ(taken.message(),
                      QStringLiteral("金額が0円の明細は登録できません。金額を入力してください。"));
        } else {
            ASSERT_DONE(taken);
            EXPECT_EQ(line.prodU_CODE, bank);
            EXPECT_EQ(line.prodName, QStringLiteral("振込"));
            EXPECT_EQ(line.prodTanka, double(c.yen));
            EXPECT_EQ(line.prodPrice, double(c.yen));
            EXPECT_EQ(line.prodMemo, QStringLiteral("O'Brien 'x \\ 𠮷"));
        }
        EXPECT_EQ(line.no, 7) << "what the editor does not hold stays";
        DialogScript dialogs;
        if (c.yen == 0) dialogs.button(QStringLiteral("金額が0円の明細は登録できません"), 1);
        EXPECT_EQ(editor->complete(), c.yen != 0);
        EXPECT_EQ(dialogs.pending(), 0) << "no money is refused out loud";
    }
}

// Return in the memo confirms; Escape in the amount drops the entry but keeps the
// category; a line shown for correction fills the fields; a category gone is refused.
TEST_P(MoneyLines, ConfirmAbandonCorrectAndACategoryGone) {
    QSignalSpy confirmed(editor, &SlipLineEditor::confirmed);
    QSignalSpy abandoned(editor, &SlipLineEditor::abandoned);
    editor->PMcatMoney1()->setValue(bank);
    enter(QStringLiteral("5000"), QStringLiteral("前払"));
    QTest::keyClick(editor->EFm_memo(), Qt::Key_Return);
    EXPECT_EQ(confirmed.count(), 1);

    editor->EFm_tanka()->setFocus();
    QTest::keyClick(editor->EFm_tanka(), Qt::Key_Escape);
    EXPECT_EQ(abandoned.count(), 1);
    EXPECT_EQ(editor->EFm_tanka()->text(), QString());
    EXPECT_EQ(editor->EFm_memo()->text(), QString());
    EXPECT_EQ(editor->PMcatMoney1()->getValue(), bank);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("金額が0円の明細は登録できません"), 1);
        EXPECT_FALSE(editor->complete());
    }
    EXPECT_TRUE(editor->EFm_tanka()->hasFocus());

    DMSTmeisai stored;
    stored.prodU_CODE = cash;
    stored.prodName = QStringLiteral("現金（旧名）");
    stored.prodTanka = stored.prodPrice = QUBRAcurrency::fromWhole(-12345);
    stored.prodMemo = QStringLiteral("返金");
    editor->showLine(stored);
    editor->showMode(true);
    EXPECT_EQ(editor->PMcatMoney1()->getValue(), cash);
    EXPECT_EQ(editor->EFm_tanka()->text(), QStringLiteral("-12,345"));
    EXPECT_EQ(editor->EFm_memo()->text(), QStringLiteral("返金"));
    EXPECT_EQ(editor->STdispMode()->text(), QStringLiteral("編集入力中"));
    DMSTmeisai line = stored;
    SlipLineModel::Look look;
    ASSERT_DONE(editor->take(line, look));
    EXPECT_EQ(line.prodName, QStringLiteral("現金")) << "the category's name as it is now";
    EXPECT_EQ(line.prodPrice, -12345.0);

    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcatMoney where U_CODE=?"), {cash}));
    line = stored;
    EXPECT_EQ(editor->take(line, look).message(),
              QStringLiteral("種別が正しく設定されていないため，処理が継続できません。"));
}

TALVEX_BOTH_ENGINES(MoneyLines);

// The least window of a money kind: a partner field on the header tab, the rest the base's.
class ReceiptStandIn : public SlipWindowBase {
public:
    ReceiptStandIn()
        : SlipWindowBase(
              {SlipKind::Receipt,
               QStringLiteral("入金伝票"),
               QStringLiteral("入 金 伝 票"),
               QStringLiteral("入金伝票新規登録"),
               QStringLiteral("入金伝票編集"),
               {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照")},
               1,
               2,
               QStringLiteral("0,90,90,120,100,0"),
               false,
               QStringLiteral("この新規伝票を保存しますか？"),
               QString(),
               QStringLiteral("戻　る"),
               false}) {
        EFcust = make(new EFcustU, {"EFcust", 1, 123, 97, 196, 22});
        setTabFocus(1, EFcust);
        connect(EFcust, &EFcustBase::changeCustU_CODE, this, [this] { partnerChanged(); });
        tabOrder(lineTabOrder(nullptr));
        finishOpening();
    }
    EFcustU* EFcust = nullptr;

protected:
    void setNewHeader() override {}
    void showHeader(const DMSThead& h) override { EFcust->setCustData(h.cust1U_CODE, h.cust1Name); }
    void takeHeader(DMSThead& h) const override {
        h.cust1U_CODE = EFcust->custU_CODE;
        h.cust1Name = EFcust->text();
    }
    int partnerCode() const override { return EFcust->custU_CODE; }
};

class MoneyKindWindow : public MoneyLines {
protected:
    void SetUp() override {
        MoneyLines::SetUp();
        w = new ReceiptStandIn;
        w->start(0, 0);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        lines = w->moneyLines();
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(w->productLines(), nullptr);
    }
    void TearDown() override {
        w->FLGdataChanged = false;
        delete w;
        MoneyLines::TearDown();
    }
    void confirm(const QString& amount, const QString& memo) {
        lines->EFm_tanka()->setFocus();
        lines->EFm_tanka()->selectAll();
        QTest::keyClicks(lines->EFm_tanka(), amount);
        QTest::keyClick(lines->EFm_tanka(), Qt::Key_Return);
        lines->EFm_memo()->setText(memo);
        QTest::keyClick(lines->EFm_memo(), Qt::Key_Return);
    }
    ReceiptStandIn* w = nullptr;
    MoneyLineEditor* lines = nullptr;
};

// Without a partner the header's tab comes up and nothing is taken; an amount of 0 yen
// (also one that rounds to it) is refused with a message, back in the amount with the
// memo kept; a line is added, corrected in place and totalled exactly, and the category
// stays chosen for the next line.
TEST_P(MoneyKindWindow, TheBaseTakesMoneyLinesIntoTheDocument) {
    w->TPmain()->setCurrentIndex(0);
    EXPECT_TRUE(lines->EFm_tanka()->hasFocus());
    lines->PMcatMoney1()->setValue(bank);
    confirm(QStringLiteral("1500"), QStringLiteral("内金"));
    EXPECT_EQ(w->TPmain()->currentIndex(), 1);
    EXPECT_TRUE(w->EFcust->hasFocus());
    EXPECT_EQ(lines->EFm_memo()->text(), QStringLiteral("内金")) << "the entry stays";
    EXPECT_TRUE(w->document().lines.isEmpty());

    w->EFcust->setCustData(addCust(QStringLiteral("山田商店")), QStringLiteral("山田商店"));
    w->TPmain()->setCurrentIndex(0);
    for (const QString& none : {QStringLiteral("0"), QStringLiteral("0.4"), QString()}) {
        SCOPED_TRACE(none.toStdString());
        DialogScript dialogs;
        dialogs.button(QStringLiteral("金額が0円の明細は登録できません"), 1);
        lines->EFm_tanka()->clear();
        confirm(none, QStringLiteral("内金"));
        EXPECT_EQ(dialogs.pending(), 0) << "the refusal is told";
        EXPECT_TRUE(w->document().lines.isEmpty());
        EXPECT_TRUE(lines->EFm_tanka()->hasFocus());
        EXPECT_EQ(lines->EFm_memo()->text(), QStringLiteral("内金"));
    }
    lines->EFm_memo()->clear();

    confirm(QStringLiteral("1,500"), QStringLiteral("内金"));
    confirm(QStringLiteral("20000.5"), QStringLiteral("残金"));
    ASSERT_EQ(w->document().lines.size(), 2);
    EXPECT_EQ(w->document().lines[0].prodPrice, 1500.0);
    EXPECT_EQ(w->document().lines[1].prodPrice, 20001.0);
    EXPECT_EQ(w->document().lines[1].prodName, QStringLiteral("振込"));
    EXPECT_EQ(w->document().head.price3, 21501.0);
    EXPECT_EQ(lines->PMcatMoney1()->getValue(), bank);
    EXPECT_EQ(lines->STdispMode()->text(), QStringLiteral("新規入力中"));

    w->LBmeisai()->setListIndex(0);
    emit w->LBmeisai()->DoubleClick();
    EXPECT_EQ(w->editMeisaiRow, 0);
    EXPECT_EQ(lines->STdispMode()->text(), QStringLiteral("編集入力中"));
    EXPECT_EQ(lines->EFm_tanka()->text(), QStringLiteral("1,500"));
    lines->PMcatMoney1()->setValue(cash);
    lines->EFm_memo()->clear();
    confirm(QStringLiteral("-300"), QStringLiteral("返金"));
    ASSERT_EQ(w->document().lines.size(), 2);
    EXPECT_EQ(w->document().lines[0].prodPrice, -300.0);
    EXPECT_EQ(w->document().lines[0].prodName, QStringLiteral("現金"));
    EXPECT_EQ(w->document().lines[0].no, 1.0);
    EXPECT_EQ(w->document().head.price3, 19701.0);
    EXPECT_EQ(w->editMeisaiRow, -1);
    EXPECT_TRUE(w->FLGdataChanged);
}

TALVEX_BOTH_ENGINES(MoneyKindWindow);

// A product line editor on a bare page of its own, whose kind offers 150 for every product.
class ProductLines : public SlipTest {
protected:
    void TearDown() override {
        windows.clear();
        SlipTest::TearDown();
    }
    ProductLineEditor* editor(const ProductLineEditor::Options& options) {
        auto& window = windows.emplace_back(std::make_unique<QWidget>());
        window->resize(750, 300);
        placers.push_back(
            std::make_unique<SlipControlPlacer>(window.get(), new QUBRApagePlacer(window.get())));
        return new ProductLineEditor(
            *placers.back(), -1, options,
            {[](const DMSTprod&) {
                 return ProductLineEditor::ProductEntry{QStringLiteral("150"), 0, 0, 0};
             },
             [] { return false; }, [] { return 0.0; }, [] { return RoundingCode{}; }, [] { return false; }},
            window.get());
    }
    int product(const QString& name) {
        DMSTprod p;
        p.Name = name;
        return insertedKey(app_->MSTprod->insertRecord(p));
    }

    std::vector<std::unique_ptr<SlipControlPlacer>> placers;
    std::vector<std::unique_ptr<QWidget>> windows;
};

// A unit price decided for the chosen product goes into the field over the one the kind
// offers; where nothing is decided, or nobody decides, the kind's stays.
TEST_P(ProductLines, ADecidedPriceGoesOverTheOfferedOne) {
    const int blade = product(QStringLiteral("刃")), bolt = product(QStringLiteral("ボルト"));
    QVector<int> asked;
    ProductLineEditor::Options deciding;
    deciding.decidePrice = [&](const DMSTprod& p,
                               ProductLineEditor::DecidingLine&) -> std::optional<QUBRAcurrency> {
        asked << p.U_CODE;
        if (p.U_CODE == blade) return QUBRAcurrency::fromText(QStringLiteral("1234.5"));
        return std::nullopt;
    };
    ProductLineEditor* decides = editor(deciding);
    ProductLineEditor* plain = editor({});
    const struct {
        ProductLineEditor* editor;
        int product;
        QString price;
    } cases[] = {{decides, blade, QStringLiteral("1,234.50")},
                 {decides, bolt, QStringLiteral("150")},
                 {plain, blade, QStringLiteral("150")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        c.editor->EFm_prod()->setProdData(c.product, QStringLiteral("x"));
        EXPECT_EQ(c.editor->EFm_tanka()->text(), c.price);
    }
    EXPECT_EQ(asked, (QVector<int>{blade, bolt}));
}

TALVEX_BOTH_ENGINES(ProductLines);

}  // namespace
