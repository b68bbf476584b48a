#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAlabelLayout.h"
#include "lib/QUBRApainterGraphics.h"
#include "lib/QUBRAprintBatch.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/DialogScript.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

// A document of `pages` pages, one row of 100 yen per page: its page number out of its
// own page count, and a page total at the foot.
class Document : public QUBRAprintLayout {
public:
    Document(int doc, int pages) : doc_(doc), pages_(pages) {}
    QString title() const override { return QStringLiteral("文書%1").arg(doc_); }

protected:
    Pages pagesFor(QSizeF) const override { return paginate(pages_, 1, 1); }
    int rowCount() const override { return pages_; }
    void pageHead(int page) override {
        text(QStringLiteral("文書%1 %2/%3").arg(doc_).arg(page).arg(pages().total), 20, 20);
        pageTotal_ = 0;
    }
    int drawRow(int row, int) override {
        text(QStringLiteral("行%1").arg(row), 20, 40);
        pageTotal_ += 100;
        return 1;
    }
    void pageFoot(int) override { text(QStringLiteral("頁計 %1").arg(pageTotal_), 20, 60); }

private:
    int doc_, pages_;
    int pageTotal_ = 0;
};

// Three documents of 1, 2 and 3 pages with one page setup and one printer dialog: each
// numbered and totalled on its own; a stop after the second keeps the three pages
// printed and counts the two documents; a cancelled printer dialog prints and counts none.
TEST(PrintBatch, DocumentsNumberedAndCountedOnTheirOwn) {
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget(
        [&](const PageSetup&) { return g = std::make_shared<QUBRArecorderGraphics>(400, 300); });
    for (const int stopAt : {0, 2, -1}) {
        SCOPED_TRACE(stopAt);
        g.reset();
        QVector<int> counted, asked;
        const QUBRAprintBatch batch{.setupKey = QStringLiteral("BATCH"),
                                    .documents = 3,
                                    .layout = [](int d) { return std::make_shared<Document>(d + 1, d + 1); },
                                    .goOn =
                                        [&](int d) {
                                            asked << d;
                                            return d != stopAt;
                                        },
                                    .count =
                                        [&](int d) {
                                            counted << d;
                                            return QUBRAresult();
                                        }};
        DialogScript dialogs;
        dialogs.print(QStringLiteral("BATCH"), true).print(QStringLiteral("印刷"), stopAt >= 0);
        const int printed = batch.exec();
        EXPECT_EQ(dialogs.pending(), 0);
        if (stopAt < 0) {
            EXPECT_EQ(printed, 0);
            EXPECT_TRUE(counted.isEmpty());
            EXPECT_FALSE(g);
            continue;
        }
        const int docs = stopAt == 2 ? 2 : 3;
        EXPECT_EQ(printed, docs);
        EXPECT_EQ(counted, (docs == 2 ? QVector<int>{0, 1} : QVector<int>{0, 1, 2}));
        EXPECT_EQ(asked, (QVector<int>{1, 2}));
        ASSERT_TRUE(g);
        const QStringList heads = {"文書1 1/1", "文書2 1/2", "文書2 2/2",
                                   "文書3 1/3", "文書3 2/3", "文書3 3/3"};
        ASSERT_EQ(g->pageCount(), docs == 2 ? 3 : 6);
        for (int page = 1; page <= g->pageCount(); ++page) {
            const auto texts = g->texts(page);
            ASSERT_EQ(texts.size(), 3);
            EXPECT_EQ(texts[0].text, heads[page - 1]);
            EXPECT_EQ(texts[2].text, QStringLiteral("頁計 100"));
        }
    }
    QUBRAprintJob::setTarget({});
}

// The stop check between pages, inside a document as between documents: asked before
// every page after the first with the page last drawn; stopping inside the second document
// keeps its pages drawn so far, counts only the first document, and the job still ends.
TEST(PrintBatch, StopBetweenPagesOfADocument) {
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget(
        [&](const PageSetup&) { return g = std::make_shared<QUBRArecorderGraphics>(400, 300); });
    QVector<int> askedOn;
    QVector<int> counted;
    const QUBRAprintBatch batch{.setupKey = QStringLiteral("BATCH"),
                                .documents = 2,
                                .layout = [](int d) { return std::make_shared<Document>(d + 1, 3); },
                                .count =
                                    [&](int d) {
                                        counted << d;
                                        return QUBRAresult();
                                    },
                                .abort =
                                    [&](QUBRAgraphics& last) {
                                        askedOn << last.page();
                                        return askedOn.size() == 4;
                                    }};
    DialogScript dialogs;
    dialogs.print(QStringLiteral("BATCH"), true).print(QStringLiteral("印刷"), true);
    EXPECT_EQ(batch.exec(), 1);
    EXPECT_EQ(askedOn, (QVector<int>{1, 2, 3, 4}));
    EXPECT_EQ(counted, QVector<int>{0});
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pageCount(), 4);
    EXPECT_EQ(g->texts(4)[0].text, QStringLiteral("文書2 1/3"));
    QUBRAprintJob::setTarget({});
}

