/*
 * Builds the entry fields of one goods line and carries data between them and a stored line. A
 * change of product fills the price, unit, cost and tax kind; a change of price or quantity works
 * out the amount again. Return leads from field to field to the memo, where it emits confirmed(),
 * and take() copies the fields into a line. Showing a line goes the other way and sets the product
 * first, because its change handling overwrites other fields. deciding_ holds the line code and
 * the extra that a price decision reads and may replace.
 */
#include "slips/ProductLineEditor.h"

#include <QTimer>

#include "controls/EFcustS.h"
#include "controls/EFprod.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMunit.h"
#include "data/MSTcust.h"
#include "data/MSTprod.h"
#include "data/SlipFigures.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAoutcome.h"
#include "lib/QUBRAtext.h"
#include "slips/EFjyuchu.h"
#include "slips/SlipControlPlacer.h"
#include "slips/SlipNumberTexts.h"

namespace {

const QColor kWhite(0xFF, 0xFF, 0xFF);
// Marks a unit price that Shift+Return has kept, until the product changes or a key is pressed in
// the memo.
const QColor kStoredPrice(0xFF, 0xFF, 0xAA);
const QColor kCostAbovePrice(0xFF, 0xAA, 0xAA);

// Changes only the Base role of a copy of the field's own palette, so its other colours stay as
// they are.
void paint(QWidget* field, const QColor& color) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, color);
    field->setPalette(palette);
}

// "###,###,##0.00;-###,###,##0.00;0.00": always two decimals.
QString twoDecimals(QUBRAcurrency value) {
    return SlipNumberTexts::groupedText(value, 2);
}

// What the amount field shows for a price and quantity whose product a slip cannot hold.
const QString kPastLimit = QStringLiteral("大きすぎます");

// An entered price, quantity or cost, read from its text as exact money, keeps the two
// decimals the list shows of it.
QUBRAcurrency entered(const QString& text) {
    return SlipRules::rounded(QUBRAcurrency::fromText(text), 2);
}

// Runs when a field loses the focus, so the text is not regrouped while it is being typed.
void showAsNumber(EFnumDBL* field) {
    // A figure past what a slip holds stays as typed, never shown as the figure it was cut to.
    const QUBRAcurrency typed = QUBRAcurrency::fromText(field->text());
    if (!SlipFigures::fits(typed)) return;
    field->setText(SlipNumberTexts::numberText(typed));
}

}  // namespace

// The placer is kept by reference and used again whenever the unit price gets the focus, so it
// must outlive the editor. build() has to run before bind(), which connects the controls it
// creates.
ProductLineEditor::ProductLineEditor(SlipControlPlacer& placer, int tab, const Options& options,
                                     Answers answers, QObject* parent)
    : SlipLineEditor(parent), placer_(placer), options_(options), answers_(std::move(answers)) {
    build(placer, tab);
    bind();
}

