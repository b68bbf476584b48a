#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>

#include <memory>

#include "lib/QUBRApageRangeGraphics.h"
#include "lib/QUBRAprintBatch.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAprintSession.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRApageSetupStore.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MemorySetupStore.h"
#include "testsupport/PdfGraphics.h"

namespace {

// Numbered rows: a page head "head <page>/<total>" at the top, each row "row <n>"
// at its place, a foot "foot <page>"; a row listed in `doubles` takes two places.
// Each row's cell is fitted into `room` points from size 9.
class RowsLayout : public QUBRAprintLayout {
public:
    int rows = 0, rowsFirst = 5, rowsLater = 5;
    QSet<int> doubles;
    QVector<int> pieces{0};
    QStringList cells;
    int room = 1000;
    QString title() const override { return QStringLiteral("rows"); }

protected:
    Pages pagesFor(QSizeF) const override { return paginate(rows, rowsFirst, rowsLater); }
    int rowCount() const override { return rows; }
    void beginPrint() override { setPieces(pieces); }
    void pageHead(int page) override {
        put({10, 20, 10, Place::PageRight}, QStringLiteral("head %1/%2").arg(page).arg(pages().total));
    }
    int drawRow(int row, int slot) override {
        const QString s = cells.value(row, QStringLiteral("row %1").arg(row));
        fitWithin(s, 9, room);
        text(s, 10, 30 + slot * 10);
        return doubles.contains(row) ? 2 : 1;
    }
    void pageFoot(int page) override { text(QStringLiteral("foot %1").arg(page), 10, 300); }
};

// The texts of each page, "|" between pages.
QString pagesText(const QUBRArecorderGraphics& g) {
    QStringList pages;
    for (int p = 1; p <= g.pageCount(); ++p) {
        QStringList texts;
        for (const auto& i : g.texts(p)) texts << i.text;
        pages << texts.join(u',');
    }
    return pages.join(u'|');
}

// Page totals: one page while the rows fit on the first, then whole later pages; a
// page that holds no row has no total divided out of it.
TEST(PrintLayout, PageTotals) {
    const struct {
        int rows, first, later, total;
        bool holds;
    } cases[] = {{0, 5, 5, 1, true},    {1, 48, 58, 1, true},   {48, 48, 58, 1, true},
                 {49, 48, 58, 2, true}, {106, 48, 58, 2, true}, {107, 48, 58, 3, true},
                 {11, 5, 5, 3, true},   {3, 0, 58, 1, false},   {3, 48, 0, 1, false}};
    for (const auto& c : cases) {
        const auto p = QUBRAprintLayout::paginate(c.rows, c.first, c.later);
        EXPECT_EQ(p.total, c.total) << c.rows << " rows, " << c.first << "/" << c.later;
        EXPECT_EQ(p.holdRows(), c.holds) << c.rows << " rows, " << c.first << "/" << c.later;
    }
    EXPECT_EQ(QUBRAprintLayout::rowsBetween(195, 771, 12), 48);
    EXPECT_EQ(QUBRAprintLayout::rowsBetween(195, 190, 12), 0);
}

// The page loop: a head before the first row of each page, a foot after its last, a
// break only when another row follows (no blank last sheet), nothing at all on a
// page that holds no row; a row that takes two places fills its page sooner.
TEST(PrintLayout, PagesBreakOnlyBeforeAnotherRow) {
    const struct {
        int rows, first, later;
        QSet<int> doubles;
        QString pages;
    } cases[] = {
        {0, 5, 5, {}, QString()},
        {3, 5, 5, {}, QStringLiteral("head 1/1,row 0,row 1,row 2,foot 1")},
        {2, 2, 3, {}, QStringLiteral("head 1/1,row 0,row 1,foot 1")},
        {6,
         2,
         3,
         {},
         QStringLiteral("head 1/3,row 0,row 1,foot 1|head 2/3,row 2,row 3,row 4,foot 2|"
                        "head 3/3,row 5,foot 3")},
        {3, 2, 2, {0}, QStringLiteral("head 1/2,row 0,foot 1|head 2/2,row 1,row 2,foot 2")},
        {3, 0, 5, {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages.toStdString());
        RowsLayout layout;
        layout.rows = c.rows;
        layout.rowsFirst = c.first;
        layout.rowsLater = c.later;
        layout.doubles = c.doubles;
        QUBRArecorderGraphics g(400, 600);
        layout.print(g);
        EXPECT_EQ(pagesText(g).toStdString(), c.pages.toStdString());
        if (c.pages.isEmpty()) {
            EXPECT_TRUE(g.items().isEmpty());
        }
    }
    // After a row of two places the next row stands two places lower.
    RowsLayout layout;
    layout.rows = 2;
    layout.doubles = {0};
    QUBRArecorderGraphics g(400, 600);
    layout.print(g);
    EXPECT_EQ(g.findText(1, QStringLiteral("row 1"))->y, 30 + 3 * 10);
}

// Every piece gets the same drawing one offset lower; a right-anchored text ends its
// distance inside the page's right edge.
TEST(PrintLayout, PiecesAndAnchors) {
    RowsLayout layout;
    layout.rows = 1;
    layout.pieces = {0, 395};
    QUBRArecorderGraphics g(620, 790);
    layout.print(g);
    for (const QString& t : {QStringLiteral("head 1/1"), QStringLiteral("row 0"), QStringLiteral("foot 1")}) {
        QVector<double> ys;
        for (const auto& i : g.texts(1))
            if (i.text == t) ys << i.y;
        ASSERT_EQ(ys.size(), 2) << t.toStdString();
        EXPECT_EQ(ys[1] - ys[0], 395) << t.toStdString();
    }
    QUBRArecorderGraphics measure(100, 100);
    measure.setTextSize(10);
    const auto* head = g.findText(1, QStringLiteral("head 1/1"));
    EXPECT_EQ(head->x, 620 - 10 - int(measure.StringWidth(QStringLiteral("head 1/1"))));
    EXPECT_EQ(QUBRAprintLayout::halves(790), (QVector<int>{0, 395}));
    EXPECT_EQ(QUBRAprintLayout::halves(785), (QVector<int>{0, 392}));
}

// Fitting: a text that fits keeps its size, one too wide takes the largest size
// narrower than its room, and one that never fits stops at the smallest size.
TEST(PrintLayout, FittingStopsAtTheSmallestSize) {
    QUBRArecorderGraphics measure(100, 100);
    const auto widthAt = [&](const QString& s, double size) {
        measure.setTextSize(size);
        return int(measure.StringWidth(s));
    };
    const QString name = QStringLiteral("見積金額合計");
    RowsLayout layout;
    layout.rows = 3;
    layout.room = widthAt(name, 9);  // strictly narrower is needed: size 9 just fails
    layout.cells = {QStringLiteral("短い"), name, name.repeated(40)};
    QUBRArecorderGraphics g(400, 600);
    layout.print(g);
    EXPECT_EQ(g.findText(1, QStringLiteral("短い"))->size, 9);
    double expected = 8;
    while (widthAt(name, expected) >= layout.room) --expected;
    EXPECT_EQ(g.texts(1)[2].size, expected);
    EXPECT_EQ(g.findText(1, name.repeated(40))->size, QUBRAprintLayout::kSmallestTextSize);
}

// A page-setup store in memory.
using MemoryStore = MemorySetupStore;

// A recorder that can refuse to open or to finish its document.
class FaultyOutput : public QUBRArecorderGraphics {
public:
    FaultyOutput(double w, double h, bool opens, bool ends)
        : QUBRArecorderGraphics(w, h), opens_(opens), ends_(ends) {}
    bool isActive() const override { return opens_; }
    bool end() override {
        ++ended;
        return ends_;
    }
    int ended = 0;

private:
    bool opens_, ends_;
};

class PrintRunTest : public ::testing::Test {
protected:
    void TearDown() override { QUBRAprintJob::setTarget({}); }

    // One document as a batch of the session, with the command's two dialog flags.
    static int printInSession(RowsLayout& layout, QUBRAprintSession& session, bool& setup, bool& printer) {
        const QUBRAprintBatch batch{
            .setupKey = QStringLiteral("TEST-A4"),
            .documents = 1,
            .layout = [&](int) { return std::shared_ptr<QUBRAprintLayout>(&layout, [](auto*) {}); },
            .setupAccepted = &setup,
            .printerAccepted = &printer,
            .session = &session};
        return batch.exec();
    }
};

// The run: its data loaded once before any dialog, the page setup stored once
// accepted, and the count only after a run whose pages all came out. Every stop
// prints nothing more and counts nothing.
TEST_F(PrintRunTest, CountsOnlyARunThatPrinted) {
    const QString tooShort = QStringLiteral("用紙が小さすぎるため，明細を印刷できません。");
    const QString noStart = QStringLiteral("印刷を開始できませんでした。");
    const QString noFinish = QStringLiteral("印刷を完了できませんでした。");
    const struct {
        const char* name;
        bool loads, setupAccepted, printerAccepted;
        double height;
        bool opens, ends;
        QString notice;
        bool printed, stored, drawn;
    } cases[] = {
        {"prints", true, true, true, 600, true, true, QString(), true, true, true},
        {"load fails", false, true, true, 600, true, true, QString(), false, false, false},
        {"page setup cancelled", true, false, true, 600, true, true, QString(), false, false, false},
        {"printer cancelled", true, true, false, 600, true, true, QString(), false, true, false},
        {"page too short", true, true, true, 20, true, true, tooShort, false, true, false},
        {"output does not open", true, true, true, 600, false, true, noStart, false, true, false},
        {"output does not finish", true, true, true, 600, true, false, noFinish, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FaultyOutput> output;
        QUBRAprintJob::setTarget([&](const PageSetup&) {
            output = std::make_shared<FaultyOutput>(400, c.height, c.opens, c.ends);
            return output;
        });
        RowsLayout layout;
        layout.rows = 3;
        layout.rowsFirst = int((c.height - 100) / 10);
        layout.rowsLater = layout.rowsFirst;
        MemoryStore store;
        int loads = 0, counts = 0;
        const QUBRAprintRun run{.setupKey = QStringLiteral("TEST-A4"),
                                .store = &store,
                                .load =
                                    [&] {
                                        ++loads;
                                        return c.loads;
                                    },
                                .count =
                                    [&] {
                                        ++counts;
                                        return QUBRAresult();
                                    }};
        DialogScript dialogs;
        if (c.loads) dialogs.print(QStringLiteral("ページ設定"), c.setupAccepted);
        if (c.loads && c.setupAccepted) dialogs.print(QStringLiteral("印刷"), c.printerAccepted);
        if (!c.notice.isEmpty()) dialogs.button(c.notice, 1);
        EXPECT_EQ(run.exec(layout), c.printed);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(counts, c.printed ? 1 : 0);
        EXPECT_EQ(store.kept.contains(QStringLiteral("TEST-A4")), c.stored);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(output && !output->items().isEmpty(), c.drawn);
    }
}

// A command printing its documents as several jobs of one session (a statement run):
// on a printer each job is a document of its own, ended with its job; into a file the
// documents of every job go into the one file the first dialog chose, each from a sheet
// of its own with its own page numbers, in the order printed, and the file is ended
// once, when the session finishes. A later dialog of the command naming the same file
// goes on in it; one naming another output ends the open file first.
TEST_F(PrintRunTest, ASessionPrintsIntoOneFile) {
    QVector<std::shared_ptr<FaultyOutput>> outputs;
    QString file;
    bool ends = true;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        outputs.append(std::make_shared<FaultyOutput>(400, 400, true, ends));
        outputs.back()->setOutputFile(file);
        return outputs.back();
    });
    // Three jobs: documents of 2, 1 and 1 pages (rows 8, 3, 4 at five a page).
    const QVector<QVector<int>> jobs = {{8, 3}, {4}};
    const auto run = [&](QUBRAprintSession& session, bool& setup, bool& printer, bool dialogsBetween) {
        int printed = 0;
        for (const QVector<int>& docs : jobs) {
            if (dialogsBetween) setup = printer = false;
            const QUBRAprintBatch batch{.setupKey = QStringLiteral("TEST-A4"),
                                        .store = nullptr,
                                        .documents = int(docs.size()),
                                        .layout =
                                            [&](int d) {
                                                auto l = std::make_shared<RowsLayout>();
                                                l->rows = docs[d];
                                                return l;
                                            },
                                        .setupAccepted = &setup,
                                        .printerAccepted = &printer,
                                        .session = &session};
            printed += batch.exec();
        }
        return printed;
    };
    const QString heads = QStringLiteral(
        "head 1/2,row 0,row 1,row 2,row 3,row 4,foot 1|"
        "head 2/2,row 5,row 6,row 7,foot 2|"
        "head 1/1,row 0,row 1,row 2,foot 1|"
        "head 1/1,row 0,row 1,row 2,row 3,foot 1");
    {
        SCOPED_TRACE("a printer");
        QUBRAprintSession session;
        bool setup = false, printer = false;
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_EQ(run(session, setup, printer, false), 3);
        ASSERT_EQ(outputs.size(), 2);
        EXPECT_EQ(outputs[0]->pageCount(), 3);
        EXPECT_EQ(outputs[0]->ended, 1);
        EXPECT_EQ(outputs[1]->ended, 1);
        EXPECT_TRUE(session.finish());
        EXPECT_EQ(dialogs.shown().size(), 2);
    }
    outputs.clear();
    file = QStringLiteral("/tmp/run.pdf");
    for (const bool dialogsBetween : {false, true}) {
        SCOPED_TRACE(dialogsBetween ? "a file named in every job's dialog" : "a file");
        QUBRAprintSession session;
        bool setup = false, printer = false;
        DialogScript dialogs;
        for (int i = 0; i < (dialogsBetween ? 2 : 1); ++i)
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_EQ(run(session, setup, printer, dialogsBetween), 3);
        EXPECT_EQ(dialogs.pending(), 0);
        ASSERT_FALSE(outputs.isEmpty());
        const std::shared_ptr<FaultyOutput> one = outputs.front();
        EXPECT_EQ(session.openFile(), file);
        EXPECT_EQ(pagesText(*one), heads);
        EXPECT_EQ(one->ended, 0) << "written once the command is done";
        EXPECT_TRUE(session.finish());
        EXPECT_EQ(one->ended, 1);
        EXPECT_TRUE(session.openFile().isEmpty());
        outputs.clear();
    }
    {
        SCOPED_TRACE("the second dialog names another file, the file does not finish");
        QUBRAprintSession session;
        bool setup = false, printer = false;
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        dialogs.button(QStringLiteral("印刷を完了できませんでした。"), 1);
        ends = false;
        int printed = 0;
        for (const QString& name : {QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf")}) {
            file = name;
            setup = printer = false;
            RowsLayout l;
            l.rows = 3;
            printed += printInSession(l, session, setup, printer);
        }
        EXPECT_EQ(printed, 1) << "the second job stops where the first file did not come out";
        ASSERT_EQ(outputs.size(), 2);
        EXPECT_EQ(outputs[0]->ended, 1);
        EXPECT_EQ(dialogs.pending(), 0);
        ends = true;
    }
}

// A session printing through a real printer into a PDF file: while the command runs the
// file is written beside the chosen name, which a later dialog would find free; once the
// session finishes, the chosen name holds every page, its text layer whole.
TEST_F(PrintRunTest, ASessionFileTakesItsNameWhenWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.pdf"));
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    QUBRAprintSession session;
    session.usePrinter(printer);
    bool setup = true, accepted = true;
    for (const int rows : {8, 3}) {
        RowsLayout l;
        l.rows = rows;
        l.cells = QStringList{QStringLiteral("O'Brien 'x \\ 𠮷")};
        EXPECT_EQ(printInSession(l, session, setup, accepted), 1);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(session.openFile(), path);
    }
    EXPECT_TRUE(session.finish());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run.pdf")});
    EXPECT_EQ(printer->outputFileName(), path);
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    if (info.isNull()) return;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    const QString text = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("O'Brien 'x \\ 𠮷")), 2) << text.toStdString();
}

