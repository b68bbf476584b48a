#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "lib/QUBRApainterGraphics.h"
#include "lib/QUBRApdfTextLayer.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/QtPrinters.h"

namespace {

TEST(PageGraphics, RecorderKeepsWhatWasDrawnWherePageByPage) {
    QUBRArecorderGraphics g(595, 842);
    EXPECT_FALSE(g.TextFont().isEmpty());  // a blank font means an installed Japanese font
    g.setTextSize(10);
    g.DrawString(QStringLiteral("株式会社テスト\r大阪支店\r\nTEL 06-1234"), 60, 100);
    g.FillRect(350, 10, 120, 25);
    g.NextPage();
    g.setBold(true);
    g.DrawString(QStringLiteral("合計"), 20, 30);

    EXPECT_EQ(g.pageCount(), 2);
    const auto page1 = g.texts(1);
    ASSERT_EQ(page1.size(), 3);
    EXPECT_EQ(page1[0].text, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(page1[0].x, 60);
    EXPECT_EQ(page1[0].y, 100);
    EXPECT_EQ(page1[2].x, 60);
    EXPECT_GT(page1[1].y, page1[0].y);  // further lines go down by one line height
    EXPECT_DOUBLE_EQ(page1[2].y - page1[1].y, page1[1].y - page1[0].y);
    const auto* total = g.findText(2, QStringLiteral("合計"));
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->bold);
    EXPECT_EQ(g.findText(1, QStringLiteral("合計")), nullptr);
}

TEST(PageGraphics, WidthsAreInPointsAndGrowWithSize) {
    QUBRArecorderGraphics g(595, 842);
    g.setTextSize(10);
    const double w10 = g.StringWidth(QStringLiteral("請求書"));
    g.setTextSize(20);
    const double w20 = g.StringWidth(QStringLiteral("請求書"));
    EXPECT_NEAR(w10, 30, 3);  // three full-width characters at 10 pt
    EXPECT_NEAR(w20, 2 * w10, 1);
}

// A text is as wide as the print's PDF draws it at any size the fitting loops choose
// (quarter points), so a text fitted to a cell stays inside it on paper.
TEST(PageGraphics, WidthsAreTheWidthsThePrintDraws) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("widths.pdf"));
    const QString figure = QStringLiteral("¥146,182,862");
    const QVector<double> sizes{9, 8.75, 8.5, 8.25, 7.5, 6.75, 4};
    QUBRArecorderGraphics measure(595, 842);
    {
        // As a print to a file is made.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QUBRApainterGraphics g(&printer);
        for (int i = 0; i < sizes.size(); ++i) {
            g.setTextSize(sizes[i]);
            g.DrawString(figure, 20, 40 + 20 * i);
        }
    }
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    static const QRegularExpression word(QStringLiteral(R"re(xMin="([0-9.]+)".*xMax="([0-9.]+)")re"));
    QVector<double> drawn;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch() && line.contains(QStringLiteral("182,862")))
            drawn << m.captured(2).toDouble() - m.captured(1).toDouble();
    }
    ASSERT_EQ(drawn.size(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        measure.setTextSize(sizes[i]);
        EXPECT_NEAR(measure.StringWidth(figure), drawn[i], 0.1) << sizes[i];
    }
}

TEST(PageGraphics, PreviewImageShowsTheShapesAtScale) {
    QImage image(595 / 2 + 1, 842 / 2 + 1, QImage::Format_ARGB32);
    {
        QUBRApainterGraphics g(&image, 595, 842);
        g.FillRect(100, 100, 50, 50);
    }
    EXPECT_EQ(image.pixelColor(62, 62), QColor(Qt::black));  // inside (point 125 at half scale)
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::white));  // outside
}

