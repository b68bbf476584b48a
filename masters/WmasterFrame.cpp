/*
 * Builds the shared window from a Frame and lets subclasses give control places in window
 * coordinates, whatever the parent. place(), label() and addButton() all end in placeOn(), which
 * sets a first geometry and notes the control and its rectangle in placed_. When the window is
 * shown, showEvent runs the base class first and placeControls then turns the noted rectangles
 * into the parents' coordinates.
 */
#include "masters/WmasterFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "lib/MmainMenuBar.h"
#include "lib/EFbase.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwindowLook.h"

WmasterFrame::WmasterFrame(const Frame& frame, QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(frame.title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(frame.size);
    QUBRAsetBackground(this, QColor(0xE6, 0xFF, 0xE6));
    QUBRAaddTitleFrame(this, frame.plate);

    PBreturn_ = new QPushButton(frame.closeCaption, this);
    PBreturn_->setGeometry(frame.closeButton);
    PBreturn_->setAutoDefault(false);
    QUBRAsetScreenFont(PBreturn_, 12);
    connect(PBreturn_, &QPushButton::clicked, this, [this] { close(); });
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn_);

    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(frame.tabPanel);
    QUBRAsetScreenFont(tabs_, 12);
    for (const QString& caption : frame.pages) tabs_->addTab(new QWidget, caption);
    setTabOrder(tabs_, PBreturn_);
}

// A negative index means the window itself, for controls outside the tabs; the cast is needed
// because a const method hands out a changeable widget.
QWidget* WmasterFrame::page(int i) const {
    return i < 0 ? const_cast<WmasterFrame*>(this) : tabs_->widget(i);
}

void WmasterFrame::placeOn(QWidget* control, int pageIndex, QRect rect, int points) {
    // A control that already has a parent, such as one in a group box, keeps it; placeControls
    // later measures from that parent.
    if (!control->parentWidget()) control->setParent(page(pageIndex));
    if (points > 0) QUBRAsetScreenFont(control, points);
    if (auto* button = qobject_cast<QPushButton*>(control)) button->setAutoDefault(false);
    placed_.append({control, rect});
    control->setGeometry(rect);
}

QLabel* WmasterFrame::label(int pageIndex, const QString& text, QRect rect, int points, Qt::Alignment align) {
    auto* l = new QLabel(text, page(pageIndex));
    l->setAlignment(align | Qt::AlignVCenter);
    return place(l, pageIndex, rect, points);
}

QPushButton* WmasterFrame::addButton(int pageIndex, QRect rect) {
    auto* b = place(new QPushButton(QStringLiteral("追加"), page(pageIndex)), pageIndex, rect, 10);
    // The button starts disabled because the field starts empty and followAddButton enables it
    // only on a text change.
    b->setEnabled(false);
    return b;
}

bool WmasterFrame::isReturn(const QString& key) {
    return QUBRAisReturnKey(key);
}

void WmasterFrame::followAddButton(EFbase* field, QPushButton* add) {
    connect(field, &EFbase::TextChange, this,
            [field, add] { add->setEnabled(!QUBRAtrimAll(field->text()).isEmpty()); });
    field->setKeyDownHandler([field, add](const QString& key) {
        if (isReturn(key) && !QUBRAtrimAll(field->text()).isEmpty()) add->click();
        return false;
    });
}

// The layout gives window coordinates, also for controls on the pages and in group boxes.
void WmasterFrame::placeControls() {
    for (const Placed& p : placed_) {
        // With a page origin at (16, 80), a rectangle at (30, 87) moves to (14, 7). The noted
        // rectangle itself stays unchanged, so showing the window again does not add the shift
        // twice.
        const QPoint origin = p.control->parentWidget()->mapTo(this, QPoint(0, 0));
        p.control->setGeometry(p.rect.translated(-origin));
    }
}

void WmasterFrame::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    placeControls();
}
