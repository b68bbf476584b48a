#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "controls/EFcustBase.h"
#include "controls/EFcustS.h"
#include "controls/EFcustU.h"
#include "controls/LBcustSearch.h"
#include "masters/tests/PickerTest.h"
#include "controls/WsearchCust.h"
#include "testsupport/UserTyping.h"

namespace {

const QColor kPink(0xFF, 0xEE, 0xEE);
const QColor kWhite(0xFF, 0xFF, 0xFF);

class CustPickers : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        yamada =
            addCust({QStringLiteral("山田 商事"), QStringLiteral("ヤマダショウジ"), true, false,
                     QStringLiteral("03-1111-2222"), QStringLiteral("東京都"), QStringLiteral("千代田区")});
        yamaki = addCust({QStringLiteral("山木工業"), QStringLiteral("ヤマキコウギョウ"), true, true,
                          QStringLiteral("06-3333-4444")});
        kawada = addCust({QStringLiteral("川田物産"), QStringLiteral("カワダブッサン"), false, true});
        percent = addCust({QStringLiteral("50%商会"), QStringLiteral("ゴジュウ"), true, false});
        fifty = addCust({QStringLiteral("500円堂"), QStringLiteral("ゴヒャク"), true, false});
        under = addCust({QStringLiteral("A_B"), QStringLiteral("エービー"), true, false});
        plain = addCust({QStringLiteral("AXB"), QStringLiteral("エーエックスビー"), true, false});
    }

    // Codes of the rows a list shows, top to bottom.
    static QList<int> codes(const QUBRAlistBox& list) {
        QList<int> out;
        for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, 0).toInt();
        return out;
    }

    int yamada = 0, yamaki = 0, kawada = 0, percent = 0, fifty = 0, under = 0, plain = 0;
};

// A single match is handed back at once; several fill the list in reading order, on the side asked.
TEST_P(CustPickers, SearchListPicksASingleMatchOrListsTheSide) {
    QWidget host;
    auto* list = new LBcustSearch(&host);
    struct Case {
        QString text;
        int side;
        int result;
        QList<int> rows;
    };
    const QVector<Case> cases = {
        {QStringLiteral("やまだ"), 1, yamada, {}},         // hiragana finds the katakana reading
        {QStringLiteral("ﾔﾏ"), 1, 0, {yamaki, yamada}},    // half-width kana, reading order
        {QStringLiteral("ヤマ"), 2, yamaki, {}},           // the supplier side has one of them
        {QStringLiteral("　 "), 2, 0, {kawada, yamaki}},   // blank: the whole side
        {QStringLiteral("ヤマ"), 0, 0, {yamaki, yamada}},  // no side: both
        {QStringLiteral("03-1111"), 1, yamada, {}},        // a phone number, dashes ignored
        {QStringLiteral("000003"), 2, kawada, {}},         // the partner's number
        {QStringLiteral("ないもの"), 1, 0, {}},
    };
    for (const Case& c : cases) {
        list->DeleteAllRows();
        list->AddRow(QStringLiteral("old"));
        EXPECT_EQ(list->loadData(c.text, c.side), c.result) << c.text.toStdString();
        if (c.result > 0) {
            EXPECT_EQ(list->ListCount(), 1) << "a single match leaves the list untouched";
        } else {
            EXPECT_EQ(codes(*list), c.rows) << c.text.toStdString();
            EXPECT_EQ(list->ListIndex(), -1);
        }
    }
    // Cells: blanks removed, full width folded, the address joined.
    ASSERT_EQ(list->loadData(QStringLiteral("ヤマ"), 1), 0);
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("山田商事"));
    EXPECT_EQ(list->Cell(1, 2), QStringLiteral("東京都千代田区"));
    EXPECT_EQ(list->Cell(1, 3), QStringLiteral("03-1111-2222"));
}

