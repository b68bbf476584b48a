#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>

#include "slips/SlipBlockHost.h"
#include "slips/SlipHeaderColumns.h"

class QCheckBox;
class EFstring;

// The address a slip prints in place of its partner's, or hands on to the sale made from
// it (one-off), and the address its goods go to straight (direct delivery).
enum class SlipAddress { OneOff, DirectDelivery };

// The controls of an address block.
struct SlipAddressFields {
    QCheckBox* use;      // nullptr: the kind keeps no use flag
    QCheckBox* company;  // nullptr: the kind keeps no 法人 box
    EFstring* zip1;
    EFstring* zip2;
    EFstring* add1;
    EFstring* add2;
    EFstring* add3;
    EFstring* tel;
    EFstring* fax;   // the one-off address only
    EFstring* name;  // the direct-delivery address only
    // The direct-delivery note (printSendMemo), kept as the telephone is; nullptr: none.
    EFstring* memo = nullptr;
};

// One address of a slip's header, kept in the header's one-off or direct-delivery
// columns. Return in the second postal-code field looks the address up in the postal
// dictionary before the kind's own Return chain moves on. Kept as typed, the postal code,
// telephone and fax turn half-width without blanks as the focus leaves them. Every change
// is told to the host.
class SlipAddressBlock : public QObject {
public:
    // Tells whether the slip is stored: the look-up then fills only an empty address.
    using Stored = std::function<bool()>;

    // Where a kind puts a block it lets build: the page and the top left of the use box
    // (the postal code sits 32 below it). The captions' objects are named StaticText
    // with the numbers given, in the order 〒, -, 住所, then TEL and FAX (one-off) or
    // 会社名, TEL and the note's caption (direct delivery).
    struct Placement {
        int tab;
        int left;
        int top;
        std::array<int, 6> labelNumbers;
        const char* useCaption = nullptr;   // UTF-8; nullptr: no use box
        const char* companyName = nullptr;  // nullptr: CBcompany or CBflgSendCompany
        bool memo = false;                  // the direct delivery's note, with its caption
        QString hintTip;                    // the tool tip of the grey hints
    };

    // Binds the controls a window made itself.
    SlipAddressBlock(const SlipBlockHost& host, SlipAddress which, const SlipAddressFields& fields,
                     SlipTextForm form, Stored stored, QObject* parent);
    // Builds the block's controls, captions and grey hints at `at`, and binds them.
    static SlipAddressBlock* build(const SlipBlockHost& host, SlipAddress which, const Placement& at,
                                   SlipTextForm form, Stored stored, QObject* parent);

    const SlipAddressFields& fields() const { return fields_; }
    // Return goes round the block: the postal code to its second part, the address lines
    // one by one on to the telephone and fax (one-off) or the name, the telephone and the
    // note (direct delivery), and the last back to the postal code.
    void chainReturns();
    void show(const DMSThead& head) const { columns_.show(head); }
    void take(DMSThead& head) const { columns_.take(head); }

private:
    void lookUpPostalCode();

    SlipAddressFields fields_;
    SlipHeaderColumns columns_;
    Stored stored_;
};

// Declares the accessors of a slip window's one-off address, named as its controls (the
// 法人 box as `companyBox`, the use box nullptr where the kind has none), over the fields
// `oneOff_` its block built.
#define SLIP_ONE_OFF_ADDRESS(companyBox) \
public:                                  \
    QCheckBox* CBflgUniqueAdd() const {  \
        return oneOff_.use;              \
    }                                    \
    QCheckBox* companyBox() const {      \
        return oneOff_.company;          \
    }                                    \
    EFstring* EFaddZip1() const {        \
        return oneOff_.zip1;             \
    }                                    \
    EFstring* EFaddZip2() const {        \
        return oneOff_.zip2;             \
    }                                    \
    EFstring* EFadd1() const {           \
        return oneOff_.add1;             \
    }                                    \
    EFstring* EFadd2() const {           \
        return oneOff_.add2;             \
    }                                    \
    EFstring* EFadd3() const {           \
        return oneOff_.add3;             \
    }                                    \
    EFstring* EFtel() const {            \
        return oneOff_.tel;              \
    }                                    \
    EFstring* EFfax() const {            \
        return oneOff_.fax;              \
    }                                    \
                                         \
private:                                 \
    SlipAddressFields oneOff_{};

// The same for the direct-delivery address `send_` (the note nullptr where the kind has none).
#define SLIP_DELIVERY_ADDRESS()            \
public:                                    \
    QCheckBox* CBflgPrintSendAdd() const { \
        return send_.use;                  \
    }                                      \
    QCheckBox* CBflgSendCompany() const {  \
        return send_.company;              \
    }                                      \
    EFstring* EFsendAddZip1() const {      \
        return send_.zip1;                 \
    }                                      \
    EFstring* EFsendAddZip2() const {      \
        return send_.zip2;                 \
    }                                      \
    EFstring* EFsendAdd1() const {         \
        return send_.add1;                 \
    }                                      \
    EFstring* EFsendAdd2() const {         \
        return send_.add2;                 \
    }                                      \
    EFstring* EFsendAdd3() const {         \
        return send_.add3;                 \
    }                                      \
    EFstring* EFsendName() const {         \
        return send_.name;                 \
    }                                      \
    EFstring* EFsendTel() const {          \
        return send_.tel;                  \
    }                                      \
    EFstring* EFsendMemo() const {         \
        return send_.memo;                 \
    }                                      \
                                           \
private:                                   \
    SlipAddressFields send_{};
