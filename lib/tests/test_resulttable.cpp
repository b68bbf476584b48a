#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <QLineEdit>
#include <QHeaderView>

#include <algorithm>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAtableExport.h"
#include "lib/QUBRAtablePrinter.h"
#include "testsupport/ResultAssertions.h"

namespace {

using C = QUBRAcolumn;

QUBRAcurrency cur(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

// A small list: a hidden code tagged with its kind, a name, a date, a price that is
// whole or has two decimals, a counted amount, a tick and two carried values.
const QUBRAquery& items() {
    static const QUBRAquery q = [] {
        QUBRAquery q({
            C::shown(u"U_CODE", u"U_CODE")
                .from(u"T.U_CODE")
                .whole()
                .wide(u"0")
                .unsorted()
                .tagged({QStringLiteral("kind")}),
            C::shown(u"name", u"品名").from(u"T.name").wide(u"120").tagged({QStringLiteral("label")}),
            C::shown(u"date1", u"日付").from(u"T.date1").date().wide(u"80"),
            C::shown(u"price", u"単価")
                .from(u"T.price")
                .amount(u"###,###,##0", u"###,###,##0.00")
                .wide(u"70"),
            C::shown(u"amount", u"金額")
                .from(u"T.amount")
                .amount(u"###,###,##0;-###,###,##0")
                .counted()
                .wide(u"90"),
            C::shown(u"own", u"特価").from(u"T.own").amount(u"#,##0").missing(u"-----").wide(u"60"),
            C::shown(u"take", u"適").flag().wide(u"30").aligned(2).unsorted(),
            C::carried(u"kind").from(u"T.kind").whole(),
            C::carried(u"label"),
        });
        const int name = q.column(u"name");
        q.computing(u"label",
                    [name](const QUBRAresultRow& r) { return QVariant(r[name].toString() + u'!'); });
        return q;
    }();
    return q;
}

QUBRArecordSet stored(const QVector<QVector<QVariant>>& rows) {
    QUBRArecordSet rs;
    rs.setColumns(items().selectList().split(u','));
    rs.setLocalFile(true);
    for (const QVector<QVariant>& r : rows) rs.appendRow(r);
    return rs;
}

// The stored forms a select gives: texts with the stored tokens, doubles, date texts or
// none, and NULLs of a missing row.
QUBRAresultTable sample() {
    const int kind = items().column(u"kind");
    return items().read(stored({{5, QStringLiteral("棚<QUBRASQ>A"), QStringLiteral("2026-03-05 10:00:00"),
                                 1200.0, 1234567.5, 700.0, 4},
                                {3, QStringLiteral("机"), QVariant(), 2.675, -5000.0, QVariant(), 2},
                                {9, QStringLiteral("椅子"), QStringLiteral("2025-12-31 00:00:00"), 0.1, 0.3,
                                 0.0, QVariant()}}),
                        [=](QUBRAresultRow& r) { r[kind] = r[kind].toLongLong() * 10; });
}

TEST(ResultTable, ReadsTypedValuesByTheDeclaredColumns) {
    EXPECT_EQ(items().selectList(), QStringLiteral("T.U_CODE,T.name,T.date1,T.price,T.amount,T.own,T.kind"));
    const QUBRAresultTable t = sample();
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.value(0, 0).toLongLong(), 5);
    EXPECT_EQ(t.value(0, items().column(u"name")).toString(), QStringLiteral("棚'A"));
    EXPECT_EQ(t.value(0, items().column(u"label")).toString(), QStringLiteral("棚'A!"));
    EXPECT_EQ(t.value(0, items().column(u"date1")).toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(t.value(1, items().column(u"date1")).toDate(), QDate(1900, 1, 1)) << "no date";
    EXPECT_EQ(t.value(1, items().column(u"price")).value<QUBRAcurrency>(), cur("2.675"));
    EXPECT_TRUE(t.value(1, items().column(u"own")).isNull()) << "kept missing: the column names its text";
    EXPECT_EQ(t.value(2, items().column(u"kind")).toLongLong(), 0) << "a missing whole number reads 0";
    EXPECT_EQ(t.value(1, items().column(u"kind")).toLongLong(), 20) << "completed as it was read";

    const struct {
        int row;
        const char16_t* column;
        const char16_t* text;
    } texts[] = {{0, u"price", u"1,200"},   {1, u"price", u"2.68"},
                 {2, u"price", u"0.10"},    {0, u"amount", u"1,234,568"},
                 {1, u"amount", u"-5,000"}, {1, u"own", u"-----"},
                 {2, u"own", u"0"},         {0, u"date1", u"2026-03-05"},
                 {0, u"take", u""}};
    for (const auto& c : texts)
        EXPECT_EQ(t.text(c.row, items().column(c.column)), QString::fromUtf16(c.text)) << c.row;

    // Totals are exact: 1234567.5 - 5000 + 0.3, and only the rows asked for.
    const int amount = items().column(u"amount");
    EXPECT_EQ(t.sum(amount), cur("1229567.8"));
    EXPECT_EQ(t.totalText(amount), QStringLiteral("1,229,568"));
    EXPECT_EQ(t.sum(amount, [](const QUBRAresultRow& r) { return r[0].toLongLong() != 5; }), cur("-4999.7"));
}

TEST(ResultTable, NumbersAndDatesCompareByValue) {
    const QUBRAcolumn amount = C::shown(u"a", u"a").amount(u"###,###,##0");
    const QUBRAcolumn date = C::shown(u"d", u"d").date();
    const QVariant v200 = QVariant::fromValue(cur("200")), v1000 = QVariant::fromValue(cur("1000"));
    EXPECT_LT(QUBRAresultTable::compare(amount, v200, v1000), 0) << "as texts 1,000 would come first";
    EXPECT_GT(QUBRAresultTable::compare(amount, v1000, QVariant()), 0) << "missing values first";
    EXPECT_LT(QUBRAresultTable::compare(date, QDate(2025, 12, 31), QDate(2026, 1, 1)), 0);
}

// The one list model shows a result table: texts from values, tags from the tag
// columns, the declared alignments and tick boxes; a sort moves whole rows by value.
TEST(ResultTable, ListShowsTheTableAndSortsWholeRowsByValue) {
    QUBRAlistBox list;
    list.declareColumns(items().columns());
    EXPECT_EQ(list.ColumnCount(), 7);
    EXPECT_EQ(list.Heading(3), QStringLiteral("単価"));
    EXPECT_TRUE(list.listModel()->columnFitted(4));
    EXPECT_FALSE(list.listModel()->columnFitted(1));
    list.showTable(sample());
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.Cell(0, 4), QStringLiteral("1,234,568"));
    EXPECT_EQ(list.CellTag(1, 0).toString(), QStringLiteral("20"));
    EXPECT_EQ(list.CellTag(1, 1).toString(), QStringLiteral("机!")) << "the tag of a computed column";
    EXPECT_FALSE(list.CellTag(1, 2).isValid());
    EXPECT_EQ(list.CellAlignment(0, 4), 3);
    EXPECT_EQ(list.CellAlignment(0, 6), 2);
    EXPECT_EQ(list.CellType(0, 6), QUBRAlistModel::TypeCheckbox);
    EXPECT_EQ(list.listModel()->columnAlignment(4), 2) << "headings are centred";

    list.setCellCheck(1, 6, true);
    list.setCell(2, 1, QStringLiteral("書き換え"));
    list.setListIndex(1);
    list.listModel()->sortRows(3);  // by price: 0.10, 2.68, 1,200
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("9"));
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("書き換え")) << "a text set on a cell moves with its row";
    EXPECT_EQ(list.Cell(1, 0), QStringLiteral("3"));
    EXPECT_TRUE(list.CellCheck(1, 6));
    EXPECT_EQ(list.CellTag(1, 0).toString(), QStringLiteral("20"));
    EXPECT_EQ(list.ListIndex(), 1) << "the selection stays with its row";
    EXPECT_FALSE(list.listModel()->columnSortable(0));

    // The rows' values in list order; new values replace the texts set before.
    const QUBRAresultTable now = list.listModel()->table();
    EXPECT_EQ(now.value(0, 0).toLongLong(), 9);
    list.listModel()->setValues(0, sample().row(1));
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("机"));
}

