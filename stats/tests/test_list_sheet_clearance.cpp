// Every list sheet printed with a 60- and an 80-character product name and 14-digit amounts:
// the name's lines and each figure stand 2 points from every other column's text and a point
// from every rule, each figure whole, the name no smaller than the smallest size and whole on
// the lines of its row's block, or cut at its column's end with a mark that it goes on.
#include <gtest/gtest.h>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>

#include <functional>

#include "lib/QUBRAformat.h"
#include "lib/QUBRArecorderGraphics.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/DailySalesPrintLayout.h"
#include "stats/OrderPrintLayout.h"
#include "stats/ProductTablePrintLayout.h"
#include "stock/ProdLedgerPrintLayout.h"
#include "stock/ProdMovementQuery.h"
#include "stock/StockListPrintLayout.h"
#include "stock/StockListQuery.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/TextsApart.h"

namespace {
// The name the sheets are drawn with.
QString kName = longProductName();
// Fourteen nines, so the printed figure has the groups 99,999,999,999,999 and the test can know it
// by "99,999". The negative one is a character wider for its sign.
QUBRAcurrency big(bool neg = false) {
    return QUBRAcurrency::fromText(neg ? "-99999999999999" : "99999999999999");
}

// One sheet to be printed. `make` builds the fixture and its layout only when called, so it takes
// the product name that `kName` holds at that moment.
struct Sheet {
    const char* name;
    std::function<std::unique_ptr<QUBRAprintLayout>()> make;
    QPageLayout::Orientation o;
};

// The layouts are not built here, only the functions that build them. `kName` must therefore be
// set before a sheet's `make` is called, not before this function is.
std::vector<Sheet> sheets() {
    std::vector<Sheet> s;
    s.push_back({"stocklist",
                 [] {
                     // The query's own empty result supplies the columns, so the fixture rows have
                     // the layout's real column set without a database.
                     QUBRAresultTable t = StockListQuery::query().empty();
                     for (int i = 0; i < 3; ++i) {
                         QUBRAresultRow row(t.columns().size());
                         // Cells are set by column name, so the fixture does not depend on the
                         // order of the query's columns.
                         auto set = [&](const char16_t* c, QVariant v) {
                             row[t.columnIndex(c)] = std::move(v);
                         };
                         set(u"catName", QStringLiteral("商品分類項目です"));
                         set(u"name", kName);
                         set(u"before", qint64(-2147483648));
                         set(u"mark", QStringLiteral("訂"));
                         set(u"inNo", qint64(2147483647));
                         set(u"outNo", qint64(2147483647));
                         set(u"total", qint64(-2147483648));
                         set(u"value", QVariant::fromValue(big(i == 1)));
                         t.appendRow(row);
                     }
                     return std::make_unique<StockListPrintLayout>(
                         t, StockListChoice{200909, 0, 0, false, QStringLiteral("合算"), QString()},
                         QDate(2009, 10, 15));
                 },
                 QPageLayout::Portrait});
    s.push_back({"prodledger",
                 [] {
                     ProdLedgerPage p;
                     p.prodName = kName;
                     p.branchName = QStringLiteral("本店");
                     p.targetYM = 202405;
                     p.lines = ProdMovementQuery::query().empty();
                     // The quantities are the two ends of the 32-bit range, 2,147,483,647 and
                     // -2,147,483,648: ten digits each, one with a sign. The counterpart is longer
                     // than the product name by its four-letter prefix.
                     for (int i = 0; i < 3; ++i) {
                         QUBRAresultRow row(p.lines.columns().size());
                         auto set = [&](const char16_t* c, QVariant v) {
                             row[p.lines.columnIndex(c)] = std::move(v);
                         };
                         set(u"date", QStringLiteral("2024/05/10"));
                         set(u"no", QStringLiteral("24-000001"));
                         set(u"kind", QStringLiteral("売上"));
                         set(u"cust", QStringLiteral("株式会社") + kName);
                         set(u"in", qint64(2147483647));
                         set(u"out", qint64(-2147483648));
                         set(u"memo", kName);
                         p.lines.appendRow(row);
                     }
                     return std::make_unique<ProdLedgerPrintLayout>(p, QDate(2024, 6, 1));
                 },
                 QPageLayout::Portrait});
    s.push_back(
        {"order",
         [] {
             QVector<QUBRAcolumn> cols{
                 QUBRAcolumn::shown(u"date", u"日付"), QUBRAcolumn::shown(u"content", u"内容"),
                 QUBRAcolumn::shown(u"amount", u"金額").amount(QUBRAformat::kWhole).missing(u"")};
             // The layout draws from the table it is given, which must outlive it.
             static QUBRAresultTable t(cols);
             // The static is initialised on the first call only. Assigning a fresh table on each
             // call drops the rows of the call before; otherwise the second name's sheet would
             // also hold the four rows of the first. It also means a layout must be printed before
             // the next one is made.
             t = QUBRAresultTable(cols);
             // A section row has neither name nor amount; the null amount falls under the column's
             // `missing(u"")`.
             t.appendRow({QStringLiteral("【 売上の部 】") + QString(38, u'-'), QString(), QVariant()});
             for (int i = 0; i < 3; ++i)
                 t.appendRow({QStringLiteral("2024/05/10"), kName, QVariant::fromValue(big(i == 1))});
             return std::make_unique<OrderPrintLayout>(
                 t, QStringList{QStringLiteral("受注"), QStringLiteral("金額")}, 0, QDate(2024, 6, 1));
         },
         QPageLayout::Portrait});
    // Twelve months and the period of 14-digit figures, three lines of the long name.
    const auto fill = [](CategoryTable& t) {
        const auto line = [](const QString& name) {
            CategoryTable::Line l;
            l.name = name;
            // Thirteen entries in each list, j = 0 to 12. Sales are negative at odd j, so
            // neighbouring columns hold figures with and without a sign, while every count has
            // one.
            for (int j = 0; j <= 12; ++j) {
                l.sell << big(j % 2);
                l.profit << big();
                l.count << big(true);
            }
            return l;
        };
        t.firstYM = 202404;
        t.months = 12;
        t.sort = CategoryTable::BySales;
        for (int i = 0; i < 3; ++i) t.lines << line(kName);
        // The total has an empty name, so it adds nothing to the names the test collects.
        t.total = line(QString());
    };
    // `fill` is captured by value because the function stored in the sheet is called after
    // `sheets()` has returned, when the local `fill` is gone.
    s.push_back({"category",
                 [fill] {
                     CategoryTable t;
                     fill(t);
                     return std::make_unique<CategoryTablePrintLayout>(t, QDate(2025, 5, 1));
                 },
                 QPageLayout::Landscape});
    s.push_back({"product",
                 [fill] {
                     ProductTable t;
                     fill(t);
                     t.categoryName = QStringLiteral("全分類");
                     // One category for each of the three lines that `fill` has put in the table.
                     t.categories = QStringList(3, QStringLiteral("商品分類項目です"));
                     return std::make_unique<ProductTablePrintLayout>(t, QDate(2025, 5, 1));
                 },
                 QPageLayout::Landscape});
    s.push_back({"daily",
                 [] {
                     DailySales::Table t;
                     t.targetYM = 202403;
                     t.lastDay = 31;
                     for (int i = 0; i < 3; ++i) {
                         DailySales::Product p;
                         p.code = i + 1;
                         p.category = QStringLiteral("商品分類項目です");
                         p.name = kName;
                         p.sold = true;
                         // d runs from 0 to 31, so 32 entries are filled for each product; the
                         // first amount is negative at odd d and the last at every d.
                         for (int d = 0; d <= 31; ++d) p.figures.add(d, big(d % 2), big(), big(true));
                         t.products << p;
                     }
                     for (int d = 0; d <= 31; ++d) t.total.add(d, big(), big(), big());
                     return std::make_unique<DailySalesPrintLayout>(t, QDate(2024, 4, 1));
                 },
                 QPageLayout::Landscape});
    return s;
}
}  // namespace

