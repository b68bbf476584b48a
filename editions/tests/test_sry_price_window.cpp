// The SRY edition's price definition window: conditions and processes entered, changed
// and deleted through its fields, lists and keys, with the main menu's button opening it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include "controls/EFprod.h"
#include "data/MSTprod.h"
#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryProcessName.h"
#include "editions/EditionHooks.h"
#include "editions/EditionMenu.h"
#include "editions/LBsryConditionList.h"
#include "editions/LBsryProcessName.h"
#include "editions/PMsryCondition.h"
#include "editions/WsryPrice.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/TestAppContext.h"

namespace {

EditionSet sryOnly() {
    EditionSet on;
    on.sry = true;
    return on;
}

class SryPriceWindow : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        app_ = std::make_unique<TestAppContext>();
        app_->MSTprod->checkTable();
        app_->MSTsryCondition->checkTable();
        app_->MSTsryProcessName->checkTable();
        app_->MSTsryPrice->checkTable();
        DMSTprod p;
        p.Name = QStringLiteral("丸鋸");
        blade = insertedKey(app_->MSTprod->insertRecord(p));
        for (const EditionMenu::Button& b : editionMenu().buttons)
            if (b.which == EditionButton::SryPriceMaster) b.action();
        w = qobject_cast<WsryPrice*>(app_->WINsryPrice.data());
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->EFprod1()->setProdData(blade, p.Name);
        emit w->EFprod1()->changeProdU_CODE();
    }
    void TearDown() override {
        AppContext::eventModifiers = modifiers_;
        if (app_ && app_->WINsryPrice) app_->WINsryPrice->close();
        app_.reset();
        CompanyTest::TearDown();
    }
    void typeIn(QWidget* field, const QString& text) {
        field->setFocus();
        auto* edit = static_cast<QLineEdit*>(field);
        edit->clear();
        // Keys for plain characters; what an input method would commit, for the rest.
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(field, ch.toLatin1());
            else
                edit->insert(ch);
        }
    }
    void condition(const QString& group, const QString& no, const QString& name) {
        typeIn(w->EFconditionNo(), group);
        typeIn(w->EFnoInCondition(), no);
        typeIn(w->EFconditionName(), name);
        QTest::keyClick(w->EFconditionName(), Qt::Key_Return);
    }
    QStringList row(QUBRAlistBox* list, int r) {
        QStringList cells;
        for (int c = 1; c < list->ColumnCount(); ++c) cells << list->Cell(r, c);
        return cells;
    }
    void pressDelete(QUBRAlistBox* list, int r, bool shift) {
        AppContext::eventModifiers = [shift] { return shift ? Qt::ShiftModifier : Qt::NoModifier; };
        list->setListIndex(r);
        QTest::keyClick(list, Qt::Key_Backspace);
    }

    const EditionScope sry{sryOnly()};
    const std::function<Qt::KeyboardModifiers()> modifiers_ = AppContext::eventModifiers;
    std::unique_ptr<TestAppContext> app_;
    WsryPrice* w = nullptr;
    int blade = 0;
};

