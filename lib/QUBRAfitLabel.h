#pragma once

#include <QLabel>
#include <QRect>

// A label that always shows its whole text, for figures: where a line of the text is
// wider than the label at the label's font, or the lines are higher, the text is drawn
// in the largest smaller size of that font that fits (not below 6 pixels), aligned as
// the label says, in the label's colours, frame and background. Lines break only where
// the text has a line break, or, for a label set to wrap its words, also where its words
// wrap at the label's width.
class QUBRAfitLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // A label at `place` on `parent`, aligned (and centred in height) as given, in the
    // screen font of `points` points.
    static QUBRAfitLabel* place(QWidget* parent, const QString& text, const QRect& place,
                                Qt::Alignment alignment = Qt::AlignLeft, int points = 12);

    // The font the text is drawn in now.
    QFont shownFont() const;
    // Where the text is laid out: the contents less the label's margin.
    QRect textRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
