#pragma once

#include <QLabel>

// A label that always shows its whole text, for amounts: where a line of the text is
// wider than the label at the label's font, or the lines are higher, the text is drawn
// in the largest smaller size of that font that fits (not below 6 pixels), aligned as
// the label says. Lines break only where the text has a line break.
class QUBRAfitLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The font the text is drawn in now.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
