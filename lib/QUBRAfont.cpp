/*
 * Looks up installed font families by exact name and searches downwards for the point size at
 * which a text fits a width; the device overload only supplies the measuring function.
 */
#include "lib/QUBRAfont.h"

#include <QFontDatabase>
#include <QStringList>
#include <QFontMetricsF>

#include "lib/QUBRAtext.h"

QString QUBRAcheckExistFont(const QString& name) {
    if (QUBRAisBlank(name)) return QString();
    for (const QString& family : QFontDatabase::families())
        if (family == name) return name;
    return QStringLiteral("NG");
}

int QUBRAgraphicsGetFontSize(QFont& font, const QString& text, int startSize, double width,
                             const QUBRAtextMeasure& measure) {
    for (int size = startSize; size >= 1; --size) {
        font.setPointSize(size);
        // With a width of 100, a measure of 100.9 is accepted and 101 is not.
        if (measure(font, text) - 1 < width) return size;
    }
    // Size 1 may have failed the test too, so this answer does not promise a fit.
    return 1;
}

int QUBRAgraphicsGetFontSize(QFont& font, const QString& text, int startSize, double width,
                             const QPaintDevice* device) {
    return QUBRAgraphicsGetFontSize(font, text, startSize, width, [device](const QFont& f, const QString& t) {
        return device ? QFontMetricsF(f, device).horizontalAdvance(t) : QFontMetricsF(f).horizontalAdvance(t);
    });
}
