// One register sale through the real register windows on the generated company: 20 basket
// rows rung up in the product field (19 products by their codes and a 10 % discount),
// the tenders typed, the receipt printed into a PDF and the sale booked with 登録, against
// the bare reads of the same product look-ups and the bare statements of the same two slips
// in one transaction (BM_BareRegisterSearchesSave20): once on the register with its tender
// fields, once on the one with a tender window.
// The bench's own products, its settings and the slips it adds are removed afterwards.
#include <benchmark/benchmark.h>

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "testsupport/TestAppContext.h"
#include "bench/BenchRegisterSale.h"
#include "bench/BenchSupport.h"
#include "controls/ProdLookupQuery.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTprinterList.h"
#include "data/MSTprod.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRApainterGraphics.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "register/LBmvtkBuyList.h"
#include "register/WposMode.h"
#include "register/WposModeTOVRIK.h"
#include "register/WposModeTOVRIKrecipt.h"
#include "register/WselectPOSinfo.h"

namespace {

constexpr int kProducts = 19;

// A PDF file as the receipt's printer.
struct PdfOut : QUBRApainterGraphics {
    struct Writer {
        explicit Writer(const QString& path, const QPageLayout& layout) : w(path) { w.setPageLayout(layout); }
        QPdfWriter w;
    };
    PdfOut(std::unique_ptr<Writer> writer, const QString& path)
        : QUBRApainterGraphics(&writer->w, path), writer_(std::move(writer)) {}
    std::unique_ptr<Writer> writer_;
};

void typeIn(QWidget* w, const QString& text) {
    for (QChar c : text) benchPressKey(w, c.toUpper().unicode(), QString(c));
}
void ring(EFstring* field, const QString& text) {
    typeIn(field, text);
    benchPressKey(field, Qt::Key_Return, QStringLiteral("\r"));
}

// The bench's own products, named so that the product search finds each alone (added
// without the dialog), and removed again: the company outlives the run.
class BenchProducts {
public:
    explicit BenchProducts(MSTprod& prod) {
        for (int i = 0; i < kProducts && stored_; ++i) {
            DMSTprod p;
            p.Name = QStringLiteral("ZQREGBENCH%1Q").arg(i, 2, 10, QChar('0'));
            p.Uprice1 = 1000;
            p.X_searchStr = QUBRAmakeSearchStr(p.Name);
            stored_ = prod.insertRecord(p).ok();
            if (!stored_) break;
            codes << int(benchHighestKey("TBLprod"));
            words << p.Name;
        }
    }
    ~BenchProducts() { remove(); }
    bool stored() const { return stored_; }
    bool remove() {
        bool removed = true;
        for (int code : codes)
            removed =
                QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {code}).ok() &&
                removed;
        codes.clear();
        return removed;
    }

    QVector<int> codes;
    QStringList words;

private:
    bool stored_ = true;
};