// A re-read the person did not ask for (another workstation's change) keeps what they
// made of the list, each with its row by key however rows came, went or moved: the ticks,
// the selected row and current cell, the first row shown, the sideways scroll and the
// heading's sort, which orders the new rows too; only the figures change. While a cell is
// being typed in, the re-read waits for the edit to end.
TEST(ResultTable, AReReadKeepsWhatThePersonMadeOfTheListWithItsRows) {
    const QVector<QUBRAcolumn> columns{
        QUBRAcolumn::shown(u"code", u"コード").whole().wide(u"60"),
        QUBRAcolumn::shown(u"name", u"取引先").wide(u"300").editing(),
        QUBRAcolumn::shown(u"balance", u"残高").whole(u"#,##0").wide(u"300"),
        QUBRAcolumn::shown(u"check", u"CHK").flag().wide(u"40")};
    // Counterparts first..last but `gone`, each balance code × 100 but `raised`'s.
    const auto read = [&columns](int last, int gone, int raised, int by) {
        QUBRAresultTable t(columns);
        for (int c = 1; c <= last; ++c)
            if (c != gone) t.appendRow({c, QStringLiteral("取引先%1").arg(c), c * 100 + (c == raised ? by : 0), false});
        return t;
    };
    QUBRAlistBox list;
    list.declareColumns(columns);
    list.setDefaultRowHeight(20);
    list.resize(300, 240);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.showTable(read(60, 0, 0, 0));
    const auto rowOf = [&list](int code) {
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.Cell(r, 0) == QString::number(code)) return r;
        return -1;
    };
    const auto ticked = [&list] {
        QList<int> codes;
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.CellCheck(r, 3)) codes << list.Cell(r, 0).toInt();
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    // By balance, highest first; ten ticked, one selected, scrolled down and sideways.
    list.setHeadingSort({2, true});
    list.listModel()->sortRows(2, true);
    QList<int> ticks;
    for (int c = 41; c <= 50; ++c) {
        list.setCellCheck(rowOf(c), 3, true);
        ticks << c;
    }
    list.setListIndex(rowOf(45));
    list.setCurrentIndex(list.model()->index(rowOf(45), 2));
    list.setScrollPosition(rowOf(48));
    list.setScrollPositionX(120);
    ASSERT_EQ(list.ScrollPosition(), rowOf(48));
    ASSERT_EQ(list.ScrollPositionX(), 120);

    // The re-read drops a counterpart, adds one and raises one to the top, as a load does
    // with nothing selected at the first row.
    list.keepChoices([&] {
        list.showTable(read(61, 44, 10, 10000));
        list.setListIndex(-1);
        list.setScrollPosition(0);
        list.setScrollPositionX(0);
    });
    ASSERT_EQ(list.ListCount(), 60);
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("10")) << "the new figures sorted as the list is";
    EXPECT_EQ(list.Cell(0, 2), QStringLiteral("11,000"));
    EXPECT_EQ(list.headingSort().column, 2);
    EXPECT_TRUE(list.headingSort().descending);
    EXPECT_TRUE(list.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 2);
    ticks.removeOne(44);
    EXPECT_EQ(ticked(), ticks);
    EXPECT_EQ(list.ListIndex(), rowOf(45));
    EXPECT_EQ(list.currentIndex(), list.model()->index(rowOf(45), 2));
    EXPECT_EQ(list.ScrollPosition(), rowOf(48));
    EXPECT_EQ(list.ScrollPositionX(), 120);
    EXPECT_FALSE(list.CellCheck(rowOf(61), 3)) << "a new row comes as read";

    // A name being typed: the re-read waits, and comes once the edit is done.
    list.EditCell(rowOf(45), 1);
    QLineEdit* editor = list.ActiveCell();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("途中"));
    list.keepChoices([&] { list.showTable(read(61, 44, 45, 100000)); });
    EXPECT_EQ(list.ActiveCell(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("途中"));
    EXPECT_EQ(list.Cell(rowOf(45), 2), QStringLiteral("4,500"));
    list.EndEdit();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("45"));
    EXPECT_EQ(list.Cell(0, 2), QStringLiteral("104,500"));
    EXPECT_EQ(ticked(), ticks);
    EXPECT_EQ(list.ListIndex(), 0);
}

