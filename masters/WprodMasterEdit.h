#pragma once

#include <QString>

#include "data/DMSTprod.h"
#include "masters/ProdMasterStore.h"
#include "lib/QUBRAwindow.h"

class EFcustS;
class EFnumDBL;
class EFstring;
class LBprodSellBuyList;
class LBstartZAIKO;
class PMcatProd;
class PMcatProd2;
class PMprodTaxRaising;
class PMunit;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The editor of one product, new or stored, with its opening stock per branch and its
// sales and purchase lines. It writes nothing while open: closing saves a stored product
// (when it still exists) and, after asking, a new one with a name (ProdMasterStore), then
// shows it in the open product list. A window whose load failed saves nothing. Counts
// itself in the application object's editor count from start until it closes.
class WprodMasterEdit : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WprodMasterEdit(QWidget* parent = nullptr);
    // A new editor started on a product (below 1: a new product).
    static WprodMasterEdit* openFor(int prodU_CODE);
    void start(int prodU_CODE);

    // The captions of the first page's fields, which an edition may word for its own use of
    // them (the HDMR edition's web shop); editors made from then on show them.
    struct Captions {
        QString category = QStringLiteral("商品分類");
        QString category2 = QStringLiteral("補助分類");  // the first of the three auxiliary ones
        QString category3;
        QString memo = QStringLiteral("備考");
        QString modelNote;  // in red beside the model number
    };
    static void setCaptions(Captions words);
    static Captions captions();

    // The short name a product name gives: the name itself.
    static QString makeShortName(const QString& name) { return name; }

    EFstring* EFprodName;
    EFstring* EFyomikana;
    QPushButton* PBreturn;
    QLabel* STprodU_CODE;
    QTabWidget* TPmain;
    PMcatProd* PMp_cat1;
    EFstring* EFkataban;
    EFnumDBL* EFuPrice1;
    EFnumDBL* EFuPrice2;
    QLabel* STsellPrice;
    PMunit* PMunit1;
    PMprodTaxRaising* PMprodTaxRaisingU;
    EFcustS* EFcust1;
    EFnumDBL* EFsPrice;
    PMprodTaxRaising* PMprodTaxRaisingS;
    EFstring* EFshortName;
    QLabel* SThdmrMemo1;
    QCheckBox* CBhaiban;
    QCheckBox* CBnoNEBIKIforPOS;
    LBstartZAIKO* LBlistFirstZAIKOno;
    PMcatProd2* PMp_cat2_1;
    PMcatProd2* PMp_cat2_2;
    PMcatProd2* PMp_cat2_3;
    QPlainTextEdit* EFmemo;
    LBprodSellBuyList* LBlistProdSellHist;
    LBprodSellBuyList* LBlistProdBuyHist;
    // Flags the user never sees, carried from loading to saving.
    QCheckBox* CBbuai;
    QCheckBox* CBjyoudai;
    QCheckBox* CBsyukka;
    QCheckBox* CBtanaDisp;
    QCheckBox* CBtanaPrint;
    QCheckBox* CBdaichoPrint;
    QCheckBox* CBdaichoDisp;

    int editU_CODE() const { return editU_CODE_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The key of a new entry's save whose outcome was unknown, settled by the next save.
    qint64 unsettledKey_ = 0;
    bool setInitialData();
    // A failure has been told by the library.
    QUBRAresult saveNewData();
    void saveEditData();
    // The product as the controls hold it, in stored form.
    DMSTprod fromControls() const;
    void showInProductList(int code, bool append);
    void resizeWindow();

    void EFuPrice2_LostFocus();
    void EFuPrice2_TextChange();
    void EFprodName_LostFocus();
    void CBhaiban_Action();

    int editU_CODE_ = 0;
    DMSTprod shownProduct_;  // what the controls held once loaded
    QVector<ProdOpeningStock> shownStock_;
    bool FLGinInitial = false;
    bool loadFailed_ = false;  // the load found the product twice: nothing is saved
    bool counted_ = false;
    bool closed_ = false;
};
