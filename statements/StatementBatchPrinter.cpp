#include "statements/StatementBatchPrinter.h"

#include <memory>
#include <vector>

#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/TableObjects.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAprintBatch.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAshiftAbort.h"
#include "statements/AddressLabelLayout.h"
#include "statements/BillingFormLayout.h"
#include "statements/BillingStatementLayout.h"
#include "statements/LedgerStatementLayout.h"
#include "statements/SlipCheck.h"

namespace {

// The billing paper codes of the settings row.
constexpr qint32 kPreprintedForm = 1;
constexpr qint32 kNoCopy = 2;
const QString kLabelKey = QStringLiteral("TEMP");

DMSTdefParm settings() {
    return Tables().MSTdefParam ? Tables().MSTdefParam->dat.value(0) : DMSTdefParm{};
}

}  // namespace

QString StatementBatchPrinter::setupKey(bool salesSide) {
    return salesSide ? QStringLiteral("SEI-A4") : QStringLiteral("SHI_DMA4");
}

bool StatementBatchPrinter::printStatements(const QVector<qint32>& counterparts, qint32 targetYM, bool salesSide,
                                       bool closingDayBasis, QWidget* window) {
    const bool billing = salesSide && closingDayBasis;
    const DMSTdefParm s = settings();
    struct Document {
        std::shared_ptr<const StatementPrintData> data;
        bool original;
    };
    std::vector<Document> documents;
    bool checked = true;
    // Everything is read before any dialog; a slip check that fails ends the list there.
    for (const qint32 cust : counterparts) {
        if (SlipCheck::CheckDenpyo(cust, targetYM, salesSide, window)) {
            checked = false;
            break;
        }
        auto data = std::make_shared<const StatementPrintData>(
            StatementPrintData::load(cust, targetYM, salesSide, closingDayBasis));
        if (!data->found || data->nothingToPrint()) continue;
        documents.push_back({data, true});
        if (billing && s.UDpaperType != kNoCopy) documents.push_back({data, false});
    }
    if (documents.empty()) return checked;

    const QUBRAprintBatch batch{
        .setupKey = setupKey(salesSide),
        .store = Tables().MSTprinterList.get(),
        .documents = int(documents.size()),
        .layout = [&](int d) -> std::shared_ptr<QUBRAprintLayout> {
            const Document& doc = documents[size_t(d)];
            if (!billing) return std::make_shared<LedgerStatementLayout>(*doc.data);
            if (s.UDpaperType == kPreprintedForm)
                return std::make_shared<BillingFormLayout>(*doc.data, doc.original, s.printGadd,
                                                           s.printGbank);
            return std::make_shared<BillingStatementLayout>(*doc.data, doc.original, s.printGadd,
                                                            s.printGbank);
        },
        .load = {},
        .confirm = {},
        .goOn = {},
        .count = {},
        .abort = [](QUBRAgraphics& lastPage) { return QUBRAshiftAbort::checkAbortPRINT(lastPage); }};
    return batch.exec() == int(documents.size()) && checked;
}

void StatementBatchPrinter::printLabels(const QVector<qint32>& counterparts) {
    const DMSTdefParm s = settings();
    if (s.sealX < 1 || s.sealY < 1) {
        QUBRAseam::beep();
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("警告"),
            QStringLiteral("タックシールの枚数が設定されていないため処理できません。"),
            QStringLiteral("はい"), QString(), QString());
        return;
    }
    QVector<AddressLabelLayout::Address> addresses;
    MSTcust& cust = *Tables().MSTcust;
    for (const qint32 code : counterparts) {
        cust.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {code});
        // A counterpart deleted since the list was loaded gets no label and leaves no gap.
        if (cust.recordCount != 1) continue;
        const DMSTcust& c = cust.dat[0];
        addresses.append({c.addzip1, c.addzip2, c.add1, c.add2, c.add3, c.name, c.FLGcompany});
    }
    AddressLabelLayout layout(addresses, s.sealX, s.sealY);
    const QUBRAprintRun run{.setupKey = kLabelKey,
                            .store = Tables().MSTprinterList.get(),
                            .load = {},
                            .confirm = {},
                            .count = {}};
    // The labels print or the user cancelled; nothing is counted.
    run.exec(layout);
}
