#pragma once

#include "lib/QUBRAwindow.h"

class EFstring;
class LBprodMasterListEdit;
class LBprodMasterListEditZAIKO;
class PMcatProd2;
class PMshiten;
class QLabel;
class QPushButton;
class QTabWidget;

// The product grid editor: the products of a category and a search text in the product
// grid (一般情報) and, with their opening stock at a chosen branch, in the stock grid
// (在庫数). The grids write every edit as it is made; the window saves nothing. One lives
// in the application object's slot WINprodListEditable; open() makes or brings it forward.
class WprodMasterListEdit : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WprodMasterListEdit(QWidget* parent = nullptr);
    static WprodMasterListEdit* open();

    EFstring* EFsearchWord;
    QPushButton* PBreturn;
    QLabel* STrecordCount;
    PMcatProd2* PMcatProdX;
    QTabWidget* TPmain;
    LBprodMasterListEdit* LBlistMain;
    LBprodMasterListEditZAIKO* LBlistZAIKO;
    PMshiten* PMshiten1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadBoth();
    bool EFsearchWord_keyDown(const QString& key);
    void PMshiten1_Change();
    void dispProdInfo();
    void resizeWindow();
};
