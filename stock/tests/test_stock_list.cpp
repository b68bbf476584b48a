#include <gtest/gtest.h>

#include <QFile>

#include "controls/ProdLookupQuery.h"
#include "stock/StockListExport.h"
#include "stock/StockListPrintLayout.h"
#include "stock/StockListQuery.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/DialogScript.h"
#include "testsupport/HookScope.h"
#include "stock/tests/StockTest.h"

namespace {

// What a product's line of the stock list must say, worked out from the slips, the
// opening stock and the corrections alone.
struct Figures {
    bool dash = false;
    qint64 before = 0, in = 0, out = 0, total = 0;
    QString mark;
};

class StockList : public StockTest {
protected:
    // Branches 本店 (no 1) and 支店 (no 2); categories 工具 and 部品; five products.
    void SetUp() override {
        StockTest::SetUp();
        main = addBranch(1, QStringLiteral("本店"));
        second = addBranch(2, QStringLiteral("支店"));
        tools = addCat(1, QStringLiteral("工具"));
        parts = addCat(2, QStringLiteral("部品"));
        drill = addProd(QStringLiteral("ドリル"), tools, 1, 1200);
        saw = addProd(QStringLiteral("のこぎり"), tools, 2, 800.5, true);
        bolt = addProd(QStringLiteral("ボルト"), parts, 1, 15);
        nut = addProd(QStringLiteral("ナット"), parts, 2, 10);
        loose = addProd(QStringLiteral("分類なし"), 0, 1, 100);
        idle = addProd(QStringLiteral("動きなし"), parts, 3, 50);

        opening(drill, main, 10);
        opening(drill, second, 4);
        opening(bolt, main, 500);
        opening(nut, second, 30);
        // Purchases and sales over July to September 2009, none in August for the drill.
        slip(6, main, {2009, 7, 3}, drill, 5);
        slip(4, main, {2009, 7, 20}, drill, 3);
        slip(4, second, {2009, 7, 31}, drill, 1);
        slip(4, main, {2009, 9, 1}, drill, 4);
        slip(6, second, {2009, 9, 30}, drill, 6);
        slip(4, main, {2009, 8, 10}, bolt, 120);
        slip(6, main, {2009, 8, 11}, bolt, 50);
        slip(4, main, {2009, 9, 5}, bolt, 600);  // below zero
        slip(4, second, {2009, 7, 7}, nut, 12);
        slip(6, second, {2009, 9, 9}, saw, 3);
        slip(6, main, {2009, 7, 1}, loose, 2);
        // A correction of the bolt's September opening at the main branch, and one in August.
        correct(bolt, main, 200909, 400);
        correct(nut, second, 200907, 25);
        buildLedger();
    }

    static int monthOf(QDate d) { return d.year() * 100 + d.month(); }

    // The expected line of a product for a month and a branch (0: all), from the slips.
    Figures expected(int prod, int month, int branch) const {
        int found = 0;
        for (const Slip& s : slips_)
            if (s.prod == prod && monthOf(s.date) <= month) found = qMax(found, monthOf(s.date));
        Figures f;
        if (found == 0) {
            f.dash = true;
            return f;
        }
        bool repaired = false;
        for (const int b : {main, second}) {
            if (branch > 0 && b != branch) continue;
            // The stock starts from the latest correction up to the month found, else the opening.
            int from = 0;
            qint64 stock = opening_.value({prod, b});
            for (const auto& [key, value] : corrections_) {
                const auto [p, cb, ym] = key;
                if (p == prod && cb == b && ym <= found && ym > from) {
                    from = ym;
                    stock = value;
                }
            }
            qint64 in = 0, out = 0, before = stock;
            for (const Slip& s : slips_) {
                const int ym = monthOf(s.date);
                if (s.prod != prod || s.branch != b || ym > found || ym < from) continue;
                const qint64 q = qRound64(s.count) * (s.dcat == 6 ? 1 : -1);
                stock += q;
                if (ym == found)
                    (q > 0 ? in : out) += qAbs(q);
                else
                    before += q;
            }
            if (from == found) repaired = true;
            f.before += before;
            f.in += in;
            f.out += out;
            f.total += stock;
        }
        if (found != month) {
            f.before = f.total;
            f.in = f.out = 0;
        } else if (repaired) {
            f.mark = QStringLiteral("訂");
        }
        return f;
    }