// Controls a kind does not use are mostly created all the same and hidden, so that the other
// methods can read and write them without asking. The supplier field is the exception: it stays
// nullptr where the kind has none, and each use tests for that.
void ProductLineEditor::build(SlipControlPlacer& p, int t) {
    EFm_prod_ = p.make(new EFprod, {"EFm_prod", t, 70, 131, 316, 22});
    EFm_tanka_ = p.make(new EFnumDBL, {"EFm_tanka", t, 33, 184, 107, 22});
    EFm_count_ = p.make(new EFnumDBL, {"EFm_count", t, 152, 184, 80, 22});
    EFm_genka_ = p.make(new EFnumDBL, {"EFm_genka", t, 244, 184, 107, 22});
    // A long product name is drawn smaller, never cut.
    STm_prodName_ = p.figures({"STm_prodName", t, 401, 133, 306, 20, "(商品未入力)"});
    STm_prodName_->setStyleSheet(QStringLiteral("color: #7F7F7F"));
    STdispMode_ = p.label({"STdispMode", t, 35, 163, 59, 15, "新規入力中", Qt::AlignLeft, 10});
    STdispMode_->setStyleSheet(QStringLiteral("color: #FF0000"));
    STdispMode_->setWordWrap(true);
    p.label({"StaticText18", t, 35, 131, 50, 20, "品名"});
    p.label({"StaticText19", t, 70, 163, 63, 20, "単価", Qt::AlignRight});
    p.label({"StaticText21", t, 162, 163, 63, 20, "数量", Qt::AlignRight});
    QLabel* jyuchuCaption = p.label({"StaticText35", t, 152, 222, 63, 20, "集計受注", Qt::AlignRight});
    if (options_.entersCost) {
        p.label({"StaticText20", t, 288, 163, 63, 20, "(原価)", Qt::AlignRight});
        PMm_unit_ = p.make(new PMunit, {"PMm_unit", t, 363, 184, 100, 20});
        EFm_totalPrice_ = p.make(new EFnumDBL, {"EFm_totalPrice", t, 475, 184, 107, 22});
        EFm_memo_ = p.make(new EFstring, {"EFm_memo", t, 594, 184, 126, 22});
        p.label({"StaticText22", t, 512, 163, 63, 20, "金額", Qt::AlignRight});
        p.label({"StaticText23", t, 604, 163, 63, 20, "備考"});
        p.addResizeRules({{EFm_memo_, 624}});
    } else {
        // Without a cost field the unit, the amount and a wider memo stand further left.
        EFm_genka_->hide();
        PMm_unit_ = p.make(new PMunit, {"PMm_unit", t, 244, 184, 100, 20});
        EFm_totalPrice_ = p.make(new EFnumDBL, {"EFm_totalPrice", t, 356, 184, 107, 22});
        EFm_memo_ = p.make(new EFstring, {"EFm_memo", t, 475, 184, 245, 22});
        p.label({"StaticText22", t, 400, 163, 63, 20, "金額", Qt::AlignRight});
        p.label({"StaticText23", t, 485, 163, 63, 20, "備考"});
        p.addResizeRules({{EFm_memo_, 505}});
    }
    // The amount is not typed; calcProdPrice() or the methods that show a line write it.
    EFm_totalPrice_->setEnabled(false);
    PMm_prodTaxRaise_ = p.make(new PMprodTaxRaising, {"PMm_prodTaxRaise", t, 33, 218, 107, 20});
    EFm_jyuchu_ = p.make(new EFjyuchu, {"EFm_jyuchu", t, 227, 218, 217, 22});
    if (!options_.entersTaxKind) {
        PMm_prodTaxRaise_->hide();
        EFm_jyuchu_->hide();
        // The caption's name is one of the kind's own controls there.
        delete jyuchuCaption;
    }
    if (options_.entersSupplier) {
        p.label({"StaticText24", t, 59, 221, 81, 20, "仕入先", Qt::AlignRight});
        EFm_shiire_ = p.make(new EFcustS, {"EFm_shiire", t, 152, 218, 196, 22});
    }
    STinfoPriceRatio_ = p.label({"STinfoPriceRatio", -1, 874, 184, 100, 35, "60%", Qt::AlignLeft, 20});
    STinfoPriceRatio_->setStyleSheet(QStringLiteral("color: #FF00FF"));
    STinfoPriceRatio_->setVisible(false);
    // The editor owns the timer as its parent, so the timer goes with it and cannot fire into a
    // deleted editor.
    TIMERfadeoutPriceRatio_ = new QTimer(this);
    TIMERfadeoutPriceRatio_->setObjectName(QStringLiteral("TIMERfadeoutPriceRatio"));
    TIMERfadeoutPriceRatio_->setInterval(1000);

    EFm_prod_->setToolTip(
        QStringLiteral("このフィールドの背景色が「黄色」の場合は「RETURN/ENTER」を押すと入力された文字列から"
                       "商品を検索します。「白色」の場合はすでに確定されています。"));
    STm_prodName_->setToolTip(
        QStringLiteral("ここが「未確定」となっている場合は商品が決定されていないことになります。"));
    EFm_memo_->setToolTip(
        QStringLiteral("ここにカーソルが来た時点で「RETURN/"
                       "ENTER」を押すと，一件の明細が登録され，下のリストに移動します。"));
}

