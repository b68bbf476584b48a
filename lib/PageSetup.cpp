/*
 * Turns a page setup into a header line and key=value lines and back, and carries it to and from a
 * QPrinter. toText and fromText share the header, key names, "custom " prefix and separators, so a
 * change in one needs the same change in the other. Reading is all or nothing for paper,
 * orientation and margins: if one is absent or bad, the whole fallback is returned. The printer
 * name and unknown keys do not affect that.
 */
#include "lib/PageSetup.h"

#include <QPrinter>
#include <QStringList>

namespace {

const QString kHeader = QStringLiteral("TALVEX-PAGESETUP 1");
const QString kCustom = QStringLiteral("custom ");

// QString::number writes a decimal point whatever the locale, which keeps the comma free to
// separate the margins.
QString number(double v) {
    return QString::number(v, 'g', 12);
}

// Succeeds for exactly `count` numbers, none negative. On failure `out` may hold the values before
// the bad one ("10,10,x,10" leaves two), so use it only after true.
bool readNumbers(const QString& text, QChar separator, int count, QVector<double>& out) {
    const QStringList parts = text.split(separator);
    if (parts.size() != count) return false;
    out.clear();
    for (const QString& p : parts) {
        bool ok = false;
        const double v = p.trimmed().toDouble(&ok);
        if (!ok || v < 0) return false;
        out << v;
    }
    return true;
}

bool readPaper(const QString& text, QPageSize& size) {
    if (text.startsWith(kCustom)) {
        QVector<double> wh;
        // readNumbers lets zero pass, which suits a margin but not a side of the paper.
        if (!readNumbers(text.mid(kCustom.size()), u'x', 2, wh) || wh[0] <= 0 || wh[1] <= 0) return false;
        size = QPageSize(QSizeF(wh[0], wh[1]), QPageSize::Millimeter);
        return true;
    }
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        if (id == int(QPageSize::Custom)) continue;
        if (QPageSize::key(QPageSize::PageSizeId(id)) == text) {
            size = QPageSize(QPageSize::PageSizeId(id));
            return true;
        }
    }
    return false;
}

}  // namespace

QByteArray PageSetup::toText() const {
    QString paper;
    // A custom size is written by its measures, such as "custom 100x150", because its key alone
    // would not tell them.
    if (pageSize.id() == QPageSize::Custom) {
        const QSizeF mm = pageSize.size(QPageSize::Millimeter);
        paper = kCustom + number(mm.width()) + u'x' + number(mm.height());
    } else {
        paper = QPageSize::key(pageSize.id());
    }
    // A line break in the name would end its line and have the rest read as a line of its own.
    QString name = printerName;
    name.remove(u'\r');
    name.remove(u'\n');
    QStringList lines;
    lines << kHeader << QStringLiteral("paper=") + paper
          << QStringLiteral("orientation=") + (orientation == QPageLayout::Landscape
                                                   ? QStringLiteral("landscape")
                                                   : QStringLiteral("portrait"))
          << QStringLiteral("margins=") + number(margins.left()) + u',' + number(margins.top()) + u',' +
                 number(margins.right()) + u',' + number(margins.bottom())
          << QStringLiteral("printer=") + name;
    return (lines.join(u'\n') + u'\n').toUtf8();
}

PageSetup PageSetup::on(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
    PageSetup s;
    s.pageSize = QPageSize(paper);
    s.orientation = orientation;
    return s;
}

PageSetup PageSetup::fromText(const QByteArray& text) {
    return fromText(text, PageSetup());
}

PageSetup PageSetup::fromText(const QByteArray& text, const PageSetup& fallback) {
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    if (lines.isEmpty() || lines.first().trimmed() != kHeader) return fallback;
    PageSetup s;
    bool paper = false, orientation = false, margins = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // Lines ending in CR LF read the same as those ending in LF; the header gets this from
        // trimmed().
        line.remove(u'\r');
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        // Cut at the first "=", so a printer name may itself contain one.
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("paper")) {
            // The flag follows the last line with this key: a bad second paper line undoes a good
            // first one.
            paper = readPaper(value, s.pageSize);
        } else if (key == QLatin1String("orientation")) {
            orientation = value == QLatin1String("portrait") || value == QLatin1String("landscape");
            s.orientation =
                value == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
        } else if (key == QLatin1String("margins")) {
            QVector<double> m;
            margins = readNumbers(value, u',', 4, m);
            if (margins) s.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        } else if (key == QLatin1String("printer")) {
            s.printerName = value;
        }
    }
    if (!paper || !orientation || !margins) return fallback;
    return s;
}

QPageLayout PageSetup::pageLayout() const {
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

void PageSetup::applyTo(QPrinter& printer) const {
    // The printer is chosen before the layout, so that the layout is set on the printer that will
    // print. An empty name leaves the printer's own choice alone.
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    printer.setPageLayout(pageLayout());
}

PageSetup PageSetup::fromPrinter(const QPrinter& printer) {
    PageSetup s;
    const QPageLayout layout = printer.pageLayout();
    s.pageSize = layout.pageSize();
    s.orientation = layout.orientation();
    s.margins = layout.margins(QPageLayout::Millimeter);
    // With PDF output there is no printer to remember, so the name stays empty.
    s.printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    return s;
}

bool PageSetup::operator==(const PageSetup& other) const {
    // isEquivalentTo compares the size and not the name of the paper.
    return pageSize.isEquivalentTo(other.pageSize) && orientation == other.orientation &&
           margins == other.margins && printerName == other.printerName;
}