    int main = 0, second = 0, tools = 0, parts = 0;
    int drill = 0, saw = 0, bolt = 0, nut = 0, loose = 0, idle = 0;
};

// Every line of the list, for months with and without their own ledger rows, each
// branch and all branches together, equals what the slips and the opening stock give.
TEST_P(StockList, FiguresEqualTheSlipsAndOpeningStock) {
    const QUBRAquery& q = StockListQuery::query();
    const int U = q.column(u"U_CODE"), before = q.column(u"before"), inNo = q.column(u"inNo"),
              outNo = q.column(u"outNo"), total = q.column(u"total"), value = q.column(u"value"),
              mark = q.column(u"mark");
    for (const int month : {200906, 200907, 200908, 200909, 200912})
        for (const int branch : {main, second, 0})
            for (const bool all : {false, true}) {
                SCOPED_TRACE(::testing::Message() << month << " branch " << branch << " all " << all);
                const QUBRAresultTable t = StockListQuery::run({month, branch, 0, all});
                QVector<int> listed;
                for (int r = 0; r < t.rowCount(); ++r) {
                    const int prod = int(t.value(r, U).toLongLong());
                    listed << prod;
                    const Figures f = expected(prod, month, branch);
                    if (f.dash) {
                        EXPECT_TRUE(all);
                        for (int c : {before, inNo, outNo, total, value}) {
                            EXPECT_FALSE(t.value(r, c).isValid());
                            EXPECT_EQ(t.text(r, c), QStringLiteral("-----"));
                        }
                        continue;
                    }
                    EXPECT_EQ(t.value(r, before).toLongLong(), f.before) << prod;
                    EXPECT_EQ(t.value(r, inNo).toLongLong(), f.in) << prod;
                    EXPECT_EQ(t.value(r, outNo).toLongLong(), f.out) << prod;
                    EXPECT_EQ(t.value(r, total).toLongLong(), f.total) << prod;
                    EXPECT_EQ(t.value(r, mark).toString(), f.mark) << prod;
                }
                // Listed: every product with all, otherwise those with any figure.
                QVector<int> want;
                for (const int p : {loose, drill, saw, bolt, nut, idle}) {
                    const Figures f = expected(p, month, branch);
                    if (all || (!f.dash && (f.before || f.in || f.out || f.total))) want << p;
                }
                EXPECT_EQ(listed, want);
                const StockListQuery::Totals sums = StockListQuery::totals(t);
                qint64 in = 0, out = 0;
                for (int p : want) {
                    in += expected(p, month, branch).in;
                    out += expected(p, month, branch).out;
                }
                EXPECT_EQ(sums.in, QUBRAcurrency::fromWhole(in));
                EXPECT_EQ(sums.out, QUBRAcurrency::fromWhole(out));
            }
}

// Names, categories, values and marks of September 2009 for all branches: the retired
// mark, the value at the cost price in whole yen, a negative stock and its value.
TEST_P(StockList, NamesValuesAndMarks) {
    const QUBRAresultTable t = StockListQuery::run({200909, 0, 0, true});
    const QUBRAquery& q = StockListQuery::query();
    QStringList names, cats, values, marks;
    for (int r = 0; r < t.rowCount(); ++r) {
        names << t.text(r, q.column(u"name"));
        cats << t.text(r, q.column(u"catName"));
        values << t.text(r, q.column(u"value"));
        marks << t.text(r, q.column(u"mark"));
    }
    // The product without a category comes first.
    EXPECT_EQ(names, (QStringList{QStringLiteral("分類なし"), QStringLiteral("ドリル"),
                                  QStringLiteral("【廃】のこぎり"), QStringLiteral("ボルト"),
                                  QStringLiteral("ナット"), QStringLiteral("動きなし")}));
    EXPECT_EQ(cats, (QStringList{QString(), QStringLiteral("工具"), QStringLiteral("工具"),
                                 QStringLiteral("部品"), QStringLiteral("部品"), QStringLiteral("部品")}));
    // 2 × 100; 17 × 1,200; 3 × 800.5 = 2,401.5 → 2,402; (400 − 600) × 15; 13 × 10 carried from July.
    EXPECT_EQ(values,
              (QStringList{QStringLiteral("200"), QStringLiteral("20,400"), QStringLiteral("2,402"),
                           QStringLiteral("-3,000"), QStringLiteral("130"), QStringLiteral("-----")}));
    EXPECT_EQ(marks,
              (QStringList{QString(), QString(), QString(), QStringLiteral("訂"), QString(), QString()}));
    EXPECT_EQ(StockListQuery::totals(t).value, QUBRAcurrency::fromWhole(200 + 20400 + 2402 - 3000 + 130));

    // One category; a ledger month with a row missing for a branch is marked "!" for all branches only.
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("delete from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and targetYM=200909"),
        {drill, second}));
    const QUBRAresultTable tools = StockListQuery::run({200909, 0, this->tools, false});
    ASSERT_EQ(tools.rowCount(), 2);
    EXPECT_EQ(tools.text(0, q.column(u"mark")), QStringLiteral("!"));
    EXPECT_EQ(StockListQuery::run({200909, main, this->tools, false}).text(0, q.column(u"mark")), QString());
}

