#pragma once

#include <QObject>

#include "slips/SlipBlockHost.h"
#include "slips/SlipHeaderColumns.h"

class EFstring;

// The four terms of an estimate in a slip's header: validity, delivery date, place and
// payment, each kept as typed or trimmed. Every change is told to the host. The kinds
// lay the terms out each in its own way, so the block binds the fields a kind made.
class SlipEstimateTerms : public QObject {
public:
    struct Fields {
        EFstring* kigen;
        EFstring* nouki;
        EFstring* place;
        EFstring* payment;
    };

    SlipEstimateTerms(const SlipBlockHost& host, const Fields& fields, SlipTextForm form, QObject* parent);

    const Fields& fields() const { return fields_; }
    // The terms a new estimate (or a sale printing one) starts with.
    void setDefaults();
    void show(const DMSThead& head) const { columns_.show(head); }
    void take(DMSThead& head) const { columns_.take(head); }

private:
    Fields fields_;
    SlipHeaderColumns columns_;
};
