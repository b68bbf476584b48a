#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "data/DMSTmeisai.h"
#include "lib/QUBRAresult.h"
#include "slips/SlipLineModel.h"

class QWidget;

// The entry row over a slip's line list: one line typed, or a line of the document
// loaded for correction, and taken into the document when its last field is
// confirmed. The window keeps the list and the row being corrected; the editor knows
// only its fields. Which editor a kind has is its traits' line editor.
class SlipLineEditor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Fills the fields from a line of the document for its correction.
    virtual void showLine(const DMSTmeisai& line) = 0;
    // Empties the fields for a new line.
    virtual void clear() = 0;
    // Writes the entry over `line` (a new line, or the one corrected: what the editor
    // does not hold stays as it is) and the row's look; a refusal whose message tells the
    // user why the entry cannot be taken (then `line` is not to be used).
    virtual QUBRAresult take(DMSTmeisai& line, SlipLineModel::Look& look) const = 0;
    // take(), and a refusal with the word when the document with the entry in place of its
    // row `row` (a new line at the end where there is no such row) holds a figure past what
    // a slip can hold: the line's own, or the totals it comes to.
    QUBRAresult takeFor(const SlipDocument& doc, int row, DMSTmeisai& line, SlipLineModel::Look& look) const;
    // Whether the entry can be taken; when it cannot, the focus goes where it falls short.
    virtual bool complete() = 0;
    // After the entry was refused: the focus on what to correct (the figure past the limit,
    // or the one that takes the line there), its text selected to be typed over.
    virtual void focusToCorrect() = 0;
    // Shows whether the entry is a new line or a correction.
    virtual void showMode(bool correcting) = 0;
    // The field an entry starts in.
    virtual QWidget* firstField() const = 0;
    // A line is taken only once the slip has its partner.
    virtual bool needsPartner() const = 0;
    // The partner whose prices the entry offers (0: none).
    virtual void setPartner(int partnerCode) { Q_UNUSED(partnerCode); }

    // The controls of the line tab beside the editor's, for the tab order.
    struct Around {
        QWidget* list;
        QWidget* duplicate;
        QWidget* remove;
    };
    // The line tab's tab order: the editor's fields with `around`, and `extra` (a
    // button of the kind's; may be nullptr) after them.
    virtual QList<QWidget*> tabOrder(const Around& around, QWidget* extra) const = 0;

signals:
    // The last field was confirmed: the window takes the entry as a line when it is complete.
    void confirmed();
    // The entry was dropped (Escape): nothing is corrected any more.
    void abandoned();
};
