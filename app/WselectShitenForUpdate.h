#pragma once

#include <QString>

#include "lib/QUBRAwindow.h"

class QLabel;
class QPushButton;
class PMqubra;

// Asks on which branch the products' old opening stock is to be kept (migration
// step 54). The window can be left only through its two buttons: OK keeps the
// branch selected, "アップデートを中止する" gives -1. Each use is a new window.
class WselectShitenForUpdate : public QUBRAwindow {
    Q_OBJECT

public:
    WselectShitenForUpdate();

    // Shows the picker modally (or asks the dialog seam): the chosen branch's U_CODE, or -1.
    qint32 mainLoop();

    qint32 returnU_CODE = 0;

    QLabel* StaticText2 = nullptr;
    PMqubra* PMshiten1 = nullptr;
    QPushButton* PBcancel = nullptr;
    QPushButton* PBok = nullptr;

public slots:
    void PMshiten1_Change();
    void PBok_Action();
    void PBcancel_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
