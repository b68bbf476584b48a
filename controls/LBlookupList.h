#pragma once

#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// What the look-up lists share: filling the list with the rows of a search (hidden
// while it fills, scrolled to the top, nothing selected, sort marks reset because the
// rows stand in the order of the query) and taking the focus.
class LBlookupList : public QUBRAlistBox {
    Q_OBJECT

protected:
    explicit LBlookupList(QWidget* parent);

    // Replaces the rows by a look-up's rows.
    void showFound(const QUBRAresultTable& rows);

    LBheadingSort* sort_ = nullptr;
};
