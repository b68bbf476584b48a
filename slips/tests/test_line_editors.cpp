// The money line editor on its own: a category, an amount in whole yen and a memo,
// typed with real keys on a bare page, and taken into a line exactly. (The product
// line editor is used through the sales and purchase windows' tests.)
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "controls/PMcatMoney.h"
#include "data/MSTcatMoney.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRApagePlacer.h"
#include "slips/MoneyLineEditor.h"
#include "slips/SlipControlPlacer.h"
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
// whole yen the field shows, in both amount columns, with the category's code and name.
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
        ASSERT_EQ(editor->take(line, look), QString());
        EXPECT_EQ(line.prodU_CODE, bank);
        EXPECT_EQ(line.prodName, QStringLiteral("振込"));
        EXPECT_EQ(line.prodTanka, double(c.yen));
        EXPECT_EQ(line.prodPrice, double(c.yen));
        EXPECT_EQ(line.prodMemo, QStringLiteral("O'Brien 'x \\ 𠮷"));
        EXPECT_EQ(line.no, 7) << "what the editor does not hold stays";
        EXPECT_EQ(editor->complete(), c.yen != 0);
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
    EXPECT_FALSE(editor->complete());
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
    ASSERT_EQ(editor->take(line, look), QString());
    EXPECT_EQ(line.prodName, QStringLiteral("現金")) << "the category's name as it is now";
    EXPECT_EQ(line.prodPrice, -12345.0);

    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcatMoney where U_CODE=?"), {cash}));
    line = stored;
    EXPECT_EQ(editor->take(line, look),
              QStringLiteral("種別が正しく設定されていないため，処理が継続できません。"));
}

TALVEX_BOTH_ENGINES(MoneyLines);

}  // namespace
