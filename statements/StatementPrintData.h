#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

#include "data/MSTmotoK.h"

// What one printed statement shows for a counterpart and month, read once before any
// dialog: the counterpart's row, the month's balance figures (numbers, from the ledger)
// and the slip lines of the period with their cells already written, each followed by
// its memo row where the memo rule prints one. The print rows are counted from the
// fetched lines with that same rule, so the page count and the rows drawn never
// disagree and no row past the last line is ever read.
struct StatementPrintData {
    // One slip line as the statements print it.
    struct Line {
        int kind = 0;       // the slip kind (sales, receipt, purchase, payment)
        QString date;       // month-day, "05-20"
        QString number;     // the free slip number where it is not blank, else the slip number
        QString name;       // with 【入金】 or 【支払】 in front on a money line
        QString unitPrice;  // "--------" on a money line
        QString quantity;   // "--------" on a money line
        QString unit;       // "---" on a money line
        QString amount;
        QString tax;   // empty unless the line shows tax
        QString memo;  // the memo as it prints (makeMemoString), empty for none
    };
    // A slip line's stored values, as a reader of the period's lines gives them.
    struct Stored {
        int Dcat = 0;
        QDateTime date1;
        QString X_Dno, DnoFree;
        int taxRise = 0;
        QUBRAcurrency price2;
        QString prodName;
        QUBRAcurrency prodTanka, prodCount;
        QString unitName;
        QUBRAcurrency prodPrice, prodTax;
        bool FLGlastMeisai = false;
        QString prodMemo;
    };
    // The cells of a stored line; `memo` is the memo as the settings print it.
    static Line makeLine(const Stored& s, const QString& memo);

    // A print row: a slip line, or the memo row that follows it.
    struct Row {
        int line = 0;
        bool memo = false;
    };

    qint32 custU_CODE = 0;
    qint32 targetYM = 0;
    bool salesSide = true;
    bool closingDayBasis = true;
    // False when the counterpart's row is gone (deleted meanwhile): nothing prints.
    bool found = false;
    QString name, addZip1, addZip2, add1, add2, add3;
    bool FLGcompany = false;
    qint32 limitDay = 0;  // the side's closing day
    MSTmotoK::BalanceLine figures;
    QVector<Line> lines;
    QVector<Row> rows;

    // Reads the counterpart, the month's figures on the side and basis, and the period's
    // lines with their memos under the settings' memo rule; `found` is false when the
    // counterpart's row is gone.
    static StatementPrintData load(qint32 custU_CODE, qint32 targetYM, bool salesSide, bool closingDayBasis);

    // Builds the print rows from `lines` (each memo that prints follows its line).
    void countRows();
    // The six printed figures and no line are all zero: nothing to print, no dialog.
    bool nothingToPrint() const;
    // The printed figures in box order: carried over, received or paid, balance after
    // that, sold or bought, tax, final balance (the month's total is not printed).
    QVector<QUBRAcurrency> boxFigures() const;

    int year() const { return targetYM / 100; }
    int month() const { return targetYM % 100; }
    // The closing day as printed: the counterpart's up to 27, the month's last day above.
    int closingDay() const;
    // "2008年5月20日締切分" on the closing-day basis, "2009年7月分" on the calendar one.
    QString periodCaption() const;

    // The addressee block of the billing statements, lines apart by CR: postal line,
    // two address lines, and the name with its honorific, which goes onto a line of
    // its own when the name line measured by `width` (at the block's size) plus 70
    // exceeds `limit` (there after `ownLinePrefix`).
    QString addresseeText(int limit, const std::function<int(const QString&)>& width,
                          const QString& ownLinePrefix = {}) const;
    // The postal line: "〒123-4567" made half-width without spaces, " " when blank.
    static QString postalLine(const QString& zip1, const QString& zip2);
};

// Which date and number cells of a slip line show: a repeat of the line before is left
// blank, and a change of kind in mid-page shows both again. A page break does not, so
// a slip that runs onto a new page shows neither there.
class StatementRepeats {
public:
    struct Cells {
        QString date;
        QString number;
    };
    Cells next(const StatementPrintData::Line& line, bool firstOnPage);

private:
    int kind_ = 0;
    QString date_;
    QString number_;
};