TEST_P(SryPriceWindow, ConditionsAreAddedChangedAndRefusedWhileInUse) {
    const QString name = QStringLiteral("O'Brien 'x \\ 𠮷");
    EXPECT_FALSE(w->PBregistCondition()->isEnabled());
    // Incomplete: the beep and the first missing field, nothing stored.
    typeIn(w->EFconditionNo(), QStringLiteral("1"));
    w->PBregistCondition()->click();
    EXPECT_TRUE(w->EFnoInCondition()->hasFocus());
    condition(QStringLiteral("1"), QStringLiteral("7"), name);
    condition(QStringLiteral("2"), QStringLiteral("-3"), QStringLiteral("乙"));
    condition(QStringLiteral("3"), QStringLiteral("123456"), QStringLiteral("丙"));
    ASSERT_EQ(w->LBlist1()->ListCount(), 3);
    EXPECT_EQ(row(w->LBlist1(), 0), (QStringList{"    1", "    7", name}));
    EXPECT_EQ(row(w->LBlist1(), 1), (QStringList{"    2", "   -3", QStringLiteral("乙")}));
    EXPECT_EQ(row(w->LBlist1(), 2), (QStringList{"    3", "23456", QStringLiteral("丙")}));
    EXPECT_EQ(w->PMsryConditionOf(1)->currentText(), name);

    // A double click loads a row for change; the save changes it and adds nothing.
    w->LBlist1()->setListIndex(1);
    w->LBlist1_DoubleClick();
    EXPECT_EQ(w->EFnoInCondition()->text(), QStringLiteral("-3"));
    typeIn(w->EFconditionName(), QStringLiteral("乙改"));
    QTest::keyClick(w->EFconditionName(), Qt::Key_Return);
    ASSERT_EQ(w->LBlist1()->ListCount(), 3);
    EXPECT_EQ(w->LBlist1()->Cell(1, 3), QStringLiteral("乙改"));
    EXPECT_EQ(w->selectedU_CODEcondition, 0);

    // A process on the first condition of each group holds them.
    w->TPmain()->setCurrentIndex(1);
    typeIn(w->EFprocessNo(), QStringLiteral("1"));
    typeIn(w->EFprocessName(), name);
    QTest::keyClick(w->EFprocessName(), Qt::Key_Return);
    ASSERT_EQ(w->LBlist2()->ListCount(), 1);
    EXPECT_EQ(row(w->LBlist2(), 0), (QStringList{"    1", name}));
    w->TPmain()->setCurrentIndex(0);
    condition(QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("予備"));
    ASSERT_EQ(w->LBlist1()->ListCount(), 4);
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        DialogScript dialogs;
        if (!shift) dialogs.button(QStringLiteral("指定された行を削除しますか？"), 2);
        dialogs.button(QStringLiteral("すでに工事名称が入力されているので削除できません"), 1);
        pressDelete(w->LBlist1(), 0, shift);
        EXPECT_EQ(w->LBlist1()->ListCount(), 4);
    }
    // Shift skips the question for a condition no process uses.
    w->LBlist1()->setListIndex(1);
    const qint32 unused = w->LBlist1()->selectedU_CODE();
    pressDelete(w->LBlist1(), 1, true);
    EXPECT_EQ(w->LBlist1()->ListCount(), 3);
    EXPECT_FALSE(app_->MSTsryCondition->recordOf(unused));
}

TEST_P(SryPriceWindow, ProcessesWithPricesAreNotDeletedAndAProductChangeStartsOver) {
    w->TPmain()->setCurrentIndex(1);
    typeIn(w->EFprocessNo(), QStringLiteral("007"));
    typeIn(w->EFprocessName(), QStringLiteral("研磨"));
    w->PBregistProcess()->click();
    ASSERT_EQ(w->LBlist2()->ListCount(), 1);
    EXPECT_EQ(w->LBlist2()->Cell(0, 1), QStringLiteral("    7"));
    DMSTsryPrice price;
    price.processNameU_CODE = w->LBlist2()->Cell(0, 0).toInt();
    requireDone(app_->MSTsryPrice->insertRecord(price));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("すでに単価などが入力されているので削除できません"), 1);
        pressDelete(w->LBlist2(), 0, true);
    }
    EXPECT_EQ(w->LBlist2()->ListCount(), 1);

    // Loaded for change, then another product: the entry starts over as a new one.
    w->LBlist2()->setListIndex(0);
    w->LBlist2_DoubleClick();
    EXPECT_GT(w->selectedU_CODEprocess, 0);
    DMSTprod other;
    other.Name = QStringLiteral("ボルト");
    const int bolt = insertedKey(app_->MSTprod->insertRecord(other));
    w->EFprod1()->setProdData(bolt, other.Name);
    emit w->EFprod1()->changeProdU_CODE();
    EXPECT_EQ(w->selectedU_CODEprocess, 0);
    EXPECT_EQ(w->EFprocessName()->text(), QString());
    EXPECT_EQ(w->LBlist2()->ListCount(), 0);
}

TALVEX_BOTH_ENGINES(SryPriceWindow);

}  // namespace
