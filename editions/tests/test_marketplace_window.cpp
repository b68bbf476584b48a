// The marketplace data window, offscreen: its opening check, its list's overrides and the
// display-category rebuild behind "データ", on both engines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "editions/LBprodMasterRKTN.h"
#include "editions/WprodMasterRKTN.h"
#include "editions/tests/MarketplaceTest.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/QUBRAseam.h"
#include "lib/ScreenArea.h"
#include "testsupport/DialogScript.h"

namespace {

const QString Y = QStringLiteral("\u00A5");

class MarketplaceWindow : public MarketplaceTest {
protected:
    void TearDown() override {
        if (App().WINprodMasterRKTN) delete App().WINprodMasterRKTN.data();
        MarketplaceTest::TearDown();
    }
    // Types a text into the cell being edited, one character (code point) a key.
    static void type(LBprodMasterRKTN* list, const QString& text) {
        for (uint c : text.toUcs4()) {
            QLineEdit* editor = list->ActiveCell();
            ASSERT_NE(editor, nullptr);
            const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
            if (c >= 0x20 && c < 0x7F)
                QTest::keyClick(editor, char(c));
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, ch, Qt::NoModifier);
        }
    }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    QString override(qint32 code) {
        return text(QStringLiteral("select RKTNcategoryDiff from TBLprod where U_CODE=?"), {code});
    }
};

// Faulty data: the faults are told and the window closes at once, nothing changed.
TEST_P(MarketplaceWindow, FaultsCloseTheWindowUnchanged) {
    product(QStringLiteral("A-1"), QStringLiteral("<b>シャツ:赤"), 1, 1, 1);
    const QVector<QStringList> before = rows(QStringLiteral("select * from TBLprod order by U_CODE"));
    DialogScript script;
    script.button(QStringLiteral("【品名または型番に < > が入っています】\rA-1"), 1);
    EXPECT_EQ(WprodMasterRKTN::open(), nullptr);
    EXPECT_EQ(script.pending(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().WINprodMasterRKTN.isNull());
    EXPECT_EQ(rows(QStringLiteral("select * from TBLprod order by U_CODE")), before);
}

// Clean data: the window lists the prepared products; an override is stored exactly as
// typed and shown; Escape keeps what the cell shows again; a refused write puts the stored
// text back and is told; "データ" stores the items' display categories.
TEST_P(MarketplaceWindow, ListKeepsOverridesAndDataRebuilds) {
    const qint32 a = product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤:s:1"), 3000, 3000, 2);
    const qint32 b = product(QStringLiteral("K-1"), QStringLiteral("シャツ:青:s:1"), 3000, 3000, 1);
    const qint32 c = product(QStringLiteral("M-2"), QStringLiteral("帽子:白:h:1"), 1000, 800, 1);
    product(QStringLiteral("N-3"), QStringLiteral("靴:黒"), 1000, 1000, 0);
    WprodMasterRKTN* w = WprodMasterRKTN::open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(App().WINprodMasterRKTN, w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("楽天データ編集"));
    LBprodMasterRKTN* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->ListIndex(), -1);
    const QString path = QStringLiteral("定価商品") + Y + QStringLiteral("エービーシー") + Y;
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("k-1-1"));
    EXPECT_EQ(list->Cell(1, 2), QString());
    EXPECT_EQ(list->Cell(0, 8), path + QStringLiteral("赤"));
    EXPECT_EQ(list->Cell(1, 8), path + QStringLiteral("青"));
    EXPECT_EQ(list->Cell(2, 5), QStringLiteral("1,000"));
    EXPECT_EQ(list->Cell(0, 9), QStringLiteral("★"));
    // The main menu's button again only brings it forward.
    EXPECT_EQ(WprodMasterRKTN::open(), w);

    // Return opens the override; every change is stored at once.
    list->setListIndex(0);
    key(list, Qt::Key_Return);
    const QString name = QStringLiteral("O'Brien 'x \\ 𠮷");
    type(list, name);
    EXPECT_EQ(list->Cell(0, 8), path + name);
    EXPECT_EQ(override(a), name);
    // Return walks down the column; Escape there puts back and keeps the text of the start.
    key(list->ActiveCell(), Qt::Key_Return);
    type(list, QStringLiteral("-"));
    EXPECT_EQ(list->Cell(1, 8), QString());
    EXPECT_EQ(override(b), QStringLiteral("-"));
    key(list->ActiveCell(), Qt::Key_Escape);
    EXPECT_EQ(list->Cell(1, 7), QString());
    EXPECT_EQ(list->Cell(1, 8), path + QStringLiteral("青"));
    EXPECT_EQ(override(b), QString());

    // A write the database refuses: the cell shows the stored text again, the user is told.
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLprod"));
    {
        DialogScript script;
        script.acknowledgeNotices();
        list->setListIndex(2);
        key(list, Qt::Key_Return);
        type(list, QStringLiteral("Z"));
        EXPECT_EQ(list->Cell(2, 7), QString());
        EXPECT_EQ(override(c), QString());
        EXPECT_FALSE(script.shown().isEmpty());
        key(list->ActiveCell(), Qt::Key_Escape);
    }
    exec("drop trigger refuse", {});

    // Characters the code page lacks are told of, file by file.
    DialogScript notices;
    notices.acknowledgeNotices();
    QTest::mouseClick(w->PBmakeAllData, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(QUBRAexportWriter::desktopPath(QStringLiteral("item-2.csv"))));
    EXPECT_EQ(text(QStringLiteral("select RKTNdateLastSend from TBLdefParam")), now());
    const QString arrival =
        QStringLiteral("新着商品") + Y + QStringLiteral("2026/11/10") + Y + QStringLiteral("エービーシー");
    EXPECT_EQ(
        rows(QStringLiteral("select U_CODE,RKTNitemCat from TBLprod where RKTNkataban<>'' order by U_CODE")),
        (QVector<QStringList>{
            {QString::number(a), arrival + "\r" + path + name + "\r" + path + "青\r"},
            {QString::number(b), ""},
            {QString::number(c), arrival + "\r" + QStringLiteral("セール品") + Y +
                                     QStringLiteral("【SALE】エービーシー") + Y + "白\r"}}));
}

