#pragma once

#include <QDateTime>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "testsupport/CompanyClose.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/TestAppContext.h"
#include "testsupport/UserTyping.h"

// A company with the small masters and the settings row, a test application context with
// its table objects and a company settings file of its own, and the user's moves on
// a list edited in place.
class MastersAppTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        QUBRAruntimeDefSys.filePathSysUnique = settingsDir_.filePath(QStringLiteral("_def01.dat"));
        startApp();
        requireDone(app_->MSTshiten->checkTable(true));
        requireDone(app_->MSTstaff->checkTable(true));
        requireDone(app_->MSTcatProd->checkTable(true));
        requireDone(app_->MSTunit->checkTable(true));
        requireDone(app_->MSTcatMoney->checkTable(true));
        requireDone(app_->MSTtax->checkTable(true));
        requireDone(app_->MSTdefParam->checkTable(true));
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    }
    void TearDown() override {
        deleteTheClosedWindows();
        app_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }
    // The application context as a start of the program makes it: table objects, the
    // workstation's defaults from the settings file.
    void startApp() {
        app_ = std::make_unique<TestAppContext>();
        app_->DruntimeDefUnique = std::make_unique<DruntimeDefUnique>();
    }

    // A value as text alike on both engines: flags "true"/"false", dates "yyyy-MM-dd HH:mm:ss".
    static QString valueText(const QUBRArecordSet& rs, int row, int column) {
        const QUBRAfield f(rs.row(row).at(column), rs.localFile());
        const QString name = rs.columnNames().at(column);
        if (name.startsWith(QLatin1String("FLG"), Qt::CaseInsensitive))
            return QUBRAcnvBooleanToNameStr(f.BooleanValue());
        if (name.startsWith(QLatin1String("DATE"), Qt::CaseInsensitive)) return f.DateXvalue();
        return f.UTF8value();
    }
    // The single text of a select.
    static QString textOf(const QString& sql, const QVariantList& values = {}) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        return rs.RecordCount() > 0 ? valueText(rs, 0, 0) : QStringLiteral("<none>");
    }
    static QVector<QStringList> rows(const QString& sql, const QVariantList& values = {}) {
        QVector<QStringList> out;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList r;
            for (int c = 0; c < rs.row(i).size(); ++c) r << valueText(rs, i, c);
            out << r;
        }
        return out;
    }
    static QPoint cellPoint(QUBRAlistBox& list, int row, int column) {
        return list.visualRect(list.model()->index(row, column)).center();
    }
    // Clicks a cell, types over its text and leaves it with Return.
    static void typeInCell(QUBRAlistBox& list, int row, int column, const QString& text) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellPoint(list, row, column));
        QLineEdit* editor = list.ActiveCell();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), list.Cell(row, column)) << "the whole text selected";
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(closed(list));
    }
    // Return and Escape close a cell's editor queued.
    [[nodiscard]] static bool closed(QUBRAlistBox& list) {
        return QTest::qWaitFor([&] { return list.ActiveCell() == nullptr; });
    }
    static void toggle(QUBRAlistBox& list, int row, int column) {
        const QRect cell = list.visualRect(list.model()->index(row, column));
        QStyleOptionViewItem option;
        option.rect = cell;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    }
    static void clickHeading(QUBRAlistBox& list, int c) {
        QHeaderView* h = list.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    static int rowOfCode(const QUBRAlistBox& list, qint64 code) {
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.Cell(r, 0).toLongLong() == code) return r;
        return -1;
    }

    QTemporaryDir settingsDir_;
    std::unique_ptr<TestAppContext> app_;
};