// The rows of products edited without a figure changed, read again in their places: a name
// or a price stands in the list as a calculation would show it; a product that would leave
// the list, come into it or move within its order gives no list, for a calculation to give it.
TEST_P(StockList, RowsReadAgainInTheirPlacesOrNone) {
    const QUBRAquery& q = StockListQuery::query();
    const StockListChoice choice{200909, main, 0, false};
    const QUBRAresultTable listed = StockListQuery::run(choice);
    const auto names = [&q](const QUBRAresultTable& t) {
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r) out << t.text(r, q.column(u"name"));
        return out;
    };
    const auto edit = [](const QString& set, int code) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLprod set ") + set + QStringLiteral(" where U_CODE=?"), {code}));
    };
    edit(QStringLiteral("name='ドリル改',Sprice=1300,FLGretire=1"), drill);
    std::optional<QUBRAresultTable> again = StockListQuery::readAgain(listed, choice, {drill, idle});
    ASSERT_TRUE(again);
    const QUBRAresultTable stored = StockListQuery::run(choice);
    ASSERT_EQ(again->rowCount(), stored.rowCount());
    for (int r = 0; r < stored.rowCount(); ++r)
        for (int c = 0; c < int(stored.columns().size()); ++c)
            EXPECT_EQ(again->value(r, c), stored.value(r, c)) << r << " " << c;
    EXPECT_NE(names(*again), names(listed));
    EXPECT_EQ(StockListQuery::totals(*again).value, StockListQuery::totals(stored).value);

    const struct {
        const char* what;
        QString set;
        int code;
        StockListChoice choice;
    } moved[] = {
        {"into another category", QStringLiteral("PcatU_CODE=") + QString::number(parts), drill, choice},
        {"further down its category", QStringLiteral("NoInPcat=9"), drill, choice},
        {"out of the chosen category",
         QStringLiteral("PcatU_CODE=") + QString::number(parts),
         drill,
         {200909, main, tools, false}},
        {"into the chosen category",
         QStringLiteral("PcatU_CODE=") + QString::number(tools),
         bolt,
         {200909, main, tools, false}},
    };
    for (const auto& m : moved) {
        SCOPED_TRACE(m.what);
        const QUBRAresultTable before = StockListQuery::run(m.choice);
        const std::optional<DMSTprod> kept = app_->MSTprod->recordOf(m.code);
        ASSERT_TRUE(kept);
        edit(m.set, m.code);
        EXPECT_FALSE(StockListQuery::readAgain(before, m.choice, {m.code}));
        requireDone(app_->MSTprod->updateRecord(*kept, {&DMSTprod::PcatU_CODE, &DMSTprod::NoInPCAT}));
    }
}

