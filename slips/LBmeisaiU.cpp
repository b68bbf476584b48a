#include "slips/LBmeisaiU.h"

#include <QMouseEvent>

#include "lib/QUBRAround.h"
#include "slips/UriageRules.h"

LBmeisaiU::LBmeisaiU(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(12);
    setHasHeading(true);
    const QStringList headings = {
        QStringLiteral("U_CODE"), QStringLiteral("No"),   QStringLiteral("型番"),   QStringLiteral("品名"),
        QStringLiteral("単価"),   QStringLiteral("数量"), QStringLiteral("(原価)"), QStringLiteral("単位"),
        QStringLiteral("金額"),   QStringLiteral("備考"), QStringLiteral("消費税"), QStringLiteral("(情報)")};
    for (int c = 0; c < headings.size(); ++c) setHeading(c, headings[c]);
    for (int c : {1, 4, 5, 6, 8, 10}) setColumnAlignment(c, 3);
    setDefaultRowHeight(20);
    // The narrow No column shows the number's right end rather than an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setColumnWidths(QStringLiteral("0,30,10,200,90,90,90,60,90,200,90,60"));
}

QString LBmeisaiU::numberCell(double value) {
    return UriageRules::numberText(value);
}

QString LBmeisaiU::noCell(double number) {
    const QString text =
        QUBRAnumFloor(number) == number ? QString::number(qint64(number)) : QString::number(number);
    return text.rightJustified(5, u' ');
}

void LBmeisaiU::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && cellClick_ &&
        cellClick_(index.row(), index.column(), int(event->position().x()), int(event->position().y()))) {
        event->accept();
        return;
    }
    QUBRAlistBox::mousePressEvent(event);
}
