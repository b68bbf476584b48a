/*
 * Keeps the font, style and page state of a drawing surface, measures text, and passes the drawing
 * calls on to the back end's virtual hooks. A change of font, size or style only marks the metrics
 * stale; the next measuring call rebuilds them and drops the remembered width. Measuring and
 * drawing both send text through composed(), so a width describes the characters that are drawn.
 */
#include "lib/QUBRAgraphics.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Text is measured at the resolution of the PDF and printer output and read back in
// points. Measured at 72 dpi a font snaps to whole pixels, that is whole points: 8.25
// points measured as 8 while the page draws 8.25, and a fitted figure ran past its cell.
constexpr double kMeasuringDpi = 1200;

// One pixel is enough, since nothing is drawn on it: the metrics take only its resolution, 1200 /
// 0.0254, rounded to 47244 dots a metre.
const QImage& measuringSurface() {
    static const QImage surface = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(qRound(kMeasuringDpi / 0.0254));
        img.setDotsPerMeterY(qRound(kMeasuringDpi / 0.0254));
        return img;
    }();
    return surface;
}

// 72 / 1200 = 0.06, so an advance of 500 dots is 30 points.
constexpr double kPointsPerDot = 72 / kMeasuringDpi;

}  // namespace

QString QUBRAdefaultPrintFont() {
    // Looked up once for the program's run. The named families are tried in this order, then the
    // first installed one that covers Japanese; with neither, the name is null.
    static const QString chosen = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString& f : {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic"),
                                 QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAGothic")})
            if (families.contains(f)) return f;
        for (const QString& f : families)
            if (QFontDatabase::writingSystems(f).contains(QFontDatabase::Japanese)) return f;
        return QString();
    }();
    return chosen;
}

QUBRAgraphics::QUBRAgraphics(double widthPoints, double heightPoints)
    : width_(widthPoints), height_(heightPoints), font_(QUBRAdefaultPrintFont()) {}

void QUBRAgraphics::setTextFont(const QString& family) {
    font_ = family.trimmed().isEmpty() ? QUBRAdefaultPrintFont() : family;
    metricsValid_ = false;
}

QFont QUBRAgraphics::currentFont() const {
    QFont f(font_);
    // Qt refuses a point size of 0 or less, so the font gets 1 while size_ keeps what was set.
    f.setPointSizeF(size_ > 0 ? size_ : 1);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    // Unshaped: the shaper swaps the CJK font's Latin digits for glyphs that its character map
    // does not name, and the PDF's text layer then loses them ("M8" would read "M").
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    return f;
}

const QFontMetricsF& QUBRAgraphics::metrics() const {
    if (!metricsValid_) {
        metrics_.emplace(currentFont(), &measuringSurface());
        metricsValid_ = true;
        lastText_.clear();
    }
    return *metrics_;
}

double QUBRAgraphics::StringWidth(const QString& text) const {
    // Must come before the comparison: after a font change metrics() clears lastText_, so a width
    // from the old font cannot match. Empty text is measured each time, since it would equal the
    // cleared lastText_.
    const QFontMetricsF& m = metrics();
    if (text.isEmpty() || text != lastText_) {
        lastWidth_ = m.horizontalAdvance(composed(text)) * kPointsPerDot;
        lastText_ = text;
    }
    return lastWidth_;
}

double QUBRAgraphics::TextHeight() const {
    return metrics().height() * kPointsPerDot;
}

double QUBRAgraphics::TextAscent() const {
    return metrics().ascent() * kPointsPerDot;
}

namespace {
bool combining(char32_t c) {
    // Variation selectors choose a glyph and compose with nothing.
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return false;
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}
}  // namespace

QString QUBRAgraphics::composed(const QString& text) {
    const QList<uint> codes = text.toUcs4();
    if (std::none_of(codes.begin(), codes.end(), [](uint c) { return combining(c); })) return text;
    QString out;
    for (qsizetype i = 0; i < codes.size();) {
        // The first character is taken whatever it is, so a mark at the start of the text still
        // moves the loop on.
        qsizetype end = i + 1;
        while (end < codes.size() && combining(codes[end])) ++end;
        // Only a cluster with marks is normalised: form C over the whole text would also replace
        // lone CJK compatibility ideographs with their unified forms. か and U+3099 become が.
        const QString cluster =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData() + i), end - i);
        out += end - i > 1 ? cluster.normalized(QString::NormalizationForm_C) : cluster;
        i = end;
    }
    return out;
}

QStringList QUBRAgraphics::lines(const QString& text) {
    // CRLF is tried first, so it counts as one break and leaves no empty line between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

void QUBRAgraphics::DrawString(const QString& text, double x, double y) {
    const QStringList lines = QUBRAgraphics::lines(composed(text));
    const double step = TextHeight();
    // An empty line draws nothing but keeps its place: the third line stands at y + 2 * step even
    // when the second is empty.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) drawText(lines[i], x, y + i * step);
}

void QUBRAgraphics::DrawLine(double x1, double y1, double x2, double y2) {
    drawShape(Shape::Line, x1, y1, x2, y2);
}

void QUBRAgraphics::DrawRect(double x, double y, double w, double h) {
    drawShape(Shape::Rect, x, y, w, h);
}

void QUBRAgraphics::FillRect(double x, double y, double w, double h) {
    drawShape(Shape::FillRect, x, y, w, h);
}

void QUBRAgraphics::DrawOval(double x, double y, double w, double h) {
    drawShape(Shape::Oval, x, y, w, h);
}

void QUBRAgraphics::FillOval(double x, double y, double w, double h) {
    drawShape(Shape::FillOval, x, y, w, h);
}

void QUBRAgraphics::DrawPicture(const QImage& picture, double x, double y, double w, double h) {
    drawPicture(picture, x, y, w, h);
}

void QUBRAgraphics::NextPage() {
    // The number moves only when the back end reports a new page.
    if (newPage()) ++page_;
}
