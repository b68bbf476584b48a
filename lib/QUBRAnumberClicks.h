#pragma once

#include <QObject>

class QLineEdit;

// A double-click in a number field takes the whole number, as a single click into it and a
// triple click do. The line edit's own double-click takes a word, and a word stops at a
// grouping comma: on "2,800.00" it would take "2" or "800" alone, and digits typed then
// replace that group only ("2900,800.00"). Installed on every number field and number cell
// editor by QUBRAnumberValidator::hold, and by the list on the editors of its fitted
// columns whose entries their window checks itself (the ledgers' corrections).
class QUBRAnumberClicks : public QObject {
    Q_OBJECT

public:
    static void install(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QUBRAnumberClicks(QLineEdit* field);

    QLineEdit* field_;
    // From a double-click to its release: a hand that moves a little meanwhile would
    // otherwise drag the selection back to the pointer.
    bool holding_ = false;
};