// Pattern characters typed by the user match only themselves.
TEST_P(CustPickers, SearchWordsMatchLiterally) {
    QWidget host;
    auto* list = new LBcustSearch(&host);
    EXPECT_EQ(list->loadData(QStringLiteral("50%"), 1), percent);
    EXPECT_EQ(list->loadData(QStringLiteral("A_B"), 1), under);
    EXPECT_EQ(list->loadData(QStringLiteral("AXB"), 1), plain);
    const int slash = addCust({QStringLiteral("C\\D"), QStringLiteral("シーディー"), true, false});
    addCust({QStringLiteral("CD"), QStringLiteral("シーディー2"), true, false});
    EXPECT_EQ(list->loadData(QStringLiteral("C\\D"), 1), slash);
    EXPECT_EQ(list->loadData(QStringLiteral("%"), 1), percent);
    (void)fifty;
}

// The dialog answers by the seam: the row chosen, cancel, or a confirm with no row.
TEST_P(CustPickers, DialogReturnsTheChoiceCancelOrNothing) {
    {
        DialogScript dialogs;
        dialogs.path(QStringLiteral("取引先検索"), QStringLiteral("山田商事"));
        WsearchCust d;
        EXPECT_EQ(d.mainLoop(QStringLiteral("ヤマ"), 1), yamada);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].buttons,
                  (QStringList{QStringLiteral("山木工業"), QStringLiteral("山田商事")}));
    }
    {
        DialogScript dialogs;
        dialogs.path(QStringLiteral("取引先検索"), QString());
        WsearchCust d;
        EXPECT_EQ(d.mainLoop(QStringLiteral("ヤマ"), 1), -1);
    }
    {
        DialogScript dialogs;  // one match: nothing is asked
        WsearchCust d;
        EXPECT_EQ(d.mainLoop(QStringLiteral("カワダ"), 2), kawada);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

// The real dialog with real keys: Return with no row ends it with no choice, arrows and Return pick,
// Escape, "中止" and a double click.
TEST_P(CustPickers, RealDialogFollowsItsKeys) {
    struct Case {
        std::function<void(WsearchDialog&)> act;
        int expected;
    };
    const QVector<Case> cases = {
        {[](WsearchDialog& d) {
             // Nothing looks chosen: no row is selected, nor framed as the current one.
             d.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
             ASSERT_TRUE(d.LBlist()->hasFocus());
             EXPECT_EQ(d.LBlist()->ListIndex(), -1);
             EXPECT_FALSE(d.LBlist()->currentIndex().isValid());
             QTest::keyClick(d.LBlist(), Qt::Key_Return);  // no row highlighted: no choice
         },
         0},
        {[](WsearchDialog& d) {
             QTest::keyClick(d.LBlist(), Qt::Key_Down);
             EXPECT_EQ(d.STselectedInfo()->text(), QStringLiteral("【山木工業】"));
             QTest::keyClick(d.LBlist(), Qt::Key_Down);
             EXPECT_EQ(d.STselectedInfo()->text(), QStringLiteral("【山田商事】"));
             QTest::keyClick(d.LBlist(), Qt::Key_Enter);
         },
         yamada},
        {[](WsearchDialog& d) {
             EXPECT_EQ(d.STselectedInfo()->text(), QStringLiteral("-"));
             QTest::keyClick(d.LBlist(), Qt::Key_Escape);
         },
         -1},
        {[](WsearchDialog& d) { QTest::mouseClick(d.PBcancel(), Qt::LeftButton); }, -1},
        {[](WsearchDialog& d) {
             QWidget* vp = d.LBlist()->viewport();
             const QPoint at = d.LBlist()->visualRect(d.LBlist()->model()->index(0, 1)).center();
             QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(at.x(), vp->height() - 5));  // below the rows
             EXPECT_TRUE(d.isVisible());
             QTest::mouseClick(vp, Qt::LeftButton, {}, at);
             QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
         },
         yamaki},
    };
    const RealDialogs real({QUBRAdialogKind::Choice});
    for (const Case& c : cases) {
        whenDialogWaits(c.act);
        WsearchCust d;
        EXPECT_EQ(d.mainLoop(QStringLiteral("ヤマ"), 1), c.expected);
        EXPECT_FALSE(d.isVisible());
    }
}

