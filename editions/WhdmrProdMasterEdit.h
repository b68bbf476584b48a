#pragma once

#include <QHash>
#include <QVector>

#include "lib/QUBRAwindow.h"
#include "masters/ProdMasterStore.h"

class EFbase;
class EFnumINT;
class EFstring;
class LBhdmrProdList;
class LBstartZAIKO;
class PMhdmrCatProdAPPEAL;
class PMhdmrCatProdBRAND;
class PMhdmrCatProdRAKTENcatID;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// 商品マスタ of the HDMR edition: one model number at a time with its colour and size
// variants. A model number typed and taken with Return is loaded (its first product's
// shared fields, every variant with its prices) or starts new; ←新規 adds a variant whose
// opening stock per branch the window keeps until 保存; a stored variant's opening
// stock is written as it is typed. 保存 writes the whole model as one unit and goes back
// to model-number entry; a failed save keeps every entry for another try. 廃棄 and
// closing drop the edits. At most one is open, in the application object's slot.
class WhdmrProdMasterEdit : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WhdmrProdMasterEdit(QWidget* parent = nullptr);

    // The open editor brought forward, or a new one opened.
    static WhdmrProdMasterEdit* open();

    QLabel* StaticText1 = nullptr;
    EFstring* EFkataban = nullptr;
    QLabel* STprodCondMsg = nullptr;
    QCheckBox* CBnoRakuten = nullptr;
    QCheckBox* CBhaiban = nullptr;
    QGroupBox* GBmain = nullptr;
    QLabel* StaticText12 = nullptr;
    EFstring* EFprodName = nullptr;
    QLabel* StaticText13 = nullptr;
    EFstring* EFyomikana = nullptr;
    QLabel* STmemo = nullptr;
    QPlainTextEdit* EFmemo = nullptr;
    QLabel* STcat1 = nullptr;
    PMhdmrCatProdBRAND* PMp_cat1 = nullptr;
    QLabel* STcat2 = nullptr;
    PMhdmrCatProdAPPEAL* PMp_cat2 = nullptr;
    QLabel* STcat21 = nullptr;
    PMhdmrCatProdRAKTENcatID* PMp_cat3 = nullptr;
    QLabel* StaticText11 = nullptr;
    EFstring* EFpictName = nullptr;
    QLabel* StaticText2 = nullptr;
    EFnumINT* EFpictNo = nullptr;
    LBhdmrProdList* LBlistProd = nullptr;
    LBstartZAIKO* LBlistFirstZAIKOno = nullptr;
    QPushButton* PBnewItem = nullptr;
    QPushButton* PBdelItem = nullptr;
    QPushButton* PBsave = nullptr;
    QPushButton* PBchange = nullptr;
    QPushButton* PBreturn = nullptr;

    void PBreturn_Action();
    void PBnewItem_Action();
    void PBdelItem_Action() {}
    void PBchange_Action();
    void PBsave_Action();
    bool EFkataban_keyDown(const QString& key);
    void LBlistProd_Change();
    void LBlistProd_CellTextChange(int row, int column);
    void LBlistFirstZAIKOno_CellTextChange(int row, int column);

    void resizeWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Open();
    void dispInitialData(const QString& kataban);
    void calcRate();
    // Back to model-number entry, the window emptied.
    void toEntry();
    // Return in a field moves the focus to the next one.
    void returnMoves(EFbase* from, QWidget* to);

    // The opening stock of each new variant, by its temporary code.
    QHash<qint32, QVector<ProdOpeningStock>> newStock_;
    // The variant whose opening stock the list beside shows, 0 for none.
    qint32 shownVariant_ = 0;
};
