/*
 * Creates the staff, subject and memo controls of a slip header, carries their values to and from
 * a DMSThead, and passes edits on to the host. The fields come first: build makes them, and the
 * constructor then wires the finished set to the host's change callback. From there showStaff and
 * showTexts fill the controls from a header, and take writes them back into one.
 */
#include "slips/SlipStaffMemo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <optional>

#include "controls/PMstaff.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/EFstring.h"
#include "lib/QUBRAkeys.h"
#include "slips/SlipControlPlacer.h"

SlipStaffMemo::Fields SlipStaffMemo::build(SlipControlPlacer& p, const Placement& at) {
    const int t = at.tab;
    const int y = at.staffTop;
    // The zeroed struct leaves warehouse null; a kind that shows the label has to fill it in
    // before constructing SlipStaffMemo.
    Fields f{};
    // The staff rows are 32 apart: a staffTop of 10 puts them at 10, 42 and 74, with each caption
    // 3 lower than its field.
    f.staff1 = p.make(new PMstaff, {"PMstaff1", t, 123, y, 130, 20});
    f.staff2 = p.make(new PMstaff, {"PMstaff2", t, 123, y + 32, 130, 20});
    f.staff3 = p.make(new PMstaff, {"PMstaff3", t, 123, y + 64, 130, 20});
    f.kenmei = p.make(new EFstring, {"EFkenmei", t, 123, at.textTop, 470, 22});
    f.memo = p.make(new QPlainTextEdit, {"EFmemo", t, 123, at.textTop + 32, 470, at.memoHeight});
    constexpr Qt::Alignment kRight = Qt::AlignRight;
    p.label({"StaticText6", t, 30, y + 3, 81, 20, "担当１", kRight});
    p.label({"StaticText7", t, 30, y + 35, 81, 20, "担当２", kRight});
    p.label({"StaticText8", t, 30, y + 67, 81, 20, "入力担当", kRight});
    p.label({"StaticText15", t, 30, at.textTop + 3, 81, 20, "件名", kRight});
    p.label({"StaticText16", t, 30, at.textTop + 35, 81, 20, "備考", kRight});
    return f;
}

SlipStaffMemo::SlipStaffMemo(const SlipBlockHost& host, const Fields& f, std::function<void()> toLines,
                             QObject* parent)
    : QObject(parent), fields_(f), toLines_(std::move(toLines)) {
    const std::function<void()> changed = host.changed;
    PMstaff* staff1 = f.staff1;
    QLabel* warehouse = f.warehouse;
    // The handler holds copies of the pointers, so a warehouse label set in the caller's Fields
    // after construction would never be updated.
    connect(staff1, &QComboBox::currentIndexChanged, this, [changed, staff1, warehouse] {
        changed();
        if (warehouse) warehouse->setText(warehouseText(staff1->getValue()));
    });
    for (PMstaff* staff : {f.staff2, f.staff3})
        connect(staff, &QComboBox::currentIndexChanged, this, changed);
    connect(f.kenmei, &EFbase::TextChange, this, changed);
    f.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.memo->installEventFilter(this);
    connect(f.memo, &QPlainTextEdit::textChanged, this, changed);
}

void SlipStaffMemo::setNew() {
    fields_.staff3->setValue(Tables().DruntimeDefUnique ? Tables().DruntimeDefUnique->staffU_CODE : 0);
}

void SlipStaffMemo::showStaff(const DMSThead& h) const {
    fields_.staff1->setValue(h.staff1U_CODE);
    fields_.staff2->setValue(h.staff2U_CODE);
    fields_.staff3->setValue(h.staff3U_CODE);
}

// setPlainText emits textChanged, so loading a slip reaches the host's change callback just as
// typing does.
void SlipStaffMemo::showTexts(const DMSThead& h) const {
    fields_.kenmei->setText(h.kenmei);
    fields_.memo->setPlainText(h.memo);
}

void SlipStaffMemo::take(DMSThead& h) const {
    h.staff1U_CODE = fields_.staff1->getValue();
    h.staff2U_CODE = fields_.staff2->getValue();
    h.staff3U_CODE = fields_.staff3->getValue();
    h.kenmei = fields_.kenmei->text().trimmed();
    // The memo is taken with its blanks and line breaks, unlike the subject; SlipStore trims it
    // only on a new slip whose kind asks for that.
    h.memo = fields_.memo->toPlainText();
}

QString SlipStaffMemo::warehouseText(int staffU_CODE) {
    // This text stays when the staff member is not found, has a branch code below 1, or names a
    // branch without a record.
    QString branch = QStringLiteral("なし\n※ 在庫管理対象になりません");
    if (const std::optional<DMSTstaff> staff = Tables().MSTstaff->recordOf(staffU_CODE);
        staff && staff->shitenU_CODE >= 1)
        if (const std::optional<DMSTshiten> shiten = Tables().MSTshiten->recordOf(staff->shitenU_CODE))
            branch = shiten->Name;
    return QStringLiteral("【 対象倉庫 】\n") + branch;
}

bool SlipStaffMemo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != fields_.memo || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift =
        (key->modifiers() & Qt::ShiftModifier) || (AppContext::eventModifiers() & Qt::ShiftModifier);
    if (QUBRAisReturnKey(QUBRAkeyText(*key)) && shift) {
        toLines_();
        // Returning true keeps the key from the memo, so no line break is inserted; a plain Return
        // falls through to the edit.
        return true;
    }
    return false;
}
