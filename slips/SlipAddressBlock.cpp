/*
 * Lays out one address of a slip and binds its controls to the matching header columns. A window
 * either passes in controls it made or lets build make them; both ways end in the constructor,
 * which picks the columns and text rules and puts the postal look-up on the second postal-code
 * field. Optional controls are null throughout, and each step that handles them passes over the
 * null ones. chainReturns is a separate call that adds the focus moves between the other fields.
 */
#include "slips/SlipAddressBlock.h"

#include <QByteArray>
#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>

#include "lib/EFstring.h"
#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipControlPlacer.h"

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

// The block's layout, relative to the top left of its use box. A caption's name is the
// kind's; a row of an address kind that has no such caption is left empty.
struct Caption {
    // The left offset may be negative: the note's caption starts at -16 and is 58 wide, so it ends
    // at 42 like the captions that start at 0 and are 42 wide.
    int left, top, width;
    const char* text;  // UTF-8
    Qt::Alignment alignment;
};
// Row i is named with labelNumbers[i], so a change of order here renames the labels. With five
// rows, the sixth number goes unread for a one-off address.
const Caption kOneOffCaptions[] = {
    {0, 35, 42, "〒", kRight},   {102, 35, 19, "-", kCentre},   {0, 69, 42, "住所", kRight},
    {0, 171, 42, "TEL", kRight}, {212, 171, 42, "FAX", kRight},
};
// The note's caption has to stay at index 5, the row build leaves out when the block has no note.
const Caption kDeliveryCaptions[] = {
    {0, 35, 42, "〒", kRight},      {102, 35, 19, "-", kCentre}, {0, 69, 42, "住所", kRight},
    {0, 170, 42, "会社名", kRight}, {0, 205, 42, "TEL", kRight}, {-16, 239, 58, "発注備考", kRight},
};

// The grey hints right of the address lines, named alike in every kind.
struct Hint {
    const char* name;
    int top;
    const char* text;  // UTF-8
};
const Hint kOneOffHints[] = {
    {"STcust11", 68, "市町村名まで"},
    {"STcust111", 102, "〜丁目〜番〜号"},
    {"STcust1111", 136, "ビル名など"},
};
const Hint kDeliveryHints[] = {
    {"STcust1112", 68, "市町村名まで"},
    {"STcust1113", 102, "〜丁目〜番〜号"},
    {"STcust11111", 136, "ビル名など"},
    {"STcust111111", 170, "〜株式会社〜部〜さまなど"},
};

}  // namespace

// The use and company boxes and the text fields in the table may be null, but zip2 may not: its
// key handler is set without a test.
SlipAddressBlock::SlipAddressBlock(const SlipBlockHost& host, SlipAddress which, const SlipAddressFields& f,
                                   SlipTextForm form, Stored stored, QObject* parent)
    : QObject(parent), fields_(f), columns_(this, host.changed), stored_(std::move(stored)) {
    using H = DMSThead;
    using Rule = SlipHeaderColumns::Rule;
    const bool oneOff = which == SlipAddress::OneOff;
    const bool tidied = form == SlipTextForm::Tidied;
    // Postal codes, telephone and fax lose every blank; the address lines only those at either end.
    const Rule code = tidied ? Rule::Compact : Rule::AsTyped;
    const Rule line = tidied ? Rule::HalfWidth : Rule::AsTyped;
    if (f.use) columns_.box(f.use, oneOff ? &H::printTmpFLGuseInfo : &H::printSendFLGuseInfo);
    if (f.company) columns_.box(f.company, oneOff ? &H::printTmpFLGcompany : &H::printSendFLGcompany);
    // Pairs each control with its header column through a member pointer. The seventh row serves
    // the fax of a one-off address or the name of a direct delivery, and its rule changes with it.
    // The last row has no control for a one-off address, so the loop skips it. The compact flag
    // counts only for text kept as typed, because the tidied form already gives the same fields
    // Rule::Compact.
    const struct {
        EFstring* field;
        QString H::*column;
        Rule rule;
        bool compact;
    } texts[] = {
        {f.zip1, oneOff ? &H::printTmpZip1 : &H::printSendZip1, code, true},
        {f.zip2, oneOff ? &H::printTmpZip2 : &H::printSendZip2, code, true},
        {f.add1, oneOff ? &H::printTmpAdd1 : &H::printSendAdd1, line, false},
        {f.add2, oneOff ? &H::printTmpAdd2 : &H::printSendAdd2, line, false},
        {f.add3, oneOff ? &H::printTmpAdd3 : &H::printSendAdd3, line, false},
        {f.tel, oneOff ? &H::printTmpTel : &H::printSendTel, code, true},
        {oneOff ? f.fax : f.name, oneOff ? &H::printTmpFax : &H::printSendName, oneOff ? code : line, oneOff},
        {oneOff ? nullptr : f.memo, &H::printSendMemo, code, true},
    };
    for (const auto& t : texts)
        if (t.field) columns_.text(t.field, t.column, t.rule, t.compact && !tidied);
    f.zip2->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) lookUpPostalCode();
        return false;
    });
}