// One sale per iteration on a register W over the bench's own products and settings:
// the products and the discount rung up, then `pay` takes the money and books the sale.
template <class W>
void benchRegister(benchmark::State& state, const std::function<void(W&)>& pay) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    MSThead().checkTable();
    auto app = std::make_unique<TestAppContext>();
    app->MSTprinterList->checkTable();
    app->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    BenchProducts products(*app->MSTprod);
    if (!products.stored()) {
        state.SkipWithError("products not stored");
        return;
    }
    const QStringList& words = products.words;
    const auto removeProducts = [&products] { return products.remove(); };
    DMSTdefParm& s = app->MSTdefParam->dat[0];
    const DMSTdefParm before = s;
    s.POScustU_CODE = benchFirstPartner(false).code;
    s.POSnebikiProdU_CODE = benchProductLines(1, 1000, 1).value(0).prodU_CODE;
    s.POSincomeCat1 = 1;
    s.POSincomeCat2 = 2;
    s.POSincomeCat3 = 3;
    const MSTfields<DMSTdefParm> fields = {&DMSTdefParm::POScustU_CODE, &DMSTdefParm::POSnebikiProdU_CODE,
                                           &DMSTdefParm::POSincomeCat1, &DMSTdefParm::POSincomeCat2,
                                           &DMSTdefParm::POSincomeCat3};
    if (app->MSTdefParam->updateRecord(s, fields).failed()) {
        state.SkipWithError("the register settings could not be written");
        if (!removeProducts()) state.SkipWithError("the generated company could not be put back");
        return;
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    QUBRAprintJob::setTarget([&](const PageSetup& setup) {
        return std::make_shared<PdfOut>(std::make_unique<PdfOut::Writer>(pdf, setup.pageLayout()), pdf);
    });
    QUBRAseam::setScript([](const QUBRAdialogRequest&) { return QUBRAdialogAnswer{}; });

    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (WselectPOSinfo* w = WselectPOSinfo::instance(); w->isVisible()) w->PBclose->click();
    });
    closer.start(10);
    auto* pos = new W;
    pos->show();
    pos->Event_Open();
    closer.stop();
    for (auto _ : state) {
        for (const QString& w : words) ring(pos->EFprod, w);
        ring(pos->EFprod, QStringLiteral("-10"));
        pay(*pos);
        if (pos->LBlist->basket().count() != 0) {
            state.SkipWithError("the sale was not booked");
            break;
        }
    }
    delete pos;
    QUBRAseam::setScript({});
    QUBRAprintJob::setTarget({});
    benchRemoveSlipsAfter(head, lines);
    bool restored = removeProducts();
    // The register read the settings row again: its record is a new one.
    DMSTdefParm& now = app->MSTdefParam->dat[0];
    now = before;
    restored = app->MSTdefParam->updateRecord(now, fields).ok() && restored;
    if (!restored) state.SkipWithError("the generated company could not be put back");
    app.reset();
    QUBRAsetClock(QDateTime());
}

void BM_RegisterWindowSale20(benchmark::State& state) {
    benchRegister<WposMode>(state, [](WposMode& pos) {
        benchPressKey(pos.EFprod, Qt::Key_Tab, QStringLiteral("\t"));
        typeIn(pos.EFincome[0], QStringLiteral("10000"));
        typeIn(pos.EFincome[1], QStringLiteral("5000"));
        typeIn(pos.EFincome[2], QStringLiteral("3000"));
        typeIn(pos.EFincome[2], QStringLiteral("*"));
        typeIn(pos.EFincome[2], QStringLiteral("+"));
    });
}

// The same sale on the register whose tender window takes the money: "." opens it, the
// money is typed there, "*" prints the receipt and "+" books the sale.
void BM_TenderWindowRegisterSale20(benchmark::State& state) {
    benchRegister<WposModeTOVRIK>(state, [](WposModeTOVRIK& pos) {
        QTimer pay;
        QObject::connect(&pay, &QTimer::timeout, [&pay] {
            WposModeTOVRIKrecipt* t = WposModeTOVRIKrecipt::current();
            if (!t || !t->isVisible()) return;
            pay.stop();
            typeIn(t->EFincome[0], QStringLiteral("20000"));
            typeIn(t->EFincome[0], QStringLiteral("*"));
            typeIn(t->EFincome[0], QStringLiteral("+"));
            // A sale that was not booked leaves the window: the bench goes on and says so.
            if (t->isVisible()) t->hide();
        });
        pay.start(0);
        benchPressKey(pos.EFprod, Qt::Key_Period, QStringLiteral("."));
    });
}

// What the windows read and write without them: each product's look-up statement and its
// record read, as ringing it up does, then the bare statements of the sale and its receipt.
void BM_BareRegisterSearchesSave20(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    MSTprod prod;
    BenchProducts products(prod);
    if (!products.stored()) {
        state.SkipWithError("products not stored");
        return;
    }
    QVector<QUBRAstatement> reads;
    for (int i = 0; i < kProducts; ++i) {
        reads << benchAsTheEngineRunsIt(
            ProdLookupQuery::statement(QUBRAmakeSearchStr(products.words[i])));
        reads << benchAsTheEngineRunsIt(
            {QStringLiteral("select * from TBLprod where U_CODE=?"), {products.codes[i]}});
    }
    benchBareRegisterSale(state, [&reads] {
        for (int i = 0; i < reads.size(); i += 2)
            // Each look-up finds its product alone, and the product is there.
            if (benchReadPlainly(reads[i]) != 1 || benchReadPlainly(reads[i + 1]) != 1) return false;
        return true;
    });
}

}  // namespace

BENCHMARK(BM_RegisterWindowSale20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenderWindowRegisterSale20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRegisterSearchesSave20)->Unit(benchmark::kMillisecond);
