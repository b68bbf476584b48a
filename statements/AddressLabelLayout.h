#pragma once

#include <QVector>

#include "lib/QUBRAlabelLayout.h"

// Address labels for counterparts on a sheet divided into `across` × `down` labels
// over the printable area, 10 points in from its every side, each label's texts as far in
// from its own: per label the postal line,
// three address lines and the name with its honorific, drawn smaller to fit the label down
// to the readable size, the name in further lines beyond that. Labels
// fill across, then down; a sheet is started only when another label follows.
class AddressLabelLayout : public QUBRAlabelLayout {
public:
    struct Address {
        QString addZip1, addZip2, add1, add2, add3, name;
        bool FLGcompany = false;
    };

    AddressLabelLayout(QVector<Address> addresses, int across, int down);

    // The label's texts, lines apart by CR: postal line, three address lines, name.
    static QStringList texts(const Address& a);

    QString title() const override { return QStringLiteral("宛名ラベル"); }

    // Where a label's texts stand: as far inside the label's every edge as the labels are
    // inside the printable area.
    static constexpr double kInner = 10;
    static QRectF textArea(const QRectF& box);

protected:
    QRectF box(const QUBRAgraphics& g, int place) const override;
    void drawLabel(int label, const QRectF& box) override;

private:
    QVector<Address> addresses_;
    int across_;
    int down_;
};