// A Desktop where the fifth file cannot be made: told once, no time recorded, the window stays.
TEST_P(MarketplaceWindow, DataThatCannotBeWrittenIsTold) {
    product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤"), 3000, 3000, 2);
    WprodMasterRKTN* w = WprodMasterRKTN::open();
    ASSERT_NE(w, nullptr);
    const QString blocked = QUBRAexportWriter::desktopPath(QStringLiteral("PICT-DEL-GOLD.csv"));
    QFile::remove(blocked);
    ASSERT_TRUE(QDir().mkpath(blocked));
    DialogScript script;
    script.acknowledgeNotices();
    const int beeps = QUBRAseam::beepCount();
    w->PBmakeAllData->click();
    QDir(blocked).removeRecursively();
    EXPECT_TRUE(script.wasShown(QStringLiteral("エラーです。ファイルの作成は行われませんでした。")));
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(text(QStringLiteral("select RKTNdateLastSend from TBLdefParam")), QStringLiteral("<null>"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(text(QStringLiteral("select RKTNitemCat from TBLprod")).isEmpty());
}

// At 1366 x 768, a sale row's category path and, once an upload is settled, its new-arrival
// mark show whole in the list's own font, without a sideways scroll bar; the window that
// asked comes up active.
TEST_P(MarketplaceWindow, PathsAndNewArrivalsShowWholeAfterTheUploadIsSettled) {
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768)}});
    const auto screens = qScopeGuard([] { setScreenAreasForTests(std::nullopt); });
    product(QStringLiteral("K-1"), QStringLiteral("シャツ:ステンレスの長い名前の色・サイズ 90cm 前後:s:1"),
            3000, 2000, 2);
    WprodMasterRKTN* w = WprodMasterRKTN::open();
    ASSERT_NE(w, nullptr);
    {
        DialogScript script;
        script.acknowledgeNotices();
        w->PBmakeAllData->click();
    }
    w->PBreturn->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        DialogScript script;
        script.button(QStringLiteral("アップロードは正しく完了しましたか"), 2);
        w = WprodMasterRKTN::open();
        EXPECT_EQ(script.pending(), 0);
    }
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    LBprodMasterRKTN* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_TRUE(list->Cell(0, 8).endsWith(QStringLiteral("ステンレスの長い名前の色・サイズ 90cm 前後")))
        << list->Cell(0, 8).toStdString();
    EXPECT_EQ(list->Cell(0, 9), QStringLiteral("新(") + QUBRAtoday().toString(u"yyyy-MM-dd") + u')');
    for (const int c : {8, 9}) {
        SCOPED_TRACE(c);
        const QStyleOptionViewItem shown = list->cellOption(0, c);
        EXPECT_EQ(QUBRAlistDelegate::cutText(shown), QString());
        EXPECT_EQ(shown.font.pointSizeF(), list->font().pointSizeF());
    }
    EXPECT_LE(w->width(), 1366 - 80);
    EXPECT_LE(list->widthForColumns(), list->width());
}