// A printed table: rows page after page with the heading on each, a page break only when
// another row follows, the totals after the last row, and a value too wide for its
// column drawn smaller but whole.
TEST(ResultTable, PrintedPageByPageWithTotalsAndFittedValues) {
    QUBRAresultTable t(items().columns());
    for (int i = 1; i <= 25; ++i)
        t.appendRow({i, QStringLiteral("品%1").arg(i), QDate(2026, 1, i),
                     QVariant::fromValue(i == 7 ? cur("999999999999") : cur("1")),
                     QVariant::fromValue(i == 7 ? cur("999999999999") : cur("10")), QVariant(), false, 1,
                     QString()});
    const QUBRAtablePrinter::Area area{40, 50, 500, 50 + 14 * 12};  // heading, ten rows, totals
    const QUBRAtablePrinter printer(t, area);
    EXPECT_EQ(printer.rowsPerPage(), 10);

    QUBRArecorderGraphics g(595, 842);
    ASSERT_TRUE(printer.drawAll(g));
    EXPECT_EQ(g.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) EXPECT_NE(g.findText(page, QStringLiteral("単価")), nullptr);
    EXPECT_NE(g.findText(2, QStringLiteral("品11")), nullptr);
    EXPECT_EQ(g.findText(2, QStringLiteral("合計")), nullptr);
    const auto* total = g.findText(3, QStringLiteral("合計"));
    ASSERT_NE(total, nullptr);
    EXPECT_NE(g.findText(3, QStringLiteral("1,000,000,000,239")), nullptr);
    EXPECT_EQ(g.findText(1, QStringLiteral("U_CODE")), nullptr) << "a hidden column is not drawn";

    // 999,999,999,999 in the 70-point price column: smaller, not below the smallest size, whole.
    const auto* wide = g.findText(1, QStringLiteral("999,999,999,999"));
    ASSERT_NE(wide, nullptr);
    const QUBRAtablePrinter::Style style;
    EXPECT_LT(wide->size, style.textSize);
    EXPECT_GE(wide->size, style.smallestSize);
    EXPECT_LE(wide->w, 70 - 2 * style.padding);
    const auto* plain = g.findText(1, QStringLiteral("品1"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->size, style.textSize);

    // Exactly a page of rows: no blank sheet after it.
    QUBRAresultTable ten(items().columns());
    for (int i = 0; i < 10; ++i) ten.appendRow(t.row(i));
    QUBRArecorderGraphics one(595, 842);
    ASSERT_TRUE(QUBRAtablePrinter(ten, area).drawAll(one));
    EXPECT_EQ(one.pageCount(), 1);

    // A page too short for the heading, a row and the totals draws nothing.
    QUBRArecorderGraphics none(595, 842);
    EXPECT_FALSE(QUBRAtablePrinter(t, {40, 50, 500, 50 + 14 * 2.5}).drawAll(none));
    EXPECT_TRUE(none.items().isEmpty());
}

TEST(ResultTable, ExportedInShiftJisWithQuotedCsvFields) {
    const QUBRAresultTable t = sample();
    EXPECT_EQ(
        QUBRAtableExport::line({QStringLiteral("a,b"), QStringLiteral("x\"y"), QStringLiteral("1")}, u','),
        QStringLiteral("\"a,b\",\"x\"\"y\",1"));
    const QString path = QUBRAexportWriter::desktopPath(QStringLiteral("TABLE.CSV"));
    QUBRAexportWriter w(path);
    ASSERT_DONE(w.open());
    QUBRAtableExport::write(w, t, u',');
    ASSERT_DONE(w.commit());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    QFile::remove(path);
    QStringDecoder shiftJis("Shift_JIS");
    const QString text = shiftJis(all);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);  // heading, three rows, the end of the last line
    EXPECT_EQ(lines[0], QStringLiteral("U_CODE,品名,日付,単価,金額,特価,適"));
    EXPECT_EQ(lines[2], QStringLiteral("3,机,1900-01-01,2.68,\"-5,000\",-----,"));
}

