#pragma once

#include <QList>
#include <QString>

#include "lib/QUBRAwindow.h"

class EFbase;
class QLabel;
class QPushButton;
class QTabWidget;

// The frame that the general masters window and the preferences window share: a
// fixed-size window on light green, the title plate at the top left with the name
// spaced out, the close button at the top right, a tab panel below and controls
// placed on its pages in window coordinates. The window menu's close command
// presses the close button.
class WmasterFrame : public QUBRAwindow {
    Q_OBJECT

public:
    QPushButton* PBreturn() const { return PBreturn_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    struct Frame {
        QString title;  // the title bar's
        QString plate;  // the title plate's, spaced out
        QString closeCaption;
        QSize size;
        QRect closeButton;
        QRect tabPanel;
        QStringList pages;
    };
    WmasterFrame(const Frame& frame, QWidget* parent);

    // A control on a page (or in a group box: its parent), given in window coordinates.
    template <class W>
    W* place(W* control, int page, QRect rect, int points = 12) {
        placeOn(control, page, rect, points);
        return control;
    }
    QLabel* label(int page, const QString& text, QRect rect, int points = 12,
                  Qt::Alignment align = Qt::AlignLeft);
    QPushButton* addButton(int page, QRect rect);
    QWidget* page(int i) const;
    // Return (13) or Enter (3).
    static bool isReturn(const QString& key);
    // An entry field with its add button: the button enabled while the field is not
    // blank, and Return or Enter in a field that is not blank presses it.
    void followAddButton(EFbase* field, QPushButton* add);

    void showEvent(QShowEvent* event) override;

private:
    void placeOn(QWidget* control, int page, QRect rect, int points);
    void placeControls();

    struct Placed {
        QWidget* control;
        QRect rect;
    };
    QList<Placed> placed_;
    QPushButton* PBreturn_;
    QTabWidget* tabs_;
};
