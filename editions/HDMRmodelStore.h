#pragma once

#include <QString>
#include <QVector>

#include <optional>

#include "data/DMSTprod.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"
#include "masters/ProdMasterStore.h"

// What the variants of one model number share, as the model-number editor holds it:
// the field texts as typed, the three chosen categories (0 for none) and the two boxes.
struct HDMRmodel {
    QString kataban;
    QString prodName;
    QString yomikana;
    QString memo;
    QString pictName;
    QString pictNo;
    qint32 brand = 0;
    qint32 appeal = 0;
    qint32 directory = 0;
    bool retired = false;
    bool notListed = false;
};

// One variant row of the editor: a stored product, or a new one (code below 0) with the
// opening stock per branch the editor keeps for it until the save.
struct HDMRvariant {
    qint32 code = 0;
    QString name;  // colour or size, as typed
    double Uprice1 = 0.0;
    double Uprice2 = 0.0;
    double Sprice = 0.0;
    QVector<ProdOpeningStock> stock;
};

// The HDMR edition's products by model number: every colour or size of a model is one
// product carrying the model number, its name the four fields "name:variant:picture:count".
// The save writes the whole model as one unit: each new variant numbered in its brand
// (ProdMasterStore::saveNew) with its opening stock under the key its insert gave, each
// stored one updated; a failure anywhere leaves everything as it was.
class HDMRmodelStore {
public:
    // Field n (from 1) of a compound name split at ":"; empty where there is none.
    static QString field(const QString& compound, int n);

    // The model's product with the lowest code, none for a model not stored.
    static std::optional<DMSTprod> firstProduct(const QString& kataban);
    // Its products in code order, with their codes, names and three prices.
    static QVector<DMSTprod> variants(const QString& kataban);

    // The ratio column: selling price of list price, whole percent toward zero, exact;
    // "-----" for a list price of 0.
    static QString rateText(QUBRAcurrency listPrice, QUBRAcurrency sellingPrice);

    // Whether the model number leaves a key to save under.
    static bool savable(const HDMRmodel& model);
    // The product row a variant is written as, for its insert or its update (their readings differ).
    static DMSTprod product(const HDMRmodel& model, const HDMRvariant& variant, bool insert);
    // Writes the model: the new variants whose colour or size is not blank and every
    // stored one. Nothing when the model number is blank.
    static QUBRAresult save(const HDMRmodel& model, const QVector<HDMRvariant>& variants);

    // The columns of a new variant's insert and of a stored one's update.
    static const MSTfields<DMSTprod>& insertFields();
    static const MSTfields<DMSTprod>& updateFields();
};
