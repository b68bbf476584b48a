/*
 * Loads and saves five workstation defaults as plain text lines, correcting on load whatever is
 * out of range, so that load returns usable values even without a file.
 */
#include "data/DruntimeDefUniqueFile.h"

#include <QFile>
#include <QStringList>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwholeFile.h"

DruntimeDefUnique DruntimeDefUniqueFile::load(const QString& path) {
    DruntimeDefUnique d;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Runs after the CRLF replacement; otherwise each CRLF would become two line ends and
        // shift the later values.
        text.replace(u'\r', u'\n');
        const QStringList lines = text.split(u'\n');
        // The range is tested before the conversion because casting a double that does not fit an
        // int is undefined. A value outside it reads 0 and is then corrected below.
        const auto value = [&](int i) {
            const double v = QUBRAval(lines.value(i));
            return v > -2147483648.0 && v < 2147483648.0 ? int(v) : 0;
        };
        d.shitenU_CODE = value(0);
        d.staffU_CODE = value(1);
        d.useYear = value(2);
        d.useMonth = value(3);
        d.useDay = value(4);
    }
    const QDate today = QUBRAtoday();
    if (d.shitenU_CODE < 1) d.shitenU_CODE = 1;
    if (d.useYear < 1995) d.useYear = today.year();
    if (d.useMonth < 1 || d.useMonth > 12) d.useMonth = today.month();
    // 28 is the last day that every month has, so the day fits any year and month.
    if (d.useDay < 1 || d.useDay > 28) d.useDay = 1;
    if (d.staffU_CODE < 1) d.staffU_CODE = 1;
    return d;
}

bool DruntimeDefUniqueFile::save(const QString& path, const DruntimeDefUnique& defaults) {
    if (path.isEmpty()) return false;
    const QStringList lines = {QString::number(defaults.shitenU_CODE), QString::number(defaults.staffU_CODE),
                               QString::number(defaults.useYear), QString::number(defaults.useMonth),
                               QString::number(defaults.useDay)};
    return QUBRAwholeFile::writeFile(path, (lines.join(u'\n') + u'\n').toUtf8()) ==
           QUBRAwholeFile::Fault::None;
}