// A retired product is marked as the product list and look-ups mark it: 【廃】, or 【停】
// where the edition stops products from sale; in both loaders, and so in the export.
TEST_P(StockList, RetiredMarkAsTheProductListsInBothLoaders) {
    const QUBRAquery& q = StockListQuery::query();
    const StockListChoice choice{200909, 0, tools, true, QStringLiteral("合算"), QStringLiteral("工具")};
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped);
        const HookScope<bool> marks(&ProdLookupQuery::retiredAsStopped, &ProdLookupQuery::setRetiredAsStopped,
                                    stopped);
        const QString saw =
            (stopped ? QStringLiteral("【停】") : QStringLiteral("【廃】")) + QStringLiteral("のこぎり");
        for (const bool exact : {false, true}) {
            SCOPED_TRACE(exact);
            const QUBRAresultTable t =
                exact ? StockListQuery::loadDataBKUP(choice) : StockListQuery::run(choice);
            ASSERT_EQ(t.rowCount(), 2);
            EXPECT_EQ(t.text(0, q.column(u"name")), QStringLiteral("ドリル"));
            EXPECT_EQ(t.text(1, q.column(u"name")), saw);
            EXPECT_TRUE(StockListExport::lines(t, choice).join(u'\n').contains(u'\t' + saw + u'\t'));
        }
    }
}

// The exact-month loader against the ordinary one: a product shows figures only where
// it has rows in the month itself (of the branch chosen, or of any), and then the same
// figures and "訂" as the ordinary loader, never "!"; a month carried forward or a
// branch without its row shows dashes, or is left out unless every product is listed.
TEST_P(StockList, ExactMonthLoaderReadsOnlyTheMonthsOwnRows) {
    // The drill's September month is still found at the main branch, without its row at the second.
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("delete from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and targetYM=200909"),
        {drill, second}));
    const auto rowsOf = [](int prod, int month, int branch) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select count(U_CODE) from TBLmotoP where prodU_CODE=? and targetYM=? and "
                           "(shitenU_CODE=? or ?=0)"),
            {prod, month, branch, branch});
        return rs.RecordCount() > 0 ? rs.IdxField(1).IntegerValue() : qint64(0);
    };
    const QUBRAquery& q = StockListQuery::query();
    const int U = q.column(u"U_CODE"), found = q.column(u"foundYM"), mark = q.column(u"mark");
    const QVector<int> figures = {q.column(u"before"), q.column(u"inNo"), q.column(u"outNo"),
                                  q.column(u"total"), q.column(u"value")};
    int carried = 0, withoutBranchRow = 0, bangs = 0;
    for (const int month : {200906, 200907, 200908, 200909, 200912})
        for (const int branch : {main, second, 0})
            for (const bool all : {false, true}) {
                SCOPED_TRACE(::testing::Message() << month << " branch " << branch << " all " << all);
                const QUBRAresultTable ordinary = StockListQuery::run({month, branch, 0, true});
                const QUBRAresultTable exact = StockListQuery::loadDataBKUP({month, branch, 0, all});
                int e = 0;
                qint64 in = 0, out = 0;
                for (int r = 0; r < ordinary.rowCount(); ++r) {
                    const int prod = int(ordinary.value(r, U).toLongLong());
                    const qint64 foundYM = ordinary.value(r, found).toLongLong();
                    const bool own = foundYM == month && rowsOf(prod, month, branch) > 0;
                    if (foundYM > 0 && foundYM != month) ++carried;
                    if (foundYM == month && !own) ++withoutBranchRow;
                    if (ordinary.text(r, mark).contains(u'!')) ++bangs;
                    bool moved = false;
                    for (int c : figures) moved = moved || (own && ordinary.value(r, c).toLongLong() != 0);
                    if (!all && !moved) continue;
                    ASSERT_LT(e, exact.rowCount()) << prod;
                    EXPECT_EQ(exact.value(e, U).toLongLong(), prod);
                    for (const char16_t* c : {u"catName", u"name"})
                        EXPECT_EQ(exact.text(e, q.column(c)), ordinary.text(r, q.column(c))) << prod;
                    for (int c : figures)
                        EXPECT_EQ(exact.text(e, c), own ? ordinary.text(r, c) : QStringLiteral("-----"))
                            << prod;
                    EXPECT_EQ(exact.text(e, mark),
                              own ? QString(ordinary.text(r, mark)).remove(u'!') : QString())
                        << prod;
                    if (own) {
                        in += ordinary.value(r, figures[1]).toLongLong();
                        out += ordinary.value(r, figures[2]).toLongLong();
                    }
                    ++e;
                }
                EXPECT_EQ(e, exact.rowCount());
                const StockListQuery::Totals sums = StockListQuery::totals(exact);
                EXPECT_EQ(sums.in, QUBRAcurrency::fromWhole(in));
                EXPECT_EQ(sums.out, QUBRAcurrency::fromWhole(out));
            }
    // The months compared differ where the loaders do.
    EXPECT_GT(carried, 0);
    EXPECT_GT(withoutBranchRow, 0);
    EXPECT_GT(bangs, 0);

    // August, one category: the drill carried from July is a dash line, listed only with every product.
    const QUBRAresultTable august = StockListQuery::loadDataBKUP({200908, 0, tools, true});
    ASSERT_EQ(august.rowCount(), 2);
    EXPECT_EQ(august.text(0, q.column(u"name")), QStringLiteral("ドリル"));
    EXPECT_EQ(august.text(0, q.column(u"total")), QStringLiteral("-----"));
    EXPECT_EQ(StockListQuery::run({200908, 0, tools, true}).text(0, q.column(u"total")),
              QStringLiteral("15"));
    EXPECT_EQ(StockListQuery::loadDataBKUP({200908, 0, tools, false}).rowCount(), 0);
}

