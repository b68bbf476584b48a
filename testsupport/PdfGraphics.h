#pragma once

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "lib/QUBRApainterGraphics.h"

// A PDF file as a print target: the writer, set up first, lives as long as the graphics drawing on it.
struct PdfHolder {
    PdfHolder(const QString& path, const QPageLayout& layout) : writer(path) { writer.setPageLayout(layout); }
    QPdfWriter writer;
};
class PdfGraphics : private PdfHolder, public QUBRApainterGraphics {
public:
    PdfGraphics(const QString& path, const QPageLayout& layout)
        : PdfHolder(path, layout), QUBRApainterGraphics(&writer, path) {}
};

// A poppler tool's output for a file, or a null text when the tool is missing or fails.
inline QString poppler(const QString& tool, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return QString();
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compatibility ideographs and full-width forms compare in one form, without the
// spaces that the text layout puts between words.
inline QString folded(const QString& s) {
    QString out = s.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}