// A range of pages chosen in the printer dialog of one document: only those pages are
// drawn and sent, each with its real page number and total, the question before the
// print counts them, and the run counts once. A range past the last page is told of and
// prints nothing; a file gets the chosen pages and no others.
TEST_F(PrintRunTest, APageRangePrintsOnlyItsPages) {
    // 23 rows at five a page: five pages.
    const auto page = [](int p) {
        QStringList texts{QStringLiteral("head %1/5").arg(p)};
        for (int r = (p - 1) * 5; r < qMin(23, p * 5); ++r) texts << QStringLiteral("row %1").arg(r);
        return (texts << QStringLiteral("foot %1").arg(p)).join(u',');
    };
    const auto pages = [&](std::initializer_list<int> ps) {
        QStringList out;
        for (const int p : ps) out << page(p);
        return out.join(u'|');
    };
    const QString none = QStringLiteral("指定されたページはありません。");
    const struct {
        QString range;
        QString drawn;
        int asked;  // the pages the question before the print counts
    } cases[] = {
        {QString(), pages({1, 2, 3, 4, 5}), 5},    {QStringLiteral("1-2"), pages({1, 2}), 2},
        {QStringLiteral("1"), pages({1}), 1},      {QStringLiteral("3-3"), pages({3}), 1},
        {QStringLiteral("4-9"), pages({4, 5}), 2}, {QStringLiteral("1,3-4"), pages({1, 3, 4}), 3},
        {QStringLiteral("6-8"), QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        std::shared_ptr<QUBRArecorderGraphics> output;
        QUBRAprintJob::setTarget([&](const PageSetup&) {
            output = std::make_shared<QUBRArecorderGraphics>(400, 400);
            return output;
        });
        RowsLayout layout;
        layout.rows = 23;
        int asked = -1, counts = 0;
        const QUBRAprintRun run{.setupKey = QStringLiteral("TEST-A4"),
                                .store = nullptr,
                                .load = {},
                                .confirm =
                                    [&](QSizeF, const QUBRApageChoice& chosen) {
                                        asked = chosen.chosen(5);
                                        return true;
                                    },
                                .count =
                                    [&] {
                                        ++counts;
                                        return QUBRAresult();
                                    }};
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).printPages(QStringLiteral("印刷"), c.range);
        if (c.drawn.isEmpty()) dialogs.button(none, 1);
        EXPECT_EQ(run.exec(layout), !c.drawn.isEmpty());
        EXPECT_EQ(dialogs.pending(), 0);
        ASSERT_EQ(dialogs.shown().size(), c.drawn.isEmpty() ? 3 : 2);
        EXPECT_TRUE(dialogs.shown()[1].offersPages);
        EXPECT_EQ(counts, c.drawn.isEmpty() ? 0 : 1);
        EXPECT_EQ(asked, c.drawn.isEmpty() ? -1 : c.asked);
        ASSERT_TRUE(output);
        EXPECT_EQ(c.drawn.isEmpty() ? output->items().isEmpty() : pagesText(*output) == c.drawn, true)
            << pagesText(*output).toStdString();
    }

    QUBRAprintJob::setTarget({});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("range.pdf"));
    RowsLayout layout;
    layout.rows = 23;
    DialogScript dialogs;
    dialogs.print(QStringLiteral("ページ設定"), true)
        .printPages(QStringLiteral("印刷"), QStringLiteral("2-3"), path);
    const QUBRAprintRun run{.setupKey = QStringLiteral("TEST-A4"), .store = nullptr, .load = {}, .count = {}};
    EXPECT_TRUE(run.exec(layout));
    EXPECT_EQ(dialogs.pending(), 0);
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    if (info.isNull()) return;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    const QString text = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("head 2/5")) && text.contains(QStringLiteral("head 3/5")) &&
                !text.contains(QStringLiteral("head 1/5")) && !text.contains(QStringLiteral("head 4/5")))
        << text.toStdString();
}

