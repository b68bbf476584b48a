#pragma once

#include <QString>

#include "lib/QUBRAwindow.h"

class QLabel;
class QPushButton;
class QUBRAlistBox;

// Lets the user choose among the addresses of one postal code. One hidden
// instance serves every look-up; each look-up shows only its own rows.
class WqubraZIPselect : public QUBRAwindow {
    Q_OBJECT
public:
    static WqubraZIPselect& shared();

    // `list` holds the addresses separated by TAB; returns the chosen one, or empty when cancelled.
    QString mainLoop(const QString& list);

    QUBRAlistBox* LBlist() const { return LBlist_; }
    QPushButton* PBcancel() const { return PBcancel_; }

private:
    WqubraZIPselect();
    bool LBlist_KeyDown(const QString& key);
    void LBlist_DoubleClick();
    void PBcancel_Action();
    void keyPressEvent(QKeyEvent* event) override;
    void choose();

    QUBRAlistBox* LBlist_;
    QLabel* StaticText2_;
    QPushButton* PBcancel_;
    QString returnString;
};
