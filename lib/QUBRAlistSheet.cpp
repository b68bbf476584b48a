#include "lib/QUBRAlistSheet.h"

#include "lib/QUBRAlistPrintLayout.h"

QUBRAlistSheet::QUBRAlistSheet(QString key, Make specimen)
    : key_(std::move(key)), make_(std::move(specimen)) {
    declared().append(this);
}

QList<const QUBRAlistSheet*>& QUBRAlistSheet::declared() {
    // Filled while the program's static objects are made, whatever their order.
    static QList<const QUBRAlistSheet*> sheets;
    return sheets;
}

const QList<const QUBRAlistSheet*>& QUBRAlistSheet::all() {
    return declared();
}
