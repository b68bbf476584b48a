#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPrinter;

// A page setup in the program's own text form: paper, orientation, margins in
// millimetres and printer name. Print jobs keep it per page-setup key in a page-setup
// store (QUBRApageSetupStore). A stored text that is empty, from another program or
// damaged reads as the default setup.
class PageSetup {
public:
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);
    QString printerName;  // empty: the system's default printer

    QByteArray toText() const;
    static PageSetup fromText(const QByteArray& text);

    QPageLayout pageLayout() const;
    void applyTo(QPrinter& printer) const;
    static PageSetup fromPrinter(const QPrinter& printer);

    bool operator==(const PageSetup& other) const;
};
