/*
 * Builds two lists of table entries on first use and answers look-ups over them. The company list
 * stands in creation order; the backup order is a second list of pointers into it, sorted by
 * backup position, and backedUp() searches that one. The process price list is handed out only
 * while the switch kept here is on, and its look-up by name follows the switch too. The lists last
 * until the program ends, so callers may keep the pointers and references they get.
 */
#include "data/MSTtableRegistry.h"

#include <algorithm>

#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprinterList.h"
#include "data/MSTprintTEMP.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTsryProcessName.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTversion.h"

namespace {

// Read anew at each call of processPriceTables(): a change shows at the next call and leaves a
// reference already taken as it is.
bool processPricesOn = false;

// Gives each table class a plain function whose address fits withDefaults; the new object belongs
// to the caller.
template <class T>
std::unique_ptr<MSTtableBase> make() {
    return std::make_unique<T>();
}

}  // namespace

const QVector<MSTregisteredTable>& MSTtableRegistry::tables() {
    static const QVector<MSTregisteredTable> all = [] {
        QVector<MSTregisteredTable> t;
        // The number is the block's place in the backup file, independent of the creation order:
        // the 17 backed-up rows carry 0 to 16, each once, so this table is created first but its
        // block is the fourteenth.
        t.append({&MSTversion::tableSchema(), QStringLiteral("バージョン定義"), 13, &make<MSTversion>});
        t.append({&MSTdefParam::tableSchema(), QStringLiteral("初期設定"), 12, &make<MSTdefParam>});
        t.append({&MSTshiten::tableSchema(), QStringLiteral("支店"), 11, &make<MSTshiten>});
        t.append({&MSTunit::tableSchema(), QStringLiteral("単位"), 10, &make<MSTunit>});
        t.append({&MSTcatMoney::tableSchema(), QStringLiteral("入出金区分"), 9, &make<MSTcatMoney>});
        t.append({&MSTcatProd::tableSchema(), QStringLiteral("商品分類"), 8, &make<MSTcatProd>});
        t.append({&MSTtax::tableSchema(), QStringLiteral("消費税"), 7, &make<MSTtax>});
        t.append({&MSTstaff::tableSchema(), QStringLiteral("スタッフ"), 6, &make<MSTstaff>});
        // From here on no row has a maker, so withDefaults must be tested for null before it is
        // called.
        t.append({&MSTprod::tableSchema(), QStringLiteral("商品"), 5, nullptr});
        t.append({&MSTcust::tableSchema(), QStringLiteral("取引先"), 4, nullptr});
        t.append({&MSTprice::tableSchema(), QStringLiteral("得意先別商品単価"), 3, nullptr});
        t.append({&MSThead::tableSchema(), QStringLiteral("伝票見出"), 2, nullptr});
        t.append({&MSTmeisai::tableSchema(), QStringLiteral("伝票明細"), 1, nullptr});
        t.append({&MSTmotoK::tableSchema(), QStringLiteral("経理元帳"), 0, nullptr});
        t.append({&MSTmotoP::tableSchema(), QStringLiteral("商品元帳"), 15, nullptr});
        t.append({&MSTmotoPfirst::tableSchema(), QStringLiteral("開始在庫数"), 16, nullptr});
        t.append({&MSTprinterList::tableSchema(), QStringLiteral("プリンタ定義"), 14, nullptr});
        // Created last; its rows belong to one statistics run and are not backed up.
        t.append({&MSTprintTEMP::tableSchema(), QStringLiteral("集計用一時"), -1, nullptr});
        return t;
    }();
    return all;
}

const QVector<const MSTregisteredTable*>& MSTtableRegistry::backupOrder() {
    static const QVector<const MSTregisteredTable*> order = [] {
        QVector<const MSTregisteredTable*> o;
        // By reference, since &t has to point into the static list; the address of a loop copy
        // would not outlast its turn.
        for (const MSTregisteredTable& t : tables())
            if (t.backupPosition >= 0) o.append(&t);
        // Positions must differ: std::sort gives rows with equal ones no fixed order.
        std::sort(o.begin(), o.end(), [](const MSTregisteredTable* a, const MSTregisteredTable* b) {
            return a->backupPosition < b->backupPosition;
        });
        return o;
    }();
    return order;
}

const MSTregisteredTable* MSTtableRegistry::backedUp(const QString& table) {
    // The scratch table, with position -1, is not in this list and gives null like an unknown
    // name.
    for (const MSTregisteredTable* t : backupOrder())
        if (t->schema->table() == table) return t;
    return nullptr;
}

void MSTtableRegistry::setProcessPriceTablesOn(bool on) {
    processPricesOn = on;
}

bool MSTtableRegistry::processPriceTablesOn() {
    return processPricesOn;
}

const QVector<MSTregisteredTable>& MSTtableRegistry::processPriceTables() {
    // Static as well, because the function returns a reference that must outlive the call while
    // the tables are off.
    static const QVector<MSTregisteredTable> none;
    static const QVector<MSTregisteredTable> all = [] {
        QVector<MSTregisteredTable> t;
        t.append({&MSTsryCondition::tableSchema(), QStringLiteral("条件"), 0, nullptr});
        t.append({&MSTsryProcessName::tableSchema(), QStringLiteral("工事名"), 1, nullptr});
        t.append({&MSTsryPrice::tableSchema(), QStringLiteral("単価"), 2, nullptr});
        t.append({&MSTsryPriceMEISAI::tableSchema(), QStringLiteral("明細基本"), 3, nullptr});
        t.append({&MSTsryPriceMEISAIreal::tableSchema(), QStringLiteral("明細詳細"), 4, nullptr});
        return t;
    }();
    return processPricesOn ? all : none;
}

const MSTregisteredTable* MSTtableRegistry::processPriceTable(const QString& table) {
    // While the tables are off there is nothing to walk, and even a known name gives null.
    for (const MSTregisteredTable& t : processPriceTables())
        if (t.schema->table() == table) return &t;
    return nullptr;
}
