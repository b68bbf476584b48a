#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class EFstring;
class QPushButton;
class QUBRAlistBox;
class QWidget;

// The name search of a list: the word typed in the field is looked for, folded as the
// slips' search strings are, in one column of the list, from the row after the last
// hit on. A hit scrolls to its row and selects it; no further hit beeps, marks the
// field red and starts the next search from the top. Changing the word starts over and
// clears the mark; the button is on only for a word that is not blank.
class ListNameSearch : public QObject {
    Q_OBJECT

public:
    ListNameSearch(EFstring* field, QPushButton* button, QUBRAlistBox* list, int column);
    // The word field and its "検索" button on `window`, where the product lists have them.
    static void addFields(QWidget* window, EFstring*& field, QPushButton*& button);

    // The row of the last hit; -1 when the next search starts at the top.
    int startIndex() const { return startIndex_; }
    // Searches once; true for a hit.
    bool search();

signals:
    // A hit selected `row`.
    void found(int row);

private:
    void reset();
    // The search form of a name, folded once while the list shows it.
    const QString& folded(const QString& name);

    EFstring* field_;
    QPushButton* button_;
    QUBRAlistBox* list_;
    int column_;
    int startIndex_ = -1;
    QHash<QString, QString> folded_;
};