// For each of two names, each sheet is made, printed on a recorder and judged page by page from
// the recorded texts; the counts of names and figures are then checked over the whole sheet.
TEST(ListSheetClearance, ALongNameAndFourteenDigitFiguresStandClear) {
    // The sheets whose name column holds the whole name on the lines of its block; on the
    // ledger the counterpart and memo of a line's single row are cut, marked, and so is the
    // longer name in the daily table's narrow name column (by its last letters).
    const QStringList wholeOn = {QStringLiteral("stocklist"), QStringLiteral("order"),
                                 QStringLiteral("category"), QStringLiteral("product")};
    // A whole figure: optional brackets, yen sign and minus around groups of three digits.
    // "-99,999,999,999,999" matches; "99,999,99", cut at its end, does not.
    const QRegularExpression figure(QStringLiteral("^[（(]?¥?-?\\d{1,3}(,\\d{3})*[）)]?$"));
    const QString goesOn = QStringLiteral("…");
    for (const QString& name :
         {longProductName(),
          longProductName() + QStringLiteral("（替刃別売・在庫限り）限定品番・受注生産")}) {
        // Set before any `make` below runs, since the fixtures and `ofName` both read it.
        kName = name;
        // The daily sheet counts as holding the whole name only for the first, shorter name; the
        // ledger never does, as its cut cells may carry the mark.
        const auto holdsWhole = [&](const char* sheet) {
            return wholeOn.contains(QString::fromLatin1(sheet)) ||
                   (QByteArray(sheet) == "daily" && name.size() <= longProductName().size());
        };
        // A line of the name, or of the counterpart that begins with it; a cut one with its mark.
        const auto ofName = [&](const QUBRArecorderGraphics::Item& t) {
            // The mark is taken off so that a cut line is still found within the name. At least
            // two letters are required, since an empty text is contained in every string and a
            // single letter could belong to another column. A piece of the prefix alone, such as
            // "会社", is not a line of the name.
            QString s = t.text.trimmed();
            if (s.endsWith(goesOn)) s.chop(1);
            return s.size() >= 2 && (QStringLiteral("株式会社") + kName).contains(s) &&
                   !QStringLiteral("株式会社").contains(s);
        };
        for (const Sheet& s : sheets()) {
            SCOPED_TRACE(::testing::Message() << s.name << " " << kName.size());
            // With no margins the full rectangle is the whole A4 sheet in points, 595 by 842
            // upright and the reverse in landscape.
            const QPageLayout pl(QPageSize(QPageSize::A4), s.o, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            const QSizeF size = pl.fullRectPoints().size();
            QUBRArecorderGraphics g(size.width(), size.height());
            const auto layout = s.make();
            ASSERT_TRUE(layout->print(g));
            // The page count worked out from the size alone must agree with the pages really
            // drawn.
            EXPECT_EQ(g.pageCount(), layout->pageCount(size));
            // "99,999" finds the 14-digit amounts, and "483,64" finds both 2,147,483,647 and
            // -2,147,483,648.
            const auto ofFigure = [](const QUBRArecorderGraphics::Item& t) {
                return t.text.contains(u"99,999") || t.text.contains(u"483,64");
            };
            int names = 0, figures = 0;
            for (int p = 1; p <= g.pageCount(); ++p) {
                SCOPED_TRACE(p);
                // The helper's findings are joined and compared with an empty text, so a failure
                // prints what stands too close.
                EXPECT_EQ(cellTooClose(g, p, ofName).join(u'\n').toStdString(), "");
                EXPECT_EQ(cellTooClose(g, p, ofFigure).join(u'\n').toStdString(), "");
                QString drawn;
                // The lines are strung together, so a name broken over two lines reads as one
                // again and can be searched for whole.
                for (const auto& t : cellLines(g, p, ofName)) {
                    EXPECT_GE(t.size, QUBRAprintLayout::kSmallestTextSize);
                    drawn += t.text;
                }
                // Spaces go from both sides of the comparison, so one lost where a line was broken
                // does not hide the name.
                drawn.remove(u' ');
                QString whole = kName;
                whole.remove(u' ');
                names += int(drawn.count(whole));
                // Whole, or cut only with the mark.
                if (holdsWhole(s.name))
                    EXPECT_FALSE(drawn.contains(goesOn)) << drawn.toStdString();
                else
                    EXPECT_TRUE(drawn.contains(whole) || drawn.contains(goesOn)) << drawn.toStdString();
                for (const auto& t : g.texts(p)) {
                    if (ofFigure(t)) {
                        ++figures;
                        // Every figure of the fixture has ten digits at the least.
                        const QString f = t.text.split(u' ').first();
                        EXPECT_TRUE(figure.match(f).hasMatch()) << t.text.toStdString();
                        // The pattern alone would accept a figure that has lost its leading
                        // groups, such as "483,647"; its six digits fail here.
                        EXPECT_GE(f.count(QRegularExpression(QStringLiteral("\\d"))), 10)
                            << t.text.toStdString();
                    }
                }
            }
            // Each of these sheets has three rows with the name, so it must be found whole at
            // least three times over all pages.
            if (holdsWhole(s.name)) {
                EXPECT_GE(names, 3);
            }
            // Without this a sheet on which `ofFigure` matched nothing would pass the figure
            // checks unexamined.
            EXPECT_GE(figures, 3);
            // Looks at the whole recording, not only the names and figures picked out above.
            EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
        }
    }
    // `kName` is shared by the whole file, so it gets its initial value back after the longer
    // name.
    kName = longProductName();
}
