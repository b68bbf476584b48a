#pragma once

#include <QString>

#include "controls/LBlookupList.h"

// The HDMR edition's product look-up list (ProdLookupHDMRQuery): every product whose search key holds the
// search form of a text, with the model and variant parts of its name, three prices
// and the stock of its latest ledger month over all branches; retired products last.
// It always fills itself (loadData answers 0), so the dialog always opens.
class LBprodSearchHDMR : public LBlookupList {
    Q_OBJECT

public:
    explicit LBprodSearchHDMR(QWidget* parent = nullptr);

    virtual int loadData(const QString& searchText);
    // The text of the last load.
    const QString& searchText() const { return searchText_; }

signals:
    // A load has filled the list.
    void loaded();

private:
    QString searchText_;
};
