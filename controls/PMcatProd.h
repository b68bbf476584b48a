#pragma once

#include <QComboBox>

#include <climits>

// The product category popup: every category by number, then code; each row's tag is
// the category's U_CODE. PMcatProd2 puts a "（なし）" row (tag 0) first.
class PMcatProd : public QComboBox {
    Q_OBJECT

public:
    explicit PMcatProd(QWidget* parent = nullptr);

    virtual void Event_Open();
    // The selected row's tag; 0 when no row is selected.
    virtual int getValue() const;
    // Selects the first row whose tag is the code, row 0 when none is.
    virtual void setValue(int code);

protected:
    virtual bool withNoneRow() const { return false; }
    // The category numbers listed, both ends included: every number unless a popup
    // of one kind of category narrows it.
    struct Numbers {
        int least = INT_MIN;
        int most = INT_MAX;
    };
    virtual Numbers numbers() const { return {}; }
    // The text a category's row shows.
    virtual QString rowText(const QString& name) const { return name; }
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
};
