#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QPaintDevice;

// The name itself when a font of that exact name is installed, "NG" when none is,
// and the empty text when the name is blank.
QString QUBRAcheckExistFont(const QString& name);

// Width of a text drawn in a font, in the units of the surface that will draw it.
using QUBRAtextMeasure = std::function<double(const QFont& font, const QString& text)>;

// The largest point size, from startSize down, at which the text is less than one
// unit wider than `width`; 1 when none is. The font is left at the size tried last
// (untouched when startSize is below 1); the caller applies the answer itself.
int QUBRAgraphicsGetFontSize(QFont& font, const QString& text, int startSize, double width,
                             const QUBRAtextMeasure& measure);
// The same, measured with the font metrics of a paint device (the screen when none).
int QUBRAgraphicsGetFontSize(QFont& font, const QString& text, int startSize, double width,
                             const QPaintDevice* device = nullptr);
