#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// Places controls that a layout gives in the window's own coordinates on a child
// (a tab page, a group box): Qt places a child relative to its parent, and a tab
// page has its final place only once the tab panel is laid out, so the placer puts
// each control again whenever its parent moves or shows.
class QUBRApagePlacer : public QObject {
    Q_OBJECT

public:
    explicit QUBRApagePlacer(QWidget* window);

    // Puts `control` on `parent` (the window itself or a widget inside it) at `r`,
    // given in the window's coordinates.
    void place(QWidget* control, QWidget* parent, const QRect& r);
    // Where a control stands in the window's coordinates.
    QRect placeOf(const QWidget* control) const;
    // Where the layout put a placed control (window coordinates); invalid for others.
    static QRect laidOut(const QWidget* control);
    // Puts the placed children of `parent` where the layout wants them again.
    void placeChildren(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};
