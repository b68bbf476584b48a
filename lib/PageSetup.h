#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPrinter;

// A page setup in the program's own text form: paper, orientation, margins in
// millimetres and printer name. Print jobs keep it per page-setup key in a page-setup
// store (QUBRApageSetupStore).
class PageSetup {
public:
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);
    QString printerName;  // empty: the system's default printer

    // The default margins and printer on `paper` in `orientation`.
    static PageSetup on(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);

    QByteArray toText() const;
    // A text that is empty, from another program or damaged reads as `fallback` (the
    // default setup where none is given).
    static PageSetup fromText(const QByteArray& text);
    static PageSetup fromText(const QByteArray& text, const PageSetup& fallback);

    QPageLayout pageLayout() const;
    void applyTo(QPrinter& printer) const;
    static PageSetup fromPrinter(const QPrinter& printer);

    bool operator==(const PageSetup& other) const;
};