// Values of ten digits and more are kept as numbers and shown whole, in the row and the total.
TEST_P(StockList, LargeValuesAreShownWhole) {
    const int gold = addProd(QStringLiteral("金塊"), parts, 4, 987654321);
    slip(6, main, {2009, 9, 2}, gold, 3);
    buildLedger();
    const QUBRAresultTable t = StockListQuery::run({200909, main, parts, false});
    const QUBRAquery& q = StockListQuery::query();
    int row = -1;
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.text(r, q.column(u"name")) == QStringLiteral("金塊")) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(t.text(row, q.column(u"value")), QStringLiteral("2,962,962,963"));
    QUBRAcurrency others;
    for (int r = 0; r < t.rowCount(); ++r)
        if (r != row) others = others + t.amount(t.row(r), q.column(u"value"));
    EXPECT_EQ(StockListQuery::totals(t).value, QUBRAcurrency::fromWhole(2962962963) + others);
}

// The file of September 2009 for all branches and products, byte for byte: a name
// outside the code page, dashes for a product without ledger months, a TAB after
// every field of a product line, CRLF line ends, Shift_JIS.
TEST_P(StockList, ExportFileByteForByte) {
    addProd(QStringLiteral("𠮷野～①"), parts, 9, 1);
    const StockListChoice choice{200909, 0, 0, true, QStringLiteral("合算"), QString()};
    const QUBRAresultTable t = StockListQuery::run(choice);
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 5, 9));
    EXPECT_EQ(StockListExport::fileName(at), QStringLiteral("ZAIKOLIST-20260305-140509.txt"));
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    ASSERT_DONE(StockListExport::write(t, choice, at));
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("に書けない文字が 1 文字あったため")));
    QFile written(QUBRAexportWriter::desktopPath(StockListExport::fileName(at)));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(TALVEX_TESTS_DIR "/golden/ZAIKOLIST.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
}