// A form drawn in millimetres from the paper's edge: a mark at 10 mm lands at 10 mm of
// the paper on a printer without margins and on one with 4.2 mm, in the PDF's pixels.
TEST(PaperPlaces, TenMillimetresFromTheEdgeWhateverTheMargins) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "no pdftoppm";
    QTemporaryDir dir;
    for (const double margin : {0.0, 4.2}) {
        SCOPED_TRACE(margin);
        const QString path = dir.filePath(QStringLiteral("mm.pdf"));
        {
            QPdfWriter pdf(path);
            pdf.setPageSize(QPageSize(QPageSize::A5));
            pdf.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
            QUBRApainterGraphics g(&pdf);
            // A 1 mm square whose corner is 10 mm from the left and 20 mm from the top.
            const QPointF at = g.fromPaperMm(10, 20);
            g.FillRect(at.x(), at.y(), QUBRAgraphics::mmToPoints(1), QUBRAgraphics::mmToPoints(1));
            ASSERT_TRUE(g.end());
        }
        // 254 dpi: ten pixels to the millimetre.
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("mm"))});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QImage image(dir.filePath(QStringLiteral("mm.png")));
        ASSERT_FALSE(image.isNull());
        QRect dark;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) dark |= QRect(x, y, 1, 1);
        EXPECT_NEAR(dark.left(), 100, 1.5);
        EXPECT_NEAR(dark.top(), 200, 1.5);
        EXPECT_NEAR(dark.width(), 10, 1.5);
    }
}

// Address labels on a sheet of 2 columns and 6 rows, started at label 5: the first sheet
// fills places 5 to 12, the next one starts at its top left; long names shrink to the
// smallest size and are then cut inside their label.
class Addresses : public QUBRAlabelLayout {
public:
    Addresses(const Sheet& sheet, QStringList names, int startAt)
        : QUBRAlabelLayout(sheet, int(names.size()), startAt), names_(std::move(names)) {}
    QString title() const override { return QStringLiteral("labels"); }

protected:
    void drawLabel(int label, const QRectF& box) override {
        putName(names_[label], box.left() + 6, box.top() + 20, 12, box.width() - 12);
    }

private:
    QStringList names_;
};

TEST(LabelSheet, StartsAtAnyLabelAndKeepsNamesInside) {
    const QUBRAlabelLayout::Sheet sheet{.rows = 6,
                                        .columns = 2,
                                        .leftMm = 8,
                                        .topMm = 12,
                                        .pitchXMm = 97,
                                        .pitchYMm = 46,
                                        .widthMm = 95,
                                        .heightMm = 44};
    QStringList names;
    for (int i = 1; i <= 10; ++i) names << QStringLiteral("宛名%1 様").arg(i);
    names[1] = QStringLiteral("O'Brien 'x \\ 𠮷 株式会社") + QString(40, u'長') + QStringLiteral(" 御中");
    QUBRArecorderGraphics g(595 - 20, 842 - 20);
    g.setPaperOrigin({10, 10});
    Addresses layout(sheet, names, 5);
    ASSERT_TRUE(layout.fits({g.Width(), g.Height()}));
    layout.print(g);
    ASSERT_EQ(g.pageCount(), 2);
    EXPECT_EQ(g.texts(1).size(), 8);
    EXPECT_EQ(g.texts(2).size(), 2);
    const auto placeOf = [&](const Item& i) {
        // Row and column of the label whose box holds the text's start.
        const double x = i.x + 10 - 6, y = i.y + 10 - 20;
        return QPoint(qRound((x / (72 / 25.4) - 8) / 97), qRound((y / (72 / 25.4) - 12) / 46));
    };
    EXPECT_EQ(placeOf(g.texts(1)[0]), QPoint(0, 2)) << "label 5: the first column of the third row";
    EXPECT_EQ(placeOf(g.texts(1)[1]), QPoint(1, 2));
    EXPECT_EQ(placeOf(g.texts(1)[7]), QPoint(1, 5));
    EXPECT_EQ(placeOf(g.texts(2)[0]), QPoint(0, 0));
    EXPECT_EQ(g.texts(2)[1].text, QStringLiteral("宛名10 様"));
    const Item longName = g.texts(1)[1];
    EXPECT_EQ(longName.size, QUBRAprintLayout::kSmallestTextSize);
    EXPECT_TRUE(longName.text.startsWith(QStringLiteral("O'Brien 'x \\ 𠮷 株式会社長")));
    EXPECT_LE(longName.w, QUBRAgraphics::mmToPoints(95) - 12);
    EXPECT_EQ(g.texts(1)[0].size, 12);
}

}  // namespace