// A computed column is written as it is shown; the unconverted form keeps what Shift_JIS
// lacks and ends lines in LF; a folder standing at the path is refused before writing.
TEST(ResultTable, ExportedWithComputedValuesInUtf8) {
    QUBRAquery q({C::shown(u"name", u"").from(u"T.name"), C::shown(u"marked", u"")});
    const int name = q.column(u"name");
    q.computing(u"marked", [name](const QUBRAresultRow& r) { return QVariant(u'*' + r[name].toString()); });
    QUBRArecordSet rs;
    rs.setColumns(q.selectList().split(u','));
    rs.setLocalFile(true);
    rs.appendRow({QStringLiteral("𠮷野")});
    const QString path = QUBRAexportWriter::desktopPath(QStringLiteral("TABLE.DAT"));
    QUBRAexportWriter w(path, QUBRAexportWriter::Encoding::Utf8);
    ASSERT_DONE(w.open());
    QUBRAtableExport::write(w, q.read(rs), u'\t', false);
    ASSERT_DONE(w.commit());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("𠮷野\t*𠮷野\n").toUtf8());
    f.close();
    ASSERT_TRUE(QFile::remove(path));

    ASSERT_TRUE(QDir().mkpath(path));
    QUBRAexportWriter onFolder(path, QUBRAexportWriter::Encoding::Utf8);
    EXPECT_FAILED(onFolder.open());
    QDir(path).removeRecursively();
}

}  // namespace