// A product's name too long for its column even at the smallest size, on the lines its row
// holds: the print is refused before anything is drawn, naming the column and the name as
// stored; the same list with the name shortened prints it whole.
TEST_P(StockList, ANameTooLongForItsColumnIsNamedBeforePrintingAndNotPrinted) {
    const QString tooLong = QStringLiteral("超硬ドリル刃 ").repeated(40) + QStringLiteral("末尾");
    const StockListChoice choice{200909, 0, 0, false, QStringLiteral("合算"), QString()};
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(595, 842);
        return g;
    });
    for (const QString& name : {tooLong, tooLong.left(60)}) {
        const bool refused = name == tooLong;
        SCOPED_TRACE(refused ? "too long" : "60 characters");
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLprod set name=? where U_CODE=?"),
                                            {name, bolt}));
        const QUBRAresultTable t = StockListQuery::run(choice);
        g.reset();
        DialogScript dialogs;
        dialogs.print(QStringLiteral("MOTOP"), true).print(QStringLiteral("印刷"), true);
        if (refused) dialogs.button(QStringLiteral("次の文字が長すぎて"), 1);
        EXPECT_EQ(StockListPrintLayout(t, choice, QDate(2009, 10, 15)).exec(), !refused);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.wasShown(QStringLiteral("・商品名「") + name + QStringLiteral("」")), refused);
        if (refused) {
            EXPECT_TRUE(!g || g->items().isEmpty()) << "drawn before the refusal";
        } else {
            ASSERT_TRUE(g);
            QString drawn;
            for (const auto& i : g->texts(1)) drawn += i.text;
            EXPECT_TRUE(drawn.remove(u' ').contains(QString(name).remove(u' ')));
        }
    }
}

