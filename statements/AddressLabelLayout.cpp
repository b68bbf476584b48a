#include "statements/AddressLabelLayout.h"

#include "lib/QUBRAtext.h"
#include "statements/StatementPrintData.h"

namespace {

QUBRAlabelLayout::Sheet sheetOf(int across, int down) {
    QUBRAlabelLayout::Sheet s;
    s.columns = across;
    s.rows = down;
    return s;
}

}  // namespace

AddressLabelLayout::AddressLabelLayout(QVector<Address> addresses, int across, int down)
    : QUBRAlabelLayout(sheetOf(across, down), int(addresses.size()), 1),
      addresses_(std::move(addresses)),
      across_(across),
      down_(down) {}

QStringList AddressLabelLayout::texts(const Address& a) {
    const auto address = [](const QString& s) { return QUBRAzenToHan(QUBRAtrimAll(s)); };
    return {StatementPrintData::postalLine(a.addZip1, a.addZip2), address(a.add1), address(a.add2),
            address(a.add3), a.name + (a.FLGcompany ? QStringLiteral(" 御中") : QStringLiteral(" 様"))};
}

QRectF AddressLabelLayout::box(const QUBRAgraphics& g, int place) const {
    // Whole points: the grid leaves 10 points on every side of the printable area.
    const int w = int((g.Width() - 20) / double(across_));
    const int h = int((g.Height() - 20) / double(down_));
    const int column = place % across_;
    const int row = place / across_;
    return QRectF(10 + column * w, 10 + row * h, w, h);
}

QRectF AddressLabelLayout::textArea(const QRectF& box) {
    return box.adjusted(kInner, kInner, -kInner, -kInner);
}

void AddressLabelLayout::drawLabel(int label, const QRectF& box) {
    QUBRAgraphics& gr = g();
    const QStringList lines = texts(addresses_[label]);
    const QRectF area = textArea(box);
    const double x = area.left();
    const int room = int(area.width()) - 1;  // widths are measured in whole points
    gr.setForeColor(Qt::black);
    gr.setTextSize(10);
    const double h = gr.TextHeight();
    const double top = area.top() + inkAbove(10);
    // Each line smaller where the label is too narrow for it, the name on further lines down
    // the label; never past the label's inner edge, where the band beside it would cover it
    // or the die-cut take it.
    const Fitted zip = fitDrawn(lines[0], 10, room, [](int n) { return n == 1; });
    text(zip.text, x, top);
    for (int i = 1; i <= 3; ++i) {
        const Fitted line = fitDrawn(lines[i], 10, room, [](int n) { return n == 1; });
        text(line.text, x, top + i * h);
    }
    const double nameY = top + 4 * h;
    const Fitted name = fitDrawn(lines[4], 10, room, [&](int n) {
        return nameY - inkAbove(gr.TextSize()) + blockHeight(n) <= area.bottom();
    });
    text(name.text, x, nameY);
    gr.setTextSize(10);
}
