#include "slips/PMuniqueDENPYO.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "data/MSThead.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAformat.h"

namespace {

// A row's text in four parts: date【number】, the customer, the delivery name, 】 ￥amount.
constexpr int kPartsRole = Qt::UserRole + 1;

QString joined(const QStringList& p) {
    return p[0] + p[1] + QStringLiteral("【") + p[2] + p[3];
}

}  // namespace

PMuniqueDENPYO::PMuniqueDENPYO(QWidget* parent) : QComboBox(parent) {}

void PMuniqueDENPYO::loadData(bool sales) {
    MSThead slips;
    // The goods slips of the side: sales or purchases.
    const SlipPartnerSide side = sales ? SlipPartnerSide::Customer : SlipPartnerSide::Supplier;
    slips.searchSettledAlone(SlipKindTraits::kindsWhere([side](const SlipKindTraits& t) {
                                 return t.side == side && t.ledger == SlipLedgerFigure::Goods;
                             }).constFirst());
    clear();
    addItem(QStringLiteral("(なし)"), 0);
    for (int i = 0; i < slips.recordCount; ++i) {
        const DMSThead& h = slips.dat[i];
        // Amounts are whole yen; a fraction is rounded, and the 32-bit range no longer limits them.
        const QString amount = QUBRAformat::number(h.price3, QUBRAformat::kWhole);
        const QString day = h.date1.toString(QStringLiteral("yyyy-MM-dd"));
        const QStringList parts = {day + QStringLiteral("【") + h.X_Dno + QStringLiteral("】"), h.cust1Name,
                                   h.cust2Name, QStringLiteral("】 ￥") + amount};
        addItem(joined(parts), int(h.U_CODE));
        setItemData(count() - 1, parts, kPartsRole);
    }
    setCurrentIndex(-1);
}

int PMuniqueDENPYO::getValue() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void PMuniqueDENPYO::setValue(int code) {
    int chosen = 0;
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == code) chosen = i;
    setCurrentIndex(count() > 0 ? chosen : -1);
}

int PMuniqueDENPYO::textRoom() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label is drawn a pixel in from either side of the edit field.
    return field.width() - 2;
}

QString PMuniqueDENPYO::shownText() const {
    const QStringList p = currentData(kPartsRole).toStringList();
    if (p.size() != 4) return currentText();
    const QFontMetrics metrics = fontMetrics();
    const QString whole = joined(p);
    const int room = textRoom();
    if (metrics.horizontalAdvance(whole) <= room) return whole;
    // The names share what the fixed parts leave; a short one gives the other its rest.
    const int names = qMax(0, room - metrics.horizontalAdvance(p[0] + QStringLiteral("【") + p[3]));
    const int first = metrics.horizontalAdvance(p[1]), second = metrics.horizontalAdvance(p[2]);
    int forFirst = qMin(first, names / 2);
    const int forSecond = qMin(second, names - forFirst);
    forFirst = names - forSecond;
    return joined({p[0], metrics.elidedText(p[1], Qt::ElideRight, forFirst),
                   metrics.elidedText(p[2], Qt::ElideRight, forSecond), p[3]});
}

void PMuniqueDENPYO::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() >= 0) option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
