#pragma once

#include <memory>
#include <optional>

#include "editions/SryDecision.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAwindow.h"

class EFnumDBL;
class EFnumINT;
class LBsryPriceGet;
class PMsryCondition;
class QLabel;
class QPushButton;

// The price decision of one slip line of the SRY edition: a condition of each of the
// product's three groups, the blade diameter, the NC and hand-work hourly rates and a rate
// in percent; the grid costs the ticked processes and the rate turns their total into the
// line's unit price. Closing is deciding: however the window closes, what it shows is the
// line's decision, which goes with the line until the slip is saved.
class WsryPriceGet : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WsryPriceGet(QWidget* parent = nullptr);

    // Fills the window for the product and the line (its decision so far, none for a line
    // without one) and shows it modally; once it is closed, the decided price, whole. None
    // when the product is not found: the window is then never shown.
    std::optional<QUBRAcurrency> start(qint32 prodU_CODE, qint32 meisaiU_CODE,
                                       const std::shared_ptr<const SryDecision>& pending);
    // The filling of start, without the wait; false when the product is not found.
    bool prepare(qint32 prodU_CODE, qint32 meisaiU_CODE, const std::shared_ptr<const SryDecision>& pending);
    // The decision the window shows, and its price.
    std::shared_ptr<const SryDecision> decision() const;
    QUBRAcurrency decidedPrice() const { return totalPrice; }

    LBsryPriceGet* LBlist() const { return LBlist_; }
    PMsryCondition* PMsryCondition1() const { return PMsryCondition_[0]; }
    PMsryCondition* PMsryCondition2() const { return PMsryCondition_[1]; }
    PMsryCondition* PMsryCondition3() const { return PMsryCondition_[2]; }
    EFnumDBL* EFhakei() const { return EFhakei_; }
    EFnumINT* EFtankaNC() const { return EFtankaNC_; }
    EFnumINT* EFtankaHAND() const { return EFtankaHAND_; }
    EFnumINT* EFrate() const { return EFrate_; }
    QPushButton* PBreturn() const { return PBreturn_; }
    QLabel* STprodname() const { return STprodname_; }
    QLabel* STtotal() const { return STtotal_; }

protected:
    // A decided price the line's unit price cannot hold is told and the window stays open.
    void closeEvent(QCloseEvent* event) override;

private:
    void loadData();
    void calcPrice();
    void EFhakei_textChange();
    void PBreturn_Action();

    qint32 INTprodU_CODE = 0;
    QUBRAcurrency totalPrice;
    qint32 INTmeisaiU_CODE = 0;
    // The diameter the grid was last loaded for.
    double loadedHakei_ = 0;

    LBsryPriceGet* LBlist_ = nullptr;
    PMsryCondition* PMsryCondition_[3] = {};
    EFnumDBL* EFhakei_ = nullptr;
    EFnumINT* EFtankaNC_ = nullptr;
    EFnumINT* EFtankaHAND_ = nullptr;
    EFnumINT* EFrate_ = nullptr;
    QPushButton* PBreturn_ = nullptr;
    QLabel* STprodname_ = nullptr;
    QLabel* STtotal_ = nullptr;
};