// Connects the fields to the methods below. The text changes of price and quantity lead to
// calcProdPrice() even when the text is set by code, which is why the methods that show a line
// write the amount after both.
void ProductLineEditor::bind() {
    connect(EFm_prod_, &EFprod::changeProdU_CODE, this, [this] { EFm_prod_changeProdU_CODE(); });
    connect(EFm_prod_, &EFprod::open, this, [this] { EFm_prod_->FLGneedWait = true; });
    connect(EFm_prod_, &EFbase::GotFocus, this, [this] { showMode(answers_.correcting()); });
    EFm_prod_->setKeyDownHandler([this](const QString& k) { return EFm_prod_keyDown(k); });
    EFm_tanka_->setKeyDownHandler([this](const QString& k) { return EFm_tanka_keyDown(k); });
    connect(EFm_tanka_, &EFbase::TextChange, this, [this] { calcProdPrice(); });
    connect(EFm_tanka_, &EFbase::LostFocus, this, [this] { showAsNumber(EFm_tanka_); });
    connect(EFm_tanka_, &EFbase::GotFocus, this, [this] { EFm_tanka_GotFocus(); });
    connect(EFm_count_, &EFbase::TextChange, this, [this] { calcProdPrice(); });
    connect(EFm_count_, &EFbase::LostFocus, this, [this] { showAsNumber(EFm_count_); });
    connect(EFm_genka_, &EFbase::TextChange, this, [this] { changeGenkaColor(); });
    connect(EFm_genka_, &EFbase::LostFocus, this, [this] { showAsNumber(EFm_genka_); });
    // The supplier, where there is one, comes between the cost and the memo.
    QWidget* afterCost = EFm_shiire_ ? static_cast<QWidget*>(EFm_shiire_) : EFm_memo_;
    // Where Return leads from each field. With a cost and a supplier the path is quantity, cost,
    // supplier, memo; with neither it goes from the quantity straight to the memo.
    const std::pair<EFbase*, QWidget*> returns[] = {
        {EFm_count_, options_.entersCost ? static_cast<QWidget*>(EFm_genka_) : EFm_memo_},
        {EFm_genka_, afterCost},
        {EFm_jyuchu_, EFm_memo_},
        {EFm_shiire_, EFm_memo_}};
    for (auto [field, next] : returns) {
        // The supplier's entry is null where the kind has no such field.
        if (!field) continue;
        // The handler runs long after the loop has ended, so it captures its own copy of the
        // pointer.
        QWidget* target = next;
        field->setKeyDownHandler([target](const QString& k) {
            if (QUBRAisReturnKey(k)) target->setFocus();
            return false;
        });
    }
    if (EFm_shiire_)
        connect(EFm_shiire_, &EFcustBase::open, this, [this] { EFm_shiire_->FLGneedWait = true; });
    connect(PMm_unit_, &QComboBox::currentIndexChanged, this, [this] { EFm_totalPrice_->setFocus(); });
    EFm_memo_->setKeyDownHandler([this](const QString& k) { return EFm_memo_keyDown(k); });
    connect(PMm_prodTaxRaise_, &QComboBox::currentIndexChanged, this, [this] { EFm_jyuchu_->setFocus(); });
    connect(TIMERfadeoutPriceRatio_, &QTimer::timeout, this, [this] { TIMERfadeoutPriceRatio_Action(); });
}

QList<QWidget*> ProductLineEditor::tabOrder(const Around& around, QWidget* extra) const {
    QList<QWidget*> order = {EFm_tanka_,      PMm_prodTaxRaise_, around.list, EFm_prod_,
                             EFm_count_,      EFm_jyuchu_,       EFm_genka_,  PMm_unit_,
                             EFm_totalPrice_, around.duplicate,  EFm_memo_,   around.remove};
    // Both inserts aim at the place right after the unit, so the supplier, inserted second, comes
    // before the extra widget: unit, supplier, extra, amount.
    if (extra) order.insert(order.indexOf(PMm_unit_) + 1, extra);
    if (EFm_shiire_) order.insert(order.indexOf(PMm_unit_) + 1, EFm_shiire_);
    return order;
}