// The print, recorded: title, date, page and headings, one line per product with its
// cells as the list shows them, the total line; more than six pages are asked about,
// and the default answer prints nothing.
TEST_P(StockList, PrintRecorded) {
    const StockListChoice choice{200909, 0, 0, false, QStringLiteral("合算"), QString()};
    const QUBRAresultTable t = StockListQuery::run(choice);
    ASSERT_EQ(t.rowCount(), 5);
    std::shared_ptr<QUBRArecorderGraphics> g;
    double H = 842;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(595, H);
        return g;
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("MOTOP"), true).print(QStringLiteral("印刷"), true);
        ASSERT_TRUE(StockListPrintLayout(t, choice, QDate(2009, 10, 15)).exec());
    }
    ASSERT_TRUE(g);
    ASSERT_EQ(g->pageCount(), 1);
    QStringList texts;
    for (const auto& i : g->texts(1)) texts << i.text;
    EXPECT_EQ(texts.mid(0, 10),
              (QStringList{QStringLiteral("棚卸一覧表【合算／全分類】（2009 年 09 月）"),
                           QStringLiteral("印刷日：2009 年 10 月 15 日"), QStringLiteral("Page:1/1"),
                           QStringLiteral("分類"), QStringLiteral("商品名"), QStringLiteral("前月残"),
                           QStringLiteral("当月入"), QStringLiteral("当月出"), QStringLiteral("当月残"),
                           QStringLiteral("棚卸金額")}));
    // After the line of the product without a category, the drill: its category, name,
    // 15 at the start of the month, 6 in, 4 out, 17 left, 20,400.
    EXPECT_EQ(texts.mid(16, 7), (QStringList{QStringLiteral("工具"), QStringLiteral("ドリル"),
                                             QStringLiteral("15"), QStringLiteral("6"), QStringLiteral("4"),
                                             QStringLiteral("17"), QStringLiteral("20,400")}));
    EXPECT_EQ(texts.mid(texts.size() - 4), (QStringList{QStringLiteral("【 合計 】"), QStringLiteral("9"),
                                                        QStringLiteral("604"), QStringLiteral("20,132")}));
    const StockListPrintLayout layout(t, choice, QDate(2009, 10, 15));
    const auto geo = layout.geometry({595, 842});
    const auto* total = g->findText(1, QStringLiteral("【 合計 】"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->y, geo.hY + 15 + 13 * 5);
    const auto* value = g->findText(1, QStringLiteral("20,132"));
    ASSERT_TRUE(value);
    EXPECT_NEAR(value->x + value->w, geo.x[8] - StockListPrintLayout::kPadding, 0.01);

    // A page of one line: the seven lines of every product need seven pages, so the question comes.
    const QUBRAresultTable every = StockListQuery::run({200909, 0, 0, true});
    while (layout.geometry({595, H}).R != 1) H = layout.geometry({595, H}).R > 1 ? H - 1 : H + 1;
    for (const int answer : {1, 2}) {
        g.reset();
        DialogScript dialogs;
        dialogs.print(QStringLiteral("MOTOP"), true)
            .print(QStringLiteral("印刷"), true)
            .button(QStringLiteral("7 ページ必要です。続行しますか？"), answer);
        EXPECT_EQ(StockListPrintLayout(every, choice, QDate(2009, 10, 15)).exec(), answer == 2);
        if (answer == 2) {
            ASSERT_TRUE(g);
            EXPECT_EQ(g->pageCount(), 7);
            EXPECT_TRUE(g->findText(7, QStringLiteral("Page:7/7")));
        }
    }
    // The window's list read again while the question is open (a recalculation ending
    // meanwhile) leaves the print with the lines it was given.
    {
        QUBRAresultTable listed = every;
        g.reset();
        DialogScript dialogs;
        dialogs.print(QStringLiteral("MOTOP"), true)
            .print(QStringLiteral("印刷"), true)
            .whenShown([&](const QUBRAdialogRequest& r) {
                if (r.text.contains(QStringLiteral("ページ必要です"))) listed = t;
            })
            .button(QStringLiteral("7 ページ必要です。続行しますか？"), 2);
        const StockListPrintLayout print(listed, choice, QDate(2009, 10, 15));
        EXPECT_TRUE(print.exec());
        ASSERT_TRUE(g);
        ASSERT_EQ(listed.rowCount(), 5);
        EXPECT_EQ(g->pageCount(), 7);
        EXPECT_TRUE(g->findText(7, QStringLiteral("Page:7/7")));
        for (int r = 0; r < every.rowCount(); ++r)
            EXPECT_TRUE(g->findText(r + 1, every.text(r, 2))) << every.text(r, 2).toStdString();
    }
    // A range chosen in the printer dialog: only its pages print, numbered as in the whole
    // list, and the question counts them: six pages or fewer need none.
    const struct {
        const char* range;
        int first, pages;
    } ranges[] = {{"1-2", 1, 2}, {"2-7", 2, 6}, {"7", 7, 1}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.range);
        g.reset();
        DialogScript dialogs;
        dialogs.print(QStringLiteral("MOTOP"), true)
            .printPages(QStringLiteral("印刷"), QString::fromUtf8(r.range));
        EXPECT_TRUE(StockListPrintLayout(every, choice, QDate(2009, 10, 15)).exec());
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_FALSE(dialogs.wasShown(QStringLiteral("ページ必要です")));
        ASSERT_TRUE(g);
        ASSERT_EQ(g->pageCount(), r.pages);
        for (int page = 1; page <= r.pages; ++page)
            EXPECT_TRUE(g->findText(page, QStringLiteral("Page:%1/7").arg(r.first + page - 1)));
    }
    QUBRAprintJob::setTarget({});
    EXPECT_EQ(StockListPrintLayout::title(
                  {200904, main, tools, false, QStringLiteral("本店"), QStringLiteral("工具")}),
              QStringLiteral("棚卸一覧表【本店／工具】（2009 年 04 月）"));
}

TALVEX_BOTH_ENGINES(StockList);