// Offsets count from the top left of the use box, even when no such box is made. With left 20 and
// top 100 the first postal-code field sits at 74, 132 and its caption at 20, 135, three lower to
// line up with the text.
SlipAddressBlock* SlipAddressBlock::build(const SlipBlockHost& host, SlipAddress which, const Placement& at,
                                          SlipTextForm form, Stored stored, QObject* parent) {
    SlipControlPlacer& p = host.places;
    const bool oneOff = which == SlipAddress::OneOff;
    const int t = at.tab;
    const int x = at.left;
    const int y = at.top;
    const auto field = [&](const char* name, int left, int top, int width) {
        return p.make(new EFstring, {name, t, x + left, y + top, width, 22});
    };
    // Starts with every pointer null, so a control not made below reads as absent in the
    // constructor and in chainReturns.
    SlipAddressFields f{};
    if (at.useCaption)
        f.use = p.make(new QCheckBox(QString::fromUtf8(at.useCaption)),
                       {oneOff ? "CBflgUniqueAdd" : "CBflgPrintSendAdd", t, x, y, 658, 20});
    f.zip1 = field(oneOff ? "EFaddZip1" : "EFsendAddZip1", 54, 32, 45);
    f.zip2 = field(oneOff ? "EFaddZip2" : "EFsendAddZip2", 123, 32, 57);
    // A name given by the kind wins; otherwise the default depends on the address.
    const char* company = at.companyName ? at.companyName : oneOff ? "CBcompany" : "CBflgSendCompany";
    f.company = p.make(new QCheckBox(QStringLiteral("法人")), {company, t, x + 297, y + 32, 80, 20});
    f.add1 = field(oneOff ? "EFadd1" : "EFsendAdd1", 54, 66, 322);
    f.add2 = field(oneOff ? "EFadd2" : "EFsendAdd2", 54, 100, 322);
    f.add3 = field(oneOff ? "EFadd3" : "EFsendAdd3", 54, 134, 322);
    if (oneOff) {
        f.tel = field("EFtel", 54, 168, 140);
        f.fax = field("EFfax", 266, 168, 140);
    } else {
        f.name = field("EFsendName", 54, 168, 322);
        f.tel = field("EFsendTel", 54, 202, 140);
        if (at.memo) f.memo = field("EFsendMemo", 54, 236, 604);
    }

    const std::span<const Caption> captions =
        oneOff ? std::span<const Caption>(kOneOffCaptions) : std::span<const Caption>(kDeliveryCaptions);
    for (size_t i = 0; i < captions.size(); ++i) {
        if (!oneOff && i == 5 && !at.memo) continue;
        const Caption& c = captions[i];
        // Kept in a local so that the pointer from constData stays valid during the label call.
        // The number 12 gives "StaticText12".
        const QByteArray name = "StaticText" + QByteArray::number(at.labelNumbers[i]);
        p.label({name.constData(), t, x + c.left, y + c.top, c.width, 20, c.text, c.alignment});
    }
    for (const Hint& h :
         oneOff ? std::span<const Hint>(kOneOffHints) : std::span<const Hint>(kDeliveryHints)) {
        // The address lines end at 54 + 322 = 376, which leaves a gap of 12 before the hint.
        QLabel* l = p.label({h.name, t, x + 388, y + h.top, 218, 20, h.text});
        l->setStyleSheet(QStringLiteral("color: #7F7F7F"));
        if (!at.hintTip.isEmpty()) l->setToolTip(at.hintTip);
    }
    return new SlipAddressBlock(host, which, f, form, std::move(stored), parent);
}

void SlipAddressBlock::chainReturns() {
    const SlipAddressFields& f = fields_;
    // The block does not keep which address it is; the presence of a fax field tells.
    const QList<EFstring*> ring = f.fax ? QList<EFstring*>{f.add1, f.add2, f.add3, f.tel, f.fax}
                                        : QList<EFstring*>{f.add1, f.add2, f.add3, f.name, f.tel, f.memo};
    // No step starts at zip2: its handler from the constructor already moves the focus to add1
    // after the look-up.
    QList<QPair<EFstring*, EFstring*>> steps{{f.zip1, f.zip2}};
    EFstring* previous = nullptr;
    for (EFstring* field : ring) {
        // An absent note is passed over and previous stays on the telephone, which then leads back
        // to zip1.
        if (!field) continue;
        if (previous) steps.append(qMakePair(previous, field));
        previous = field;
    }
    steps.append(qMakePair(previous, f.zip1));
    for (const auto& [field, next] : steps) {
        // The handler outlives the list of steps, so it captures a copy of the pointer and no
        // reference into the list.
        EFstring* target = next;
        field->setKeyDownHandler([target](const QString& k) {
            if (QUBRAisReturnKey(k)) target->setFocus();
            return false;
        });
    }
}

// The dictionary's address for the postal code goes into the first address line when
// that is empty or the slip is not stored yet.
void SlipAddressBlock::lookUpPostalCode() {
    // A choice among addresses waits in its own window: the slip may close meanwhile.
    const QPointer<EFstring> address = fields_.add1;
    // On a slip not yet stored, a filled first line is replaced; on a stored one it is kept and
    // only the focus moves.
    if (QUBRAtrimAll(QUBRAzenToHan(address->text())).isEmpty() || !stored_()) {
        const QString z1 = QUBRAtrimAll(QUBRAzenToHan(fields_.zip1->text()));
        const QString z2 = QUBRAtrimAll(QUBRAzenToHan(fields_.zip2->text()));
        const QString found = MSTqubraZIPX ? MSTqubraZIPX->searchData(z1, z2) : QString();
        // After the search only this guarded local may be used, as the block and its members can
        // be gone together with the field.
        if (!address) return;
        address->setText(found);
    }
    address->setFocus();
}