QWidget* ProductLineEditor::firstField() const {
    return EFm_prod_;
}

void ProductLineEditor::setPartner(int partnerCode) {
    EFm_prod_->custU_CODE = partnerCode;
}

void ProductLineEditor::showMode(bool correcting) {
    STdispMode_->setText(correcting ? QStringLiteral("編集中") : QStringLiteral("新規入力中"));
}

// Forgets the line code and the extra first, so that nothing of the old line is left for a later
// decision. The other fields are emptied by the change handling that taking the product away sets
// off.
void ProductLineEditor::clear() {
    deciding_ = {};
    EFm_prod_->setProdData(0, QString());
}

// Shows the line without an extra and drops the answer whether a price was decided; a caller that
// needs it uses showLineDeciding().
void ProductLineEditor::showLine(const DMSTmeisai& line) {
    showLineDeciding(line, nullptr);
}

// Shows the stored line in three steps: the product, whose change handling fills in the master's
// figures; the line's own figures over them; and last a price decided on the way. With a stored
// price of 120 and a decided one of 100, the field goes to 120 and ends at 100, and the result is
// true.
bool ProductLineEditor::showLineDeciding(const DMSTmeisai& line, SlipLineExtraPtr extra) {
    // Set before the product, because decidePrice() hands deciding_ to the edition while the
    // product is being set.
    deciding_ = {line.U_CODE, std::move(extra)};
    // The product's change handling runs inside and may decide the price.
    decidedOnShow_.reset();
    // While this is true, decidePrice() also records its result in decidedOnShow_; otherwise the
    // stored price written below would wipe out the only trace of it.
    showingLine_ = true;
    EFm_prod_->setProdData(line.prodU_CODE, line.prodName);
    showingLine_ = false;
    const std::optional<QUBRAcurrency> decided = decidedOnShow_;
    // Price and quantity come before the amount: each of them makes calcProdPrice() write a newly
    // worked out amount, which the stored one then replaces.
    EFm_tanka_->setText(SlipNumberTexts::numberText(line.prodTanka));
    EFm_count_->setText(SlipNumberTexts::numberText(line.prodCount));
    EFm_genka_->setText(SlipNumberTexts::numberText(line.prodGenka));
    PMm_unit_->setValue(line.prodUnit);
    // The stored amount in whole yen, halves away from zero (1,234.6 shows as 1,235).
    EFm_totalPrice_->setText(SlipNumberTexts::wholeText(line.prodPrice));
    EFm_memo_->setText(line.prodMemo);
    PMm_prodTaxRaise_->setValue(line.prodTaxU);
    EFm_jyuchu_->setJyuchuData(line.preStageU_CODE);
    // A supplier gone from the master (or none) leaves the line without one.
    if (EFm_shiire_) {
        const std::optional<DMSTcust> supplier = Tables().MSTcust->recordOf(line.custU_CODE2);
        EFm_shiire_->setCustData(supplier ? line.custU_CODE2 : 0, supplier ? supplier->name : QString());
    }
    // Beside the line's own name, the label names the product as the master holds it; a line
    // whose product is gone (or that has none) says its data do not fit.
    if (options_.namesGoneProduct) {
        const std::optional<DMSTprod> product = Tables().MSTprod->recordOf(line.prodU_CODE);
        STm_prodName_->setText(product ? product->Name : QStringLiteral("※※　データ不正　※※"));
    }
    // What was decided replaces the stored price (the amount follows it).
    if (decided) EFm_tanka_->setText(SlipNumberTexts::numberText(*decided));
    return decided.has_value();
}

// Does nothing for a kind without a supplier field, so callers need not ask. Code 0 serves to
// empty the field.
void ProductLineEditor::showSupplier(qint32 code) {
    if (!EFm_shiire_) return;
    // A product's supplier the master no longer holds leaves the field empty.
    const std::optional<DMSTcust> supplier = Tables().MSTcust->recordOf(code);
    EFm_shiire_->setCustData(supplier ? code : 0, supplier ? supplier->name : QString());
}