// Lines that once ran together: a six-character category beside a long name, a zero
// issued beside a negative closing stock, and wide figures. Every text of a line stays
// inside its column with a gap to the next; figures are whole, a name too long for its line
// at the smallest size takes a second one in its row's height, whole.
TEST(StockListPrint, NoTwoColumnsTouch) {
    QUBRAresultTable t = StockListQuery::query().empty();
    const auto add = [&](const QString& cat, const QString& name, qint64 before, qint64 in, qint64 out,
                         qint64 total, qint64 value) {
        QUBRAresultRow row(t.columns().size());
        const auto set = [&](const char16_t* column, QVariant v) {
            row[t.columnIndex(column)] = std::move(v);
        };
        set(u"catName", cat);
        set(u"name", name);
        set(u"before", before);
        set(u"mark", QStringLiteral("訂"));
        set(u"inNo", in);
        set(u"outNo", out);
        set(u"total", total);
        set(u"value", QVariant::fromValue(QUBRAcurrency::fromWhole(value)));
        t.appendRow(row);
    };
    add(QStringLiteral("ハーブティー"), QStringLiteral("ハーブティーカモミールティー 50g"), 0, 0, 0, -11281,
        0);
    add(QStringLiteral("商品分類項目です"), QStringLiteral("O'Brien 'x \\ 𠮷"), -999999, 999999, 999999,
        -999999, 1234567890);
    add(QString(), QString(120, u'長') + QStringLiteral("𠮷𠮷"), 1, 1, 1, 1, 1);
    const StockListChoice choice{200909, 0, 0, false, QStringLiteral("合算"), QString()};
    StockListPrintLayout layout(t, choice, QDate(2009, 10, 15));
    QUBRArecorderGraphics g(595, 842);
    layout.print(g);
    const auto geo = layout.geometry({595, 842});
    const int* x = geo.x;

    const QString longName = QString(120, u'長') + QStringLiteral("𠮷𠮷");
    const auto ofLong = [&](const QUBRArecorderGraphics::Item& i) {
        return i.text.startsWith(u'長') || i.text.startsWith(QStringLiteral("𠮷"));
    };
    QMap<double, QVector<QUBRArecorderGraphics::Item>> lines;
    QString longDrawn;
    for (const auto& i : g.texts(1)) {
        if (i.y < geo.hY) continue;
        if (!ofLong(i)) {
            lines[i.y].append(i);
            continue;
        }
        longDrawn += i.text;
        EXPECT_EQ(i.size, QUBRAprintLayout::kSmallestTextSize);
        EXPECT_GE(i.x, x[1]);
        EXPECT_LE(i.x + i.w, x[2] - StockListPrintLayout::kPadding + 0.01);
    }
    EXPECT_EQ(longDrawn, longName);
    ASSERT_EQ(lines.size(), 5) << "headings, three products, total";
    for (auto& items : lines) {
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_GE(items[i].x, x[0]) << items[i].text.toStdString();
            EXPECT_LE(items[i].x + items[i].w, x[8]) << items[i].text.toStdString();
            if (i > 0) {
                EXPECT_GE(items[i].x - (items[i - 1].x + items[i - 1].w),
                          2 * StockListPrintLayout::kPadding - 0.01)
                    << items[i - 1].text.toStdString() << " | " << items[i].text.toStdString();
            }
        }
    }
    // Figures whole; the shorter names inside their columns.
    for (const QString& figure : {QStringLiteral("-11,281"), QStringLiteral("-999,999"),
                                  QStringLiteral("999,999"), QStringLiteral("1,234,567,890")})
        EXPECT_TRUE(g.findText(1, figure)) << figure.toStdString();
    const auto* herb = g.findText(1, QStringLiteral("ハーブ"));
    ASSERT_TRUE(herb);
    EXPECT_EQ(herb->text, QStringLiteral("ハーブティー"));
    EXPECT_LE(herb->x + herb->w, x[1] - StockListPrintLayout::kPadding + 0.01);
    const auto* brien = g.findText(1, QStringLiteral("O'Brien"));
    ASSERT_TRUE(brien);
    EXPECT_EQ(brien->text, QStringLiteral("O'Brien 'x \\ 𠮷"));
    const auto* cat = g.findText(1, QStringLiteral("商品分類"));
    ASSERT_TRUE(cat);
    EXPECT_LE(cat->x + cat->w, x[1] - StockListPrintLayout::kPadding + 0.01);
}

}  // namespace
