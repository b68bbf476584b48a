#pragma once

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAquery.h"

// The slip lines behind one counterpart's statement of a month: the lines of its
// sales and receipt slips (sales side) or purchase and payment slips (purchase side)
// whose slip lies in the statement period (StatementPeriod), chosen by the line's own
// counterpart and ordered by slip date, number, slip and line. The screen's line list
// and the statement prints all read them here and write them in their own formats.
//
// Per row the listed columns are what the screen shows: the slip date and number
// blank where they repeat the row above within a run of one slip kind, the name of a
// receipt or payment line marked "【入金】" or "【支払】", its unit price, quantity and
// unit "--------", "--------", "---", and the tax that belongs to the line under its
// slip's posting unit (the line's own per line, the slip's on the last line per slip,
// none otherwise). Unit prices and quantities are shown whole when the period's sum
// of each is whole, with two decimals otherwise. The carried columns keep the values
// as stored (date, number, name, tax) for the prints.
class StatementLinesQuery {
public:
    enum Column {
        LineCode,  // the line's U_CODE, hidden; its tag is the slip's U_CODE
        Date,
        Number,
        Name,
        UnitPrice,
        Quantity,
        Unit,
        Amount,
        Memo,
        Tax,
        Listed,  // the number of listed columns
        // Carried
        SlipCode = Listed,  // TBLhead.U_CODE
        Kind,               // TBLhead.Dcat
        SlipDate,           // date1, never blank
        SlipNumber,         // the free number when it is not blank, else X_Dno
        ProdName,           // the name as stored
        LineTax,            // TBLmeisai.prodTax
        SlipTax,            // TBLhead.price2
        TaxPosting,         // TBLhead.taxRise
        LastLine,           // TBLmeisai.FLGlastMeisai
        Money,              // a receipt or payment line
        ProdUnit,           // TBLmeisai.prodUnit
    };

    static const QUBRAquery& query();
    static QUBRAstatement statement(qint32 custU_CODE, int targetYM, MotoKgroup mode);
    static QUBRAresultTable run(qint32 custU_CODE, int targetYM, MotoKgroup mode);

    // The slip a row belongs to.
    static qint32 slipCode(const QUBRAresultRow& row) { return qint32(row.value(SlipCode).toLongLong()); }
};