// The product goes first, since its change handling fills in the master's price, cost and unit,
// which the earlier line's own then replace. An earlier line carries no tax kind, so the one
// offered for the product stays.
void ProductLineEditor::showEarlierLine(const EarlierLine& e) {
    EFm_prod_->setProdData(e.product, e.name);
    EFm_tanka_->setText(twoDecimals(e.unitPrice));
    // A kind that enters no cost takes none from an earlier line.
    if (options_.entersCost) EFm_genka_->setText(twoDecimals(e.unitCost));
    EFm_count_->setText(twoDecimals(e.quantity));
    PMm_unit_->setValue(e.unit);
    // After the price and the quantity: the stored amount, not their product.
    EFm_totalPrice_->setText(twoDecimals(e.amount));
    EFm_memo_->setText(e.memo);
}

void ProductLineEditor::showStoredEarlierLine(const DMSTmeisai& line, bool keepsGoneSupplier) {
    // The values go in by position, in the order price, cost, quantity, amount. All four have the
    // same type, so the compiler would not notice two of them swapped.
    showEarlierLine({line.prodU_CODE, line.prodName, line.prodTanka, line.prodGenka, line.prodCount,
                     line.prodPrice, line.prodUnit, line.prodMemo});
    // The master's name where it still holds the product; otherwise what choosing it left.
    if (const std::optional<DMSTprod> product = Tables().MSTprod->recordOf(line.prodU_CODE))
        STm_prodName_->setText(product->Name);
    if (EFm_shiire_) {
        const std::optional<DMSTcust> supplier = Tables().MSTcust->recordOf(line.custU_CODE2);
        // For a supplier code 57 gone from the master, this sets 57 with an empty name where
        // keepsGoneSupplier is true, and 0 with an empty name otherwise.
        EFm_shiire_->setCustData(supplier || keepsGoneSupplier ? line.custU_CODE2 : 0,
                                 supplier ? supplier->name : QString());
    }
}

// The product is looked up before anything is written, so a refusal leaves both line and look as
// they were. The line's own U_CODE and the extra are not set here; the extra is read through
// lineExtra().
QUBRAresult ProductLineEditor::take(DMSTmeisai& line, SlipLineModel::Look& look) const {
    const std::optional<DMSTprod> product = Tables().MSTprod->recordOf(EFm_prod_->prodU_CODE);
    if (!product)
        return QUBRArefusal(QStringLiteral("商品データが正しく設定されていないため，処理が継続できません。"));
    line.preStageU_CODE = EFm_jyuchu_->jyuchuU_CODE;
    line.prodKataban = product->kataban;
    line.prodName = EFm_prod_->text();
    line.prodU_CODE = EFm_prod_->prodU_CODE;
    // Price, quantity and cost are stored rounded to two decimals: a typed 12.3 stays 12.30, and
    // further decimals are not kept.
    line.prodTanka = entered(EFm_tanka_->text());
    line.prodCount = entered(EFm_count_->text());
    line.prodGenka = entered(EFm_genka_->text());
    line.prodUnit = PMm_unit_->getValue();
    // No unit reads as none in the list, as the line will when it is read back.
    look.unitName = line.prodUnit > 0 ? PMm_unit_->currentText() : QString();
    // The amount as worked out from the fields, not read back from the text it shows.
    line.prodPrice = enteredAmount();
    line.prodMemo = EFm_memo_->text();
    line.prodTaxU = PMm_prodTaxRaise_->getValue();
    // Without a supplier field, custU_CODE2 and the supplier's name keep what the caller passed
    // in.
    if (EFm_shiire_) {
        line.custU_CODE2 = EFm_shiire_->custU_CODE;
        look.supplierName = line.custU_CODE2 > 0 ? EFm_shiire_->text() : QString();
    }
    return {};
}

