/*
 * Links text fields and check boxes to header columns through member pointers, so one loop can
 * fill them all and another can read them back. text() and box() register a link and connect its
 * change signal; show() and take() then run over the registered links. The rule given at
 * registration matters just in take(), as show() puts the stored text in unchanged.
 */
#include "slips/SlipHeaderColumns.h"

#include <QCheckBox>

#include "lib/EFstring.h"
#include "lib/QUBRAtext.h"

SlipHeaderColumns::SlipHeaderColumns(QObject* context, std::function<void()> changed)
    : context_(context), changed_(std::move(changed)) {}

void SlipHeaderColumns::text(EFstring* field, QString DMSThead::*column, Rule rule, bool compactOnLeave) {
    texts_.append({field, column, rule});
    // The connection holds this object's address, so the object must not be copied or moved after
    // binding and must live as long as its context.
    QObject::connect(field, &EFbase::TextChange, context_, [this] { changed_(); });
    if (compactOnLeave)
        QObject::connect(field, &EFbase::LostFocus, context_,
                         [field] { field->setText(QUBRAtrimAll(QUBRAzenToHan(field->text()))); });
}

void SlipHeaderColumns::box(QCheckBox* box, bool DMSThead::*column) {
    boxes_.append({box, column});
    // clicked is not emitted by setChecked(), so filling the boxes in show() does not count as a
    // change by the user.
    QObject::connect(box, &QCheckBox::clicked, context_, [this] { changed_(); });
}

void SlipHeaderColumns::show(const DMSThead& h) const {
    for (const Box& b : boxes_) b.box->setChecked(h.*b.column);
    for (const Text& t : texts_) t.field->setText(h.*t.column);
}

void SlipHeaderColumns::take(DMSThead& h) const {
    for (const Box& b : boxes_) h.*b.column = b.box->isChecked();
    for (const Text& t : texts_) {
        const QString text = t.field->text();
        // For a full-width "１２ ３" with a blank at each end, Trimmed drops the end blanks,
        // HalfWidth gives "12 3" and Compact gives "123".
        switch (t.rule) {
            case Rule::AsTyped:
                h.*t.column = text;
                break;
            case Rule::Trimmed:
                h.*t.column = text.trimmed();
                break;
            case Rule::HalfWidth:
                h.*t.column = QUBRAzenToHan(text).trimmed();
                break;
            case Rule::Compact:
                h.*t.column = QUBRAtrimAll(QUBRAzenToHan(text));
                break;
        }
    }
}