// Where the documents have page numbers of their own (several in a batch) or the jobs of a
// session print without a dialog, the printer dialog offers no range, and a range given
// all the same prints every page.
TEST_F(PrintRunTest, NoRangeAcrossDocumentsOrJobs) {
    std::shared_ptr<QUBRArecorderGraphics> output;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        output = std::make_shared<QUBRArecorderGraphics>(400, 400);
        return output;
    });
    {
        SCOPED_TRACE("two documents");
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true)
            .printPages(QStringLiteral("印刷"), QStringLiteral("1"));
        const QUBRAprintBatch batch{
            .setupKey = QStringLiteral("TEST-A4"), .store = nullptr, .documents = 2, .layout = [](int) {
                auto l = std::make_shared<RowsLayout>();
                l->rows = 8;
                return l;
            }};
        EXPECT_EQ(batch.exec(), 2);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_FALSE(dialogs.shown()[1].offersPages);
        EXPECT_EQ(output->pageCount(), 4);
    }
    {
        SCOPED_TRACE("a session");
        QUBRAprintSession session;
        bool setup = false, printer = false;
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true)
            .printPages(QStringLiteral("印刷"), QStringLiteral("1"));
        RowsLayout l;
        l.rows = 8;
        EXPECT_EQ(printInSession(l, session, setup, printer), 1);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_FALSE(dialogs.shown()[1].offersPages);
        EXPECT_EQ(output->pageCount(), 2);
        EXPECT_TRUE(session.finish());
    }
}

}  // namespace