// Passes the figures to lineAmount as typed, without going through entered(), together with the
// rounding the window answers at that moment. Both the display and take() use it, so they start
// from the same amount.
QUBRAcurrency ProductLineEditor::enteredAmount() const {
    return SlipRules::lineAmount(QUBRAcurrency::fromText(EFm_tanka_->text()),
                                 QUBRAcurrency::fromText(EFm_count_->text()), answers_.rounding());
}

// Checks the product of the two figures first and the rounded amount only if that fits; either one
// past the limit puts the notice in place of a number.
void ProductLineEditor::calcProdPrice() {
    // A product past what a slip holds is shown as such, never as the figure it was cut to.
    const bool fits = SlipFigures::product(entered(EFm_tanka_->text()), entered(EFm_count_->text())) &&
                      SlipFigures::fits(enteredAmount());
    EFm_totalPrice_->setText(fits ? SlipNumberTexts::wholeText(enteredAmount()) : kPastLimit);
    // The price is one side of the cost comparison, so a new price can change the cost's colour
    // too.
    changeGenkaColor();
}

// Only a cost above the price is marked: 101 against a price of 100 is coloured, 100 against 100
// stays white. It runs on a change of either text.
void ProductLineEditor::changeGenkaColor() {
    if (!options_.marksPrices) return;
    paint(EFm_genka_,
          QUBRAcurrency::fromText(EFm_genka_->text()) > QUBRAcurrency::fromText(EFm_tanka_->text())
              ? kCostAbovePrice
              : kWhite);
}

// Runs for a product chosen by the user as well as for one set by clear() or by the methods that
// show a line. A product found in the master fills the fields but leaves the quantity and the memo
// alone; one not found empties the entry.
void ProductLineEditor::EFm_prod_changeProdU_CODE() {
    const std::optional<DMSTprod> product = Tables().MSTprod->recordOf(EFm_prod_->prodU_CODE);
    if (product) {
        STm_prodName_->setText(product->Name);
        const ProductEntry entry = answers_.productEntry(*product);
        // The offered price goes in before the decision, so that a decided price replaces it and
        // the offered one stays where nothing is decided.
        EFm_tanka_->setText(entry.unitPrice);
        decidePrice(*product);
        PMm_unit_->setValue(entry.unit);
        EFm_genka_->setText(SlipNumberTexts::numberText(entry.unitCost));
        PMm_prodTaxRaise_->setValue(entry.taxKind);
        showSupplier(product->ScustU_CODE);
    } else {
        // What was kept beside the line belonged to a price decision for a product that is no
        // longer there. The line code stays.
        deciding_.extra = nullptr;
        STm_prodName_->setText(QStringLiteral("（商品指定なし）"));
        // The amount is emptied last: emptying the price and the quantity runs calcProdPrice(),
        // which writes into the amount field.
        for (EFbase* f :
             std::initializer_list<EFbase*>{EFm_count_, EFm_genka_, EFm_memo_, EFm_tanka_, EFm_totalPrice_})
            f->setText(QString());
        PMm_unit_->setValue(0);
        EFm_jyuchu_->setJyuchuData(0);
        showSupplier(0);
    }
    // Filling the fields may already have coloured the cost. Both fields start white for the new
    // product, and the cost is judged again at the next change of price or cost.
    paint(EFm_tanka_, kWhite);
    paint(EFm_genka_, kWhite);
    // Comes last because setting the popups above can raise currentIndexChanged, whose handlers
    // move the focus elsewhere.
    EFm_prod_->setFocus();
}

// The edition gets deciding_ by reference and may replace its extra. Without a deciding function,
// or when it decides nothing, the price field is left untouched and the result is empty.
std::optional<QUBRAcurrency> ProductLineEditor::decidePrice(const DMSTprod& product) {
    if (!options_.decidePrice) return std::nullopt;
    const std::optional<QUBRAcurrency> decided = options_.decidePrice(product, deciding_);
    if (!decided) return std::nullopt;
    EFm_tanka_->setText(SlipNumberTexts::numberText(*decided));
    if (showingLine_) decidedOnShow_ = decided;
    return decided;
}