// A window holding a customer field, a supplier field and a field of no side.
class CustFieldWindow {
public:
    CustFieldWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(u = new EFcustU);
        layout->addWidget(s = new EFcustS);
        layout->addWidget(any = new EFcustBase);
        for (EFcustBase* f : {static_cast<EFcustBase*>(u), static_cast<EFcustBase*>(s), any})
            f->setKeyDownHandler([this, f](const QString& key) {
                keys << QStringLiteral("%1:%2")
                            .arg(f == u   ? "u"
                                 : f == s ? "s"
                                          : "any")
                            .arg(int(key[0].unicode()));
                return false;
            });
        QObject::connect(u, &EFcustU::open, [this] { u->FLGneedWait = true; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    EFcustU* u;
    EFcustS* s;
    EFcustBase* any;
    QStringList keys;
};

TEST_P(CustPickers, FieldsOpenOnTheirSide) {
    CustFieldWindow w;
    EXPECT_EQ(w.u->custCat, 1);
    EXPECT_EQ(w.s->custCat, 2);
    EXPECT_EQ(w.any->custCat, 0);
    EXPECT_TRUE(w.u->FLGneedWait) << "the window's open handler runs after the reset";
    EXPECT_EQ(w.u->custU_CODE, 0);
    EXPECT_TRUE(w.u->text().isEmpty());
}

// A typed word, number or phone number ends with the right partner: at once for one
// match, through the dialog for several, and nothing for none.
TEST_P(CustPickers, FieldEndsWithTheRightPartner) {
    CustFieldWindow w;
    QSignalSpy changed(w.s, &EFcustBase::changeCustU_CODE);

    // One supplier matches: picked without a dialog, the Return passed on.
    DialogScript dialogs;
    w.s->setFocus();
    typeText(w.s, QStringLiteral("かわだ"));
    changed.clear();
    QTest::keyClick(w.s, Qt::Key_Return);
    EXPECT_EQ(w.s->custU_CODE, kawada);
    EXPECT_EQ(w.s->text(), QStringLiteral("川田物産"));
    EXPECT_EQ(w.s->palette().color(QPalette::Base), kWhite);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(w.keys, QStringList{QStringLiteral("s:13")});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Chosen: Return only passes the key on, even after typing over the name.
    QTest::keyClicks(w.s, QStringLiteral("x"));
    QTest::keyClick(w.s, Qt::Key_Enter);
    EXPECT_EQ(w.s->custU_CODE, kawada);
    EXPECT_EQ(w.keys.last(), QStringLiteral("s:3"));

    // Emptied: armed again.
    changed.clear();
    w.s->selectAll();
    QTest::keyClick(w.s, Qt::Key_Delete);
    EXPECT_EQ(w.s->custU_CODE, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(w.s->palette().color(QPalette::Base), kPink);

    // The customer field with several matches asks; FLGneedWait keeps the Return.
    dialogs.path(QStringLiteral("取引先検索"), QStringLiteral("山田商事"));
    w.keys.clear();
    w.u->setFocus();
    typeText(w.u, QStringLiteral("ﾔﾏ"));
    QTest::keyClick(w.u, Qt::Key_Return);
    EXPECT_EQ(w.u->custU_CODE, yamada);
    EXPECT_EQ(w.u->text(), QStringLiteral("山田 商事"));
    EXPECT_TRUE(w.keys.isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].buttons.size(), 2) << "a customer field never offers a supplier-only row";

    // None: the dialog opens on an empty list; cancelling leaves the field as it was.
    dialogs.path(QStringLiteral("取引先検索"), QString());
    w.any->setFocus();
    typeText(w.any, QStringLiteral("ないもの"));
    QTest::keyClick(w.any, Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown()[1].buttons.isEmpty());
    EXPECT_EQ(w.any->custU_CODE, 0);
    EXPECT_EQ(w.any->text(), QStringLiteral("ないもの"));
    EXPECT_TRUE(w.any->hasFocus());
    EXPECT_TRUE(w.any->searchEnabled());

    // Other keys are never taken.
    w.keys.clear();
    QTest::keyClick(w.any, Qt::Key_A);
    EXPECT_TRUE(w.keys.isEmpty());
}

// The whole of a chosen partner's text typed over, however it was selected and however
// the new text came, is a new search word: the partner is dropped at once (the window
// told, the field pink), and Return finds the partner the word names.
TEST_P(CustPickers, TheWholeTextTypedOverIsANewSearch) {
    const struct {
        const char* how;
        std::function<void(EFcustBase*)> typeOver;
    } ways[] = {
        {"a click, Ctrl+A and keys",
         [](EFcustBase* f) {
             QTest::mouseClick(f, Qt::LeftButton, {}, f->rect().center());
             QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
             typeText(f, QStringLiteral("ﾔﾏｷ"));
         }},
        {"the selection of the focus coming in",
         [](EFcustBase* f) {
             f->clearFocus();
             f->setFocus(Qt::TabFocusReason);
             typeText(f, QStringLiteral("やまき"));
         }},
        {"a paste",
         [](EFcustBase* f) {
             f->selectAll();
             QApplication::clipboard()->setText(QStringLiteral("山木"));
             QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
         }},
        {"an input-method commit",
         [](EFcustBase* f) {
             f->selectAll();
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("ヤマキ"));
             QApplication::sendEvent(f, &commit);
         }},
        {nameOf(ReplaceBy::MenuPaste),
         [](EFcustBase* f) { replaceWhole(f, QStringLiteral("山木"), ReplaceBy::MenuPaste); }},
        {"a drop on it",
         [](EFcustBase* f) {
             f->selectAll();
             dropText(f, QStringLiteral("ヤマキ"), f->rect().center());
         }},
    };
    CustFieldWindow w;
    QSignalSpy changed(w.any, &EFcustBase::changeCustU_CODE);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        w.any->setFocus();
        w.any->setCustData(kawada, QStringLiteral("川田物産"));
        changed.clear();
        way.typeOver(w.any);
        EXPECT_NE(w.any->text(), QStringLiteral("川田物産"));
        EXPECT_EQ(w.any->custU_CODE, 0);
        EXPECT_TRUE(w.any->searchEnabled());
        EXPECT_EQ(w.any->palette().color(QPalette::Base), kPink);
        EXPECT_EQ(changed.count(), 1);
        DialogScript dialogs;
        QTest::keyClick(w.any, Qt::Key_Return);
        EXPECT_EQ(w.any->custU_CODE, yamaki);
        EXPECT_EQ(w.any->text(), QStringLiteral("山木工業"));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    // Typed into a part of it, the text keeps the partner (the name kept in front).
    w.any->setCustData(kawada, QStringLiteral("川田物産"));
    w.any->setSelection(2, 2);
    typeText(w.any, QStringLiteral("x"));
    EXPECT_EQ(w.any->custU_CODE, kawada);
    EXPECT_FALSE(w.any->searchEnabled());
}

// A picked partner whose row is gone shows the error text; setCustData sets either state.
TEST_P(CustPickers, FieldShowsAGoneRowAndTakesSetData) {
    CustFieldWindow w;
    QSignalSpy changed(w.any, &EFcustBase::changeCustU_CODE);
    w.any->setCustData(5, QStringLiteral("某社"));
    EXPECT_EQ(w.any->custU_CODE, 5);
    EXPECT_FALSE(w.any->searchEnabled());
    EXPECT_EQ(w.any->palette().color(QPalette::Base), kWhite);
    w.any->setCustData(0, QStringLiteral("ヤマ"));
    EXPECT_TRUE(w.any->searchEnabled());
    EXPECT_EQ(w.any->palette().color(QPalette::Base), kPink);
    EXPECT_GE(changed.count(), 2);

    // The partner chosen in the dialog is deleted before the field reads it back.
    const RealDialogs real({QUBRAdialogKind::Choice});
    whenDialogWaits([this](WsearchDialog& d) {
        QTest::keyClick(d.LBlist(), Qt::Key_Down);
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {yamaki}));
        QTest::keyClick(d.LBlist(), Qt::Key_Return);
    });
    changed.clear();
    w.any->setText(QStringLiteral("ヤマ"));
    w.any->setFocus();
    QTest::keyClick(w.any, Qt::Key_Return);
    EXPECT_EQ(w.any->custU_CODE, yamaki);
    EXPECT_EQ(w.any->text(), QStringLiteral("※　検索異常　※"));
    EXPECT_EQ(w.any->palette().color(QPalette::Base), kPink);
    EXPECT_FALSE(w.any->searchEnabled());
    EXPECT_EQ(changed.count(), 1);
}

TALVEX_BOTH_ENGINES(CustPickers);

}  // namespace