// An override typed longer than its column, and the path it lengthens, show whole at once,
// while it is typed and after Return; the window widens with them, as it does at the load.
TEST_P(MarketplaceWindow, APathLengthenedByItsOverrideShowsWholeAtOnce) {
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768)}});
    const auto screens = qScopeGuard([] { setScreenAreasForTests(std::nullopt); });
    product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤:s:1"), 3000, 3000, 2);
    WprodMasterRKTN* w = WprodMasterRKTN::open();
    ASSERT_NE(w, nullptr);
    LBprodMasterRKTN* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 1);
    const int before = w->width();
    const auto whole = [list](int column) { return QUBRAlistDelegate::cutText(list->cellOption(0, column)); };
    list->setListIndex(0);
    key(list, Qt::Key_Return);
    const QString typed = QStringLiteral("ステンレスの長い名前の色・サイズ 90cm 前後");
    type(list, typed);
    EXPECT_TRUE(list->Cell(0, 8).endsWith(typed));
    for (const int c : {7, 8}) EXPECT_EQ(whole(c), QString()) << "column " << c << " while typing";
    key(list->ActiveCell(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->ActiveCell() == nullptr; }));  // closed queued
    for (const int c : {7, 8}) EXPECT_EQ(whole(c), QString()) << "column " << c << " after Return";
    EXPECT_GT(w->width(), before);
    EXPECT_LE(w->width(), 1366 - 80);
    EXPECT_EQ(override(list->Cell(0, 0).toInt()), typed);
}

// The layout follows the window's size; the close command presses 戻る.
TEST_P(MarketplaceWindow, LayoutFollowsTheSize) {
    product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤"), 3000, 3000, 2);
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)}});
    WprodMasterRKTN* w = WprodMasterRKTN::open();
    setScreenAreasForTests(std::nullopt);
    ASSERT_NE(w, nullptr);
    // As high as the screen leaves less 80, as wide as laid out; wider up to the screen less 80.
    EXPECT_EQ(w->size(), QSize(950, 975));
    EXPECT_EQ(w->maximumSize(), QSize(1840, 975));
    EXPECT_EQ(w->minimumSize(), QSize(950, 500));
    w->resize(1000, 600);
    EXPECT_EQ(w->PBreturn->x(), 910);
    EXPECT_EQ(w->PBmakeAllData->x(), 828);
    EXPECT_EQ(w->LBlist->geometry(), QRect(20, 59, 960, 521));
    w->PBreturn->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().WINprodMasterRKTN.isNull());
}

TALVEX_BOTH_ENGINES(MarketplaceWindow);

}  // namespace
