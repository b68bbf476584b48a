/*
 * Drives the postal-code look-up and the dictionary loader window against a small four-row table
 * which the fixture rebuilds before each test. The look-up tests answer the address choice either
 * from a DialogScript or by sending keys and clicks to the real picker from a timer, since
 * searchData returns only once the choice is made. The loader tests script the file choice, start
 * the window and wait on a QPointer until it is gone. The row count then tells whether the table
 * was replaced whole or left as it was.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAserverSession.h"
#include "lib/WqubraZIPload.h"
#include "lib/WqubraZIPselect.h"
#include "lib/QUBRAzipDictionary.h"
#include "testsupport/CompanyTest.h"

namespace {

// Runs `act` on the picker once it is waiting; fails the test instead of hanging.
void whenPickerWaits(std::function<void(WqubraZIPselect&)> act) {
    // On the heap because this function returns before the first tick: callers arm it, then make
    // the blocking look-up, whose wait runs the timer.
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, act, started] {
        WqubraZIPselect& p = WqubraZIPselect::shared();
        if (p.isVisible() && p.isInModalWait()) {
            // Stopped before `act`, which may end the wait or run events itself; a further tick
            // would act on the picker twice.
            poll->stop();
            poll->deleteLater();
            act(p);
        } else if (started->elapsed() > 10000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "picker never waited";
        }
    });
    poll->start(10);
    // A picker that does not end its wait fails the test instead of hanging it.
    QTimer::singleShot(15000, [] {
        WqubraZIPselect& p = WqubraZIPselect::shared();
        if (p.isVisible()) {
            ADD_FAILURE() << "picker left waiting";
            p.hide();
        }
    });
}

class ZipWindows : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // The first line is the number of rows. Three rows share 100-0001 and so need a choice;
        // 150-0002 has a single address.
        const QString text = QStringLiteral(
            "4\n100\t0001\t千代田区 一番地\n100\t0001\t千代田区 二番地\n"
            "100\t0001\t千代田区 三番地\n150\t0002\t渋谷区\n");
        path_ = dir_.path() + QStringLiteral("/zip.txt");
        QFile f(path_);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        // Closed before the read below, so that no text is still sitting in the write buffer.
        f.close();
        QVector<QUBRAzipDictionary::Record> records;
        QString error;
        ASSERT_TRUE(QUBRAzipDictionary::read(path_, records, error));
        ASSERT_DONE(QUBRAzipDictionary::replaceTable(records, nullptr));
    }
    // A file whose load takes a while.
    void writeBigFile() {
        // The count line matches the rows that follow. Row 1234 becomes "234", "1234", "X". Only
        // the file changes here: the table keeps the four rows from SetUp until a load replaces
        // them.
        QByteArray big = QByteArray::number(kBig) + '\n';
        for (int i = 0; i < kBig; ++i)
            big += QByteArray::number(i % 1000) + '\t' + QByteArray::number(i) + "\tX\n";
        QFile f(path_);
        f.open(QIODevice::WriteOnly);
        f.write(big);
        f.close();
    }
    static constexpr int kBig = 200000;
    int rows() { return QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from TBLqubraZIP")).RecordCount(); }

    QTemporaryDir dir_;
    QString path_;
};

TEST_P(ZipWindows, SeveralAddressesAreOfferedInOrderThroughTheSeam) {
    DialogScript dialogs;
    // The second of three addresses is picked, so a look-up that simply returned the first match
    // would fail.
    dialogs.path(QStringLiteral("取引先検索"), QStringLiteral("千代田区 二番地"));
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("100"), QStringLiteral("0001")),
              QStringLiteral("千代田区 二番地"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, QUBRAdialogKind::Choice);
    EXPECT_EQ(dialogs.shown()[0].buttons,
              (QStringList{QStringLiteral("千代田区 一番地"), QStringLiteral("千代田区 二番地"),
                           QStringLiteral("千代田区 三番地")}));
    // One address: no picker.
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("150"), QStringLiteral("0002")),
              QStringLiteral("渋谷区"));
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_P(ZipWindows, RealPickerAnswersReturnEscapeAndCancel) {
    struct Case {
        std::function<void(WqubraZIPselect&)> act;
        QString expected;
    };
    const QVector<Case> cases = {
        {[](WqubraZIPselect& p) { QTest::keyClick(p.LBlist(), Qt::Key_Return); },
         QStringLiteral("千代田区 一番地")},
        {[](WqubraZIPselect& p) {
             QTest::keyClick(p.LBlist(), Qt::Key_Down);
             QTest::keyClick(p.LBlist(), Qt::Key_Enter);
         },
         QStringLiteral("千代田区 二番地")},
        {[](WqubraZIPselect& p) { QTest::keyClick(p.LBlist(), Qt::Key_Escape); }, QString()},
        {[](WqubraZIPselect& p) { QTest::mouseClick(p.PBcancel(), Qt::LeftButton); }, QString()},
    };
    const RealDialogs real({QUBRAdialogKind::Choice});
    for (const Case& c : cases) {
        // Stays -1 if the picker never came up, which the check for 3 below then catches.
        int rowsShown = -1;
        // Armed before searchData, which blocks. Capturing by reference holds because the action
        // runs inside that call, while this pass's locals are alive.
        whenPickerWaits([&](WqubraZIPselect& p) {
            rowsShown = p.LBlist()->ListCount();
            c.act(p);
        });
        EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("100"), QStringLiteral("0001")), c.expected);
        EXPECT_EQ(rowsShown, 3);  // a reused picker shows only this look-up's rows
        EXPECT_FALSE(WqubraZIPselect::shared().isVisible());
        EXPECT_EQ(WqubraZIPselect::shared().LBlist()->ListCount(), 0);
    }
}

TEST_P(ZipWindows, LoaderWindowLoadsTheChosenFileOrChangesNothing) {
    {
        DialogScript dialogs;
        dialogs.path(QStringLiteral("郵便番号辞書"), QString());  // cancelled
        QPointer<WqubraZIPload> w = WqubraZIPload::instance();
        w->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
        EXPECT_EQ(rows(), 4);
    }
    QFile f(path_);
    f.open(QIODevice::WriteOnly);
    f.write("1\n530\t0001\t大阪市北区梅田\n");
    f.close();
    DialogScript dialogs;
    dialogs.path(QStringLiteral("郵便番号辞書"), path_);
    QPointer<WqubraZIPload> w = WqubraZIPload::instance();
    // Attached before start(), as a short load could signal before a later spy was listening.
    QSignalSpy finished(w.data(), &WqubraZIPload::loadFinished);
    w->start();
    // One row may load before start() returns, so both a working and a finished loader are
    // accepted.
    EXPECT_TRUE(w->isWorking() || finished.count() == 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 20000));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    // One row, not five: the load replaces the table instead of adding to it.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("530"), QStringLiteral("0001")),
              QStringLiteral("大阪市北区梅田"));
}

TEST_P(ZipWindows, ClosingTheLoaderStopsItAndKeepsTheOldDictionary) {
    writeBigFile();
    DialogScript dialogs;
    dialogs.path(QStringLiteral("郵便番号辞書"), path_);
    QPointer<WqubraZIPload> w = WqubraZIPload::instance();
    w->start();
    QTest::qWait(50);
    w->close();
    // close() may destroy the window or only hide it; the null test comes first so that a
    // destroyed one is not dereferenced.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    QTest::qWait(50);
    EXPECT_EQ(rows(), 4);
}

// The program's end, while a load is at work, stops the load and joins its worker before the
// database layer goes; the dictionary is whole.
TEST_P(ZipWindows, TheRunsEndStopsALoadAtWorkAndJoinsItsWorker) {
    writeBigFile();
    DialogScript dialogs;
    dialogs.path(QStringLiteral("郵便番号辞書"), path_);
    QPointer<WqubraZIPload> w = WqubraZIPload::instance();
    QSignalSpy finished(w.data(), &WqubraZIPload::loadFinished);
    w->start();
    // Its first rows are being written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w || w->PB01()->value() > 0; }, 60000));
    // The wait above also ends when the window has gone; that means the load finished too early to
    // be interrupted.
    ASSERT_FALSE(w.isNull());
    ASSERT_TRUE(QUBRAserverSession::endRun());
    // Checked with no event loop run in between, so the work must have ended within endRun()
    // itself.
    EXPECT_FALSE(w->isWorking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 20000));
    // The spy keeps its records after the window is destroyed.
    ASSERT_EQ(finished.count(), 1);
    // Stopped, the old dictionary kept; or, should it have ended just first, the new one whole.
    if (finished[0][0].toBool()) {
        // Only 200000 or 4 rows can pass; any number between would be a half-written dictionary.
        EXPECT_EQ(rows(), kBig);
    } else {
        EXPECT_EQ(finished[0][1].toString(), QStringLiteral("中止しました。"));
        EXPECT_EQ(rows(), 4);
    }
}

TALVEX_BOTH_ENGINES(ZipWindows);

}  // namespace
