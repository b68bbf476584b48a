#pragma once

#include <QLabel>

#include <functional>
#include <optional>

#include "data/DMSTprod.h"
#include "lib/QUBRAcurrency.h"
#include "slips/SlipDocument.h"
#include "slips/SlipLineEditor.h"
#include "slips/SlipRules.h"

class EFcustS;
class EFjyuchu;
class EFnumDBL;
class EFprod;
class EFstring;
class PMprodTaxRaising;
class PMunit;
class QTimer;
class SlipControlPlacer;

// The goods line editor: product, unit price, quantity, unit cost (where the kind
// enters one), unit, amount, memo, tax kind and the order a line belongs to (where the
// kind is taxed), and the line's own supplier (where the kind's lines name one). The
// amount is worked out from price and quantity as exact money and goes into the line
// as worked out, never read back from the text it shows. What differs by kind (the
// price a product offers, where Shift+Return keeps a typed price, the partner's price
// ratio) the window answers.
class ProductLineEditor : public SlipLineEditor {
    Q_OBJECT

public:
    // The line whose price an edition decides: its stored code (0 while it is new) and what
    // the edition keeps beside it, which a decision replaces.
    struct DecidingLine {
        qint32 lineU_CODE = 0;
        SlipLineExtraPtr extra;
    };
    struct Options {
        bool entersCost = false;        // a unit cost field
        bool namesGoneProduct = false;  // a corrected line whose product is gone says so
        bool entersTaxKind = true;      // the line's tax kind and the order it fills
        bool entersSupplier = false;    // the line's own supplier (custU_CODE2)
        bool marksPrices = true;  // the colours of a price kept by Shift+Return and of a cost above the price
        // A unit price an edition decides for the line as its product is chosen (over the one
        // the kind offers) and on Shift+Return in the product field (over the typed one);
        // nothing keeps the price there was. None by default.
        std::function<std::optional<QUBRAcurrency>(const DMSTprod&, DecidingLine&)> decidePrice;
    };
    // What the fields take from a chosen product.
    struct ProductEntry {
        QString unitPrice;
        double unitCost = 0;
        qint32 unit = 0;
        qint32 taxKind = 0;
    };
    struct Answers {
        std::function<ProductEntry(const DMSTprod&)> productEntry;
        // Shift+Return on the unit price: keeps the typed price where the kind keeps
        // it; true when the field is to show it as kept.
        std::function<bool()> storeUnitPrice;
        // The partner's price ratio shown over the unit price on entering it; 0 none.
        std::function<double()> priceRatioHint;
        // How the amount is rounded to whole yen.
        std::function<RoundingCode()> rounding;
        // Whether a line of the list is being corrected.
        std::function<bool()> correcting;
    };

    // Lays its controls out on tab `tab` of the window the placer serves.
    ProductLineEditor(SlipControlPlacer& placer, int tab, const Options& options, Answers answers,
                      QObject* parent);

    void showLine(const DMSTmeisai& line) override;
    void clear() override;
    QUBRAresult take(DMSTmeisai& line, SlipLineModel::Look& look) const override;
    bool complete() override;
    void focusToCorrect() override;
    void showMode(bool correcting) override;
    QWidget* firstField() const override;
    bool needsPartner() const override { return false; }
    void setPartner(int partnerCode) override;
    QList<QWidget*> tabOrder(const Around& around, QWidget* extra) const override;

    // An earlier line of the partner's as a new entry, in the texts the history shows.
    struct EarlierLine {
        int product;
        QString name;
        QUBRAcurrency unitPrice, unitCost, quantity, amount;
        int unit;
        QString memo;
    };
    void showEarlierLine(const EarlierLine& earlier);
    // An earlier line as stored, as a new entry: every number with two decimals, the
    // stored amount, the cost and the line's own supplier where the editor has fields for
    // them. A supplier gone from the master keeps its code where `keepsGoneSupplier`.
    void showStoredEarlierLine(const DMSTmeisai& line, bool keepsGoneSupplier);

    // A listed line for correction with what an edition keeps beside it (which the entry
    // takes back). Choosing its product may decide its price anew (the edition's window):
    // then the entry shows the decided price and keeps the new decision, and the result is
    // true, so that the window takes them into the line as decided.
    bool showLineDeciding(const DMSTmeisai& line, SlipLineExtraPtr extra);
    // What an edition keeps beside the line being entered. clear() and showLine() drop it.
    const SlipLineExtraPtr& lineExtra() const { return deciding_.extra; }

    // The amount of the price and quantity fields, exact, in whole yen.
    QUBRAcurrency enteredAmount() const;

    EFprod* EFm_prod() const { return EFm_prod_; }
    EFnumDBL* EFm_tanka() const { return EFm_tanka_; }
    EFnumDBL* EFm_count() const { return EFm_count_; }
    EFnumDBL* EFm_genka() const { return EFm_genka_; }
    PMunit* PMm_unit() const { return PMm_unit_; }
    EFnumDBL* EFm_totalPrice() const { return EFm_totalPrice_; }
    EFstring* EFm_memo() const { return EFm_memo_; }
    PMprodTaxRaising* PMm_prodTaxRaise() const { return PMm_prodTaxRaise_; }
    EFjyuchu* EFm_jyuchu() const { return EFm_jyuchu_; }
    // nullptr where the kind's lines name no supplier of their own.
    EFcustS* EFm_shiire() const { return EFm_shiire_; }
    QLabel* STm_prodName() const { return STm_prodName_; }
    QLabel* STdispMode() const { return STdispMode_; }
    QLabel* STinfoPriceRatio() const { return STinfoPriceRatio_; }
    QTimer* TIMERfadeoutPriceRatio() const { return TIMERfadeoutPriceRatio_; }

private:
    void build(SlipControlPlacer& placer, int tab);
    void bind();
    void calcProdPrice();
    void changeGenkaColor();
    // A chosen product's supplier with its name from the master (none: an empty field).
    void showSupplier(qint32 code);
    void EFm_prod_changeProdU_CODE();
    bool EFm_prod_keyDown(const QString& key);
    bool EFm_tanka_keyDown(const QString& key);
    void EFm_tanka_GotFocus();
    bool EFm_memo_keyDown(const QString& key);
    void TIMERfadeoutPriceRatio_Action();

    // Decides the chosen product's price (none where no edition decides one) and shows a
    // decided one in the unit price: the one path of every decision, however it was asked.
    std::optional<QUBRAcurrency> decidePrice(const DMSTprod& product);

    SlipControlPlacer& placer_;
    Options options_;
    DecidingLine deciding_;
    // A price decided while a listed line is shown for correction.
    bool showingLine_ = false;
    std::optional<QUBRAcurrency> decidedOnShow_;
    Answers answers_;
    EFprod* EFm_prod_ = nullptr;
    EFnumDBL* EFm_tanka_ = nullptr;
    EFnumDBL* EFm_count_ = nullptr;
    EFnumDBL* EFm_genka_ = nullptr;
    PMunit* PMm_unit_ = nullptr;
    EFnumDBL* EFm_totalPrice_ = nullptr;
    EFstring* EFm_memo_ = nullptr;
    PMprodTaxRaising* PMm_prodTaxRaise_ = nullptr;
    EFjyuchu* EFm_jyuchu_ = nullptr;
    EFcustS* EFm_shiire_ = nullptr;
    QLabel* STm_prodName_ = nullptr;
    QLabel* STdispMode_ = nullptr;
    QLabel* STinfoPriceRatio_ = nullptr;
    QTimer* TIMERfadeoutPriceRatio_ = nullptr;
};