bool ProductLineEditor::EFm_prod_keyDown(const QString& key) {
    if (QUBRAisReturnKey(key)) {
        // Shift+Return decides the price of the chosen product again; the typed one stays
        // where nothing is decided.
        if (options_.decidePrice && (AppContext::eventModifiers() & Qt::ShiftModifier))
            if (const std::optional<DMSTprod> product = Tables().MSTprod->recordOf(EFm_prod_->prodU_CODE))
                decidePrice(*product);
        EFm_tanka_->setFocus();
    } else if (key == QChar(27)) {
        EFm_prod_->setProdData(0, QString());
        emit abandoned();
    }
    return false;
}

bool ProductLineEditor::EFm_tanka_keyDown(const QString& key) {
    if (!QUBRAisReturnKey(key)) return false;
    // The order of the conditions matters. storeUnitPrice() does the keeping, so it is asked only
    // with Shift held, and before marksPrices, so that a kind without colours still keeps its
    // price.
    if ((AppContext::eventModifiers() & Qt::ShiftModifier) && answers_.storeUnitPrice() &&
        options_.marksPrices)
        paint(EFm_tanka_, kStoredPrice);
    EFm_count_->setFocus();
    return false;
}

// Shows the partner's ratio over the price field for a second; a ratio of 0.6 reads "60 %".
void ProductLineEditor::EFm_tanka_GotFocus() {
    const double ratio = answers_.priceRatioHint();
    if (ratio == 0) return;
    // The place is asked for at each showing, because the label was laid out elsewhere in the
    // window.
    STinfoPriceRatio_->move(placer_.placeOf(EFm_tanka_).topLeft());
    STinfoPriceRatio_->setText(QString::number(ratio * 100) + QStringLiteral(" %"));
    STinfoPriceRatio_->setVisible(true);
    // The label lies on top of the price field and could otherwise be hidden behind it.
    STinfoPriceRatio_->raise();
    TIMERfadeoutPriceRatio_->setSingleShot(true);
    // Starting a running timer begins its interval again, so coming back to the field shows the
    // hint for a full second more.
    TIMERfadeoutPriceRatio_->start();
}

void ProductLineEditor::TIMERfadeoutPriceRatio_Action() {
    STinfoPriceRatio_->setVisible(false);
    TIMERfadeoutPriceRatio_->stop();
}

bool ProductLineEditor::EFm_memo_keyDown(const QString& key) {
    // The colours go at any key in the memo, not just at Return, and before confirmed() is
    // emitted.
    paint(EFm_tanka_, kWhite);
    paint(EFm_genka_, kWhite);
    if (QUBRAisReturnKey(key)) emit confirmed();
    return false;
}

// Tests only that a product code is set. Whether the master still holds the product is checked by
// take(), which can refuse after this has answered true.
bool ProductLineEditor::complete() {
    if (EFm_prod_->prodU_CODE >= 1) return true;
    EFm_prod_->setFocus();
    return false;
}

// Leads to the field most likely to need correcting. A missing product comes first, then a price,
// quantity or cost that is itself past the limit. If each of them fits, the size of the quantity
// decides: with 0.5 the focus goes to the price, with 3 it stays with the quantity.
void ProductLineEditor::focusToCorrect() {
    EFnumDBL* field = EFm_count_;
    if (EFm_prod_->prodU_CODE < 1) {
        EFm_prod_->setFocus();
        return;
    }
    const QUBRAcurrency price = entered(EFm_tanka_->text()), count = entered(EFm_count_->text());
    const QUBRAcurrency one = QUBRAcurrency::fromWhole(1);
    if (!SlipFigures::fits(price))
        field = EFm_tanka_;
    else if (!SlipFigures::fits(count))
        field = EFm_count_;
    else if (options_.entersCost && !SlipFigures::fits(entered(EFm_genka_->text())))
        field = EFm_genka_;
    else if (count <= one && count >= -one)
        // A quantity of one or less takes no amount past the limit: the price does.
        field = EFm_tanka_;
    field->setFocus();
    // With the whole text selected, the next figure typed replaces the old one.
    field->selectAll();
}
