#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "lib/QUBRAcurrency.h"

class QUBRAlistPrintLayout;

// A printed list sheet, declared once beside its layout. Every list layout is built on its
// sheet's declaration (QUBRAlistPrintLayout takes it), so no list prints without one, and the
// declarations together are every list sheet the program prints: a check over them (long names
// and memos, 14-digit figures) goes over each sheet, a new one included.
class QUBRAlistSheet {
public:
    // The texts a specimen of the sheet is drawn with: every product or other name of its name
    // column `name`, every memo or 適用 `memo`, every amount `figure` (its negative on every
    // other line), on `lines` lines or products.
    struct Specimen {
        QString name;
        QString memo;
        QUBRAcurrency figure;
        int lines = 3;
        // The figure of line `line` (from 0): negative on every other line.
        QUBRAcurrency figureOf(int line) const { return line % 2 ? -figure : figure; }
        // A count on line `line` as large as a stored count holds, negative on every other line.
        qint64 countOf(int line) const { return line % 2 ? -2147483648LL : 2147483647LL; }
    };
    using Make = std::function<std::unique_ptr<QUBRAlistPrintLayout>(const Specimen&)>;

    // Declared for the life of the program (a static object): it stays among all().
    QUBRAlistSheet(QString key, Make specimen);
    QUBRAlistSheet(const QUBRAlistSheet&) = delete;
    QUBRAlistSheet& operator=(const QUBRAlistSheet&) = delete;

    const QString& key() const { return key_; }
    // The sheet laid out with those texts, as the window that prints it lays it out.
    std::unique_ptr<QUBRAlistPrintLayout> specimen(const Specimen& s) const { return make_(s); }

    // Every declared sheet, in the order declared.
    static const QList<const QUBRAlistSheet*>& all();

private:
    static QList<const QUBRAlistSheet*>& declared();

    QString key_;
    Make make_;
};
