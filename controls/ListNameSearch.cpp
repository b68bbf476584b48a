/*
 * Walks through the matching rows one hit per search. startIndex_ carries the position between
 * calls: a hit moves it, while a miss or an edit of the word sets it back to -1. Return and the
 * button share one path, because the key handler clicks the button instead of calling search()
 * itself.
 */
#include "controls/ListNameSearch.h"

#include <QPushButton>

#include "lib/EFstring.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

ListNameSearch::ListNameSearch(EFstring* field, QPushButton* button, QUBRAlistBox* list, int column)
    : QObject(field), field_(field), button_(button), list_(list), column_(column) {
    connect(button_, &QPushButton::clicked, this, &ListNameSearch::search);
    field_->setKeyDownHandler([this](const QString& k) {
        // An empty word searches nothing: Return only presses an enabled button.
        if (QUBRAisReturnKey(k) && button_->isEnabled()) button_->click();
        if (QUBRAisReturnKey(k)) field_->setFocus();
        return false;
    });
    connect(field_, &EFbase::TextChange, this, &ListNameSearch::reset);
    // TextChange has not fired yet for text already in the field, so the button's first state is
    // set by hand.
    button_->setEnabled(!QUBRAtrimAll(field_->text()).isEmpty());
}

bool ListNameSearch::search() {
    const QString key = QUBRAmakeSearchStr(field_->text());
    // Every string contains the empty string, so without this test an empty key would hit row
    // after row; it counts as a miss instead.
    if (!key.isEmpty()) {
        // With matches in rows 2 and 7, four searches give 2, 7, a miss, then 2 again.
        for (int r = startIndex_ < 0 ? 0 : startIndex_ + 1; r < list_->ListCount(); ++r) {
            if (!folded(list_->Cell(r, column_)).contains(key)) continue;
            list_->LIBscrollTo(r);
            list_->setListIndex(r);
            // Stored before the signal, so a slot on found() already sees the new startIndex().
            startIndex_ = r;
            emit found(r);
            field_->setFocus();
            return true;
        }
    }
    QUBRAseam::beep();
    field_->setStyleSheet(QStringLiteral("background:#FF0000;"));
    startIndex_ = -1;
    field_->setFocus();
    return false;
}

// The reference points into folded_ and lasts until a later call inserts or clears, so use it at
// once as search() does. For a list of 100 rows, a new name that meets more than 264 entries
// empties the cache first.
const QString& ListNameSearch::folded(const QString& name) {
    auto it = folded_.constFind(name);
    if (it == folded_.constEnd()) {
        // Keyed by the name itself, so a reload never finds a stale form; names of
        // earlier loads go once the cache outgrows the list.
        if (folded_.size() > 2 * list_->ListCount() + 64) folded_.clear();
        it = folded_.insert(name, QUBRAmakeSearchStr(name));
    }
    return *it;
}

void ListNameSearch::reset() {
    startIndex_ = -1;
    field_->setStyleSheet(QString());
    button_->setEnabled(!QUBRAtrimAll(field_->text()).isEmpty());
}

// Both widgets become children of the window, which deletes them; the references hand them back
// for the constructor to wire up.
void ListNameSearch::addFields(QWidget* window, EFstring*& field, QPushButton*& button) {
    field = new EFstring(window);
    field->setGeometry(20, 57, 180, 22);
    button = new QPushButton(QStringLiteral("検索"), window);
    button->setGeometry(120, 91, 80, 20);
    // In a dialog an auto-default button reacts to Return by itself, which would compete with the
    // field's key handler.
    button->setAutoDefault(false);
    QUBRAsetScreenFont(button, 10);
}