TEST(PageGraphics, PdfHoldsTheTextAndPages) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.pdf");
    {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QUBRApainterGraphics g(&pdf);
        EXPECT_NEAR(g.Width(), 595, 1);
        g.setTextSize(12);
        g.DrawString(QStringLiteral("納品書 御中"), 60, 80);
        g.NextPage();
        g.DrawString(QStringLiteral("二枚目 ¥12,345"), 60, 80);
        g.DrawString(QStringLiteral("M8 Page 01/02 No.000123 2026-03-31 TEL:06-1234-5678"), 60, 120);
    }
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    // The CJK font maps some ideographs to their radical forms in the PDF text; NFKC folds them back.
    const QString text =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("納品書"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("二枚目"))) << text.toStdString();
    // Digits after Latin letters keep their place in the text layer, so copying and searching find them.
    EXPECT_TRUE(text.contains(QStringLiteral("M8 Page 01/02 No.000123 2026-03-31 TEL:06-1234-5678")))
        << text.toStdString();
    EXPECT_EQ(text.count(u'\f'), 2);  // one form feed per page
}

// The PDF's text layer reads as drawn: a character beyond the Basic Multilingual Plane,
// quotes and a backslash, and ideographs whose glyph a radical shares, at two sizes and in
// bold; a file whose glyph numbering the layer does not know (text drawn past it) keeps
// the character maps the engine wrote.
TEST(PageGraphics, PdfTextLayerReadsAsDrawn) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString odd = QStringLiteral("O'Brien 'x \\ 𠮷");
    const auto read = [&](const QString& path) {
        QProcess p;
        p.start(pdftotext, {path, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString path = dir.filePath(QStringLiteral("layer.pdf"));
    {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QUBRApainterGraphics g(&pdf, path);
        EXPECT_EQ(g.outputFile(), path);
        g.setTextSize(12);
        g.DrawString(odd + QStringLiteral(" 一丁目"), 60, 80);
        g.setTextSize(9);
        g.setBold(true);
        g.DrawString(QStringLiteral("𠮷野家 二人"), 60, 120);
    }
    const QString text = read(path);
    EXPECT_TRUE(text.contains(odd + QStringLiteral(" 一丁目"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("𠮷野家 二人"))) << text.toStdString();

    const QString foreign = dir.filePath(QStringLiteral("foreign.pdf"));
    QUBRApdfTextLayer layer;
    {
        QPdfWriter pdf(foreign);
        QPainter painter(&pdf);
        QUBRArecorderGraphics font(100, 100);
        painter.setFont(font.currentFont());
        painter.drawText(QPointF(100, 100), QStringLiteral("甲乙 𠮷"));
        layer.add(QStringLiteral("𠮷"), font.currentFont());
    }
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const std::optional<QByteArray> more = layer.update(before);
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->contains("stream")) << "no font of the file is numbered as the layer numbers";
    EXPECT_FALSE(layer.update("%PDF-1.4 not a file the engine wrote"));
}

// A letter and the combining marks after it are drawn and measured as the one character
// they compose into, so the mark sits on its letter and the PDF's text layer keeps the name
// one word; a variation selector, a mark with no letter and a sequence Unicode does not
// compose are drawn as they are.
TEST(PageGraphics, ALetterAndItsCombiningMarksAreDrawnAsOne) {
    const struct {
        QString stored, drawn;
    } cases[] = {
        {QStringLiteral("Cafe\u0301 山田"), QStringLiteral("Café 山田")},
        {QStringLiteral("か\u3099らす\u3099"), QStringLiteral("がらず")},
        {QStringLiteral("Ａ\u030A 葛\U000E0100"), QStringLiteral("Ａ\u030A 葛\U000E0100")},
        {QStringLiteral("\u0301x"), QStringLiteral("\u0301x")},
        {QStringLiteral("ﾀﾞｲ"), QStringLiteral("ﾀﾞｲ")},
    };
    QUBRArecorderGraphics g(400, 400);
    g.setTextSize(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(QUBRAgraphics::composed(c.stored), c.drawn);
        EXPECT_DOUBLE_EQ(g.StringWidth(c.stored), g.StringWidth(c.drawn));
    }
    g.DrawString(cases[0].stored + QStringLiteral("\r\n") + cases[1].stored, 20, 20);
    ASSERT_EQ(g.texts(1).size(), 2);
    EXPECT_EQ(g.texts(1)[0].text, cases[0].drawn);
    EXPECT_EQ(g.texts(1)[1].text, cases[1].drawn);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marks.pdf"));
    {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QUBRApainterGraphics page(&pdf, path);
        page.setTextSize(9);
        page.DrawString(cases[0].stored + QStringLiteral(" 様"), 60, 80);
    }
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Café 山田 様\n"))) << text.toStdString();
}

}  // namespace
