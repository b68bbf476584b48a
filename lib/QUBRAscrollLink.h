#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

class QScrollBar;
class QUBRAlistBox;

// Lists (and bars of a window's own) that show parts of one table side by side and move
// as one in a direction: whatever moves one of them (keys, the wheel, its bar, a jump to
// a row) moves the others to the same place, so every part shows the same rows (or
// columns). The place is the one last moved to; a part whose range is shorter stops at
// its end and takes the place again when its range grows.
class QUBRAscrollLink : public QObject {
    Q_OBJECT

public:
    QUBRAscrollLink(Qt::Orientation orientation, QObject* parent);

    void add(QUBRAlistBox* list);
    void add(QScrollBar* bar);

    // The place all parts were last moved to: a row, or pixels sideways.
    int value() const { return value_; }

private:
    struct Part {
        QPointer<QScrollBar> bar;
        QPointer<QUBRAlistBox> list;
    };
    void join(QScrollBar* bar, QUBRAlistBox* list);
    void moved(QScrollBar* from, int value);
    void follow(const Part& part);

    Qt::Orientation orientation_;
    QVector<Part> parts_;
    int value_ = 0;
    bool moving_ = false;
};
