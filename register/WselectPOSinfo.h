#pragma once

#include <QPointer>
#include <QString>

#include "data/DMSTdefParm.h"
#include "lib/QUBRAwindow.h"
#include "register/RegisterSettingsStore.h"

class EFcustU;
class EFnumINT;
class EFprod;
class PMcatMoney;
class PMcatProd2;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QUBRApagePlacer;

// The register settings window "レジモード設定", shown each time the register opens:
// the register customer and discount product, free discounts, the money categories of
// the four tender fields, the receipt's logo, messages and left offset, and the seven
// product categories of the register report with their product counts. It loads the
// settings row when it opens and writes the eighteen columns on "完了"
// (RegisterSettingsStore); when that fails it stays open with the user's values and
// says so. It has no other way out.
class WselectPOSinfo : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WselectPOSinfo(QWidget* parent = nullptr);
    // The window's one instance: the open one, or a new one.
    static WselectPOSinfo* instance();

    QTabWidget* TPmain = nullptr;
    EFcustU* EFcustU1 = nullptr;
    EFprod* EFprod1 = nullptr;
    PMcatMoney* PMcatMoney1 = nullptr;
    PMcatMoney* PMcatMoney2 = nullptr;
    PMcatMoney* PMcatMoney3 = nullptr;
    PMcatMoney* PMcatMoney4 = nullptr;
    QCheckBox* CBenableIncomeCat2 = nullptr;
    QCheckBox* CBenableIncomeCat3 = nullptr;
    QCheckBox* CBenableIncomeCat4 = nullptr;
    QCheckBox* CBnebikiType = nullptr;
    QLabel* IMGlogo = nullptr;
    QPushButton* PBchoiceImageFile = nullptr;
    EFnumINT* EFprintLeftOffset = nullptr;
    QPlainTextEdit* EFmessageU = nullptr;
    QPlainTextEdit* EFmessage = nullptr;
    PMcatProd2* PMCalcCatProd[7] = {};
    QLabel* STinfoProdCount[7] = {};
    QPushButton* PBclose = nullptr;

    const QString& imageFilePath() const { return POSimageFilePath; }

    // A message as the edit field shows it (line breaks as the field keeps them) and
    // back as the receipt keeps it (carriage returns).
    static QString messageShown(const QString& stored);
    static QString messageStored(const QString& shown);

public slots:
    void TPmain_Change(int page);
    void PBchoiceImageFile_Action();
    void PBclose_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void Event_Open();
    void enableIncomeCat(QCheckBox* box, PMcatMoney* popup);
    void showCount(int n);
    void showLogo();
    DMSTdefParm edited() const;

    QUBRApagePlacer* placer_ = nullptr;
    QString POSimageFilePath;
    RegisterSettingsStore::ProductCounts counts_;
    bool opened_ = false;
    bool closing_ = false;
};
