#pragma once

#include <QLabel>

// A one-line label for a name that may be longer than its box (a customer's beside its
// code field): what does not fit is cut at the right with "…", and then its tip shows the
// whole text first, before the label's own tip. text() is always the whole text.
class QUBRAelidedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The text as it is drawn now: the whole text, or its head and "…".
    QString shownText() const;
    // What the label's tip shows now.
    QString shownTip() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize minimumSizeHint() const override;

private:
    int room() const;
};
