#pragma once

#include <functional>

#include <QColor>
#include <QRect>

#include "lib/QUBRAwindow.h"

class EFbase;
class LBmvtkBuyList;
class QLabel;

// What the register screens share: Escape that no control takes and a click on the
// window's background put the focus into the product field, and closing the screen
// closes the customer display. The helpers place their controls as laid out.
class RegisterScreen : public QUBRAwindow {
    Q_OBJECT

public:
    using QUBRAwindow::QUBRAwindow;

    // A control at its laid-out place and text size; a button never the default one.
    template <class W>
    static W* placed(W* w, QWidget* parent, const QRect& r, int points) {
        w->setParent(parent);
        w->setGeometry(r);
        setTextSize(w, points);
        return w;
    }
    static QLabel* label(QWidget* parent, const QString& text, const QRect& r, int points,
                         Qt::Alignment a = Qt::AlignRight | Qt::AlignVCenter);
    // The same for an amount: drawn whole, in a smaller size where it would not fit.
    static QLabel* amountLabel(QWidget* parent, const QString& text, const QRect& r, int points);
    // The field turns pink while it has the focus.
    static void tintOnFocus(EFbase* field);
    // The basket scrolled so that its last rows show.
    static void scrollToEnd(LBmvtkBuyList* list);

protected:
    // "レジモード", 800 points wide at `height`, in the register's colour.
    void layOutScreen(int height);
    // The basket at its place: no heading, the code column hidden, always a vertical scroll bar.
    LBmvtkBuyList* placeBasket(const QRect& r);
    virtual void focusProduct() = 0;
    // The screen's figures counted again from its basket.
    virtual void calcPrice() = 0;
    // The product field takes its keys through `keyDown`, typed in Roman letters and tinted
    // while focused. Whatever ends a basket edit (Return, Tab, Escape, a click elsewhere)
    // counts the cell in, shows the figures and gives the focus back to the field, so the
    // next scan is a product, never a figure typed into the next cell; only a click on
    // another cell of the basket keeps editing there. A basket that has taken a product
    // counts, shows its last rows and gives the focus back.
    // A search word typed into the product field: the product found added to the basket
    // (nothing when none is chosen or it is gone since). The edition's product look-up
    // runs where the build has one, else the general look-up, which takes a single match
    // without showing itself.
    static void ringUp(LBmvtkBuyList* basket, const QString& typed);
    // Ends a cell edit still open and shows the figures counted from the basket, so that
    // what an action books or prints is what the screen shows; false when that changed
    // the total.
    bool settle(LBmvtkBuyList* basket);
    // settle() for an action on the figures the cashier has seen: false, with a beep and
    // the product field ready, when they have just changed; the next action then runs.
    bool settledAsShown(LBmvtkBuyList* basket);
    // Whether a product has been rung up: subtotal and discount rows alone are no sale,
    // and booked they would use up two slip numbers. False with a beep, the product field
    // taking the focus.
    bool hasSale(LBmvtkBuyList* basket);
    // SD 復帰: the customer display brought to the main screen with the figures, and the
    // product field ready again, as after every action on the display.
    void resetSubDisplay();
    void wireProductField(EFbase* field, LBmvtkBuyList* basket, std::function<bool(const QString&)> keyDown);

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static void setTextSize(QWidget* w, int points);
};
