#include <gtest/gtest.h>

#include <QStringList>

#include "statements/StatementPrintCommands.h"

namespace {

using End = StatementPrintCommands::End;

// A printer that writes what it would print, shows its "dialogs" while the flags are
// clear, and answers false (or closes the window) at a chosen statement.
class FakePrinter : public StatementPrinter {
public:
    QStringList log;
    int dialogs = 0;
    int falseAt = -1;  // the statement (from 0) that returns false
    int closeAt = -1;  // the statement whose slip check closes the window
    bool closing = false;
    QList<qint32> labels;

    bool execPrintUD(qint32 c, qint32 ym, bool original, StatementPrintFlags& flags) override {
        return print(QStringLiteral("%1 %2 %3").arg(original ? "UD" : "UD控").arg(c).arg(ym), flags);
    }
    bool execPrintUMSDSM(qint32 c, qint32 ym, StatementPrintFlags& flags) override {
        return print(QStringLiteral("LEDGER %1 %2").arg(c).arg(ym), flags);
    }
    void execPrintTackSeal(const QList<qint32>& codes) override { labels = codes; }

private:
    bool print(const QString& what, StatementPrintFlags& flags) {
        const int n = int(log.size());
        if (n == closeAt) {
            closing = true;
            log << QStringLiteral("closed");
            return false;
        }
        if (!flags.FLGpageSetup || !flags.FLGpageDialg) ++dialogs;
        flags.FLGpageSetup = flags.FLGpageDialg = true;
        if (n == falseAt) {
            log << QStringLiteral("cancel");
            return false;
        }
        log << what;
        return true;
    }
};

struct Batch {
    FakePrinter printer;
    StatementPrintFlags flags;
    QStringList gauge;
    StatementPrintCommands commands(MotoKgroup mode) {
        // The ledgers' freshness is the statement window's test, on a database.
        return StatementPrintCommands(
            printer, mode, flags, [this] { return printer.closing; },
            [](const QList<qint32>&) { return true; });
    }
    StatementPrintCommands::Progress progress() {
        return {[this](int max) { gauge << QStringLiteral("open %1").arg(max); },
                [this](int v) { gauge << QString::number(v); }, [this] { gauge << QStringLiteral("close"); }};
    }
};

// Billing run over three ticked counterparts: original then copy of each in list order,
// the dialogs once, the gauge from 0 to 3 and closed, the flags cleared at the end.
TEST(StatementPrintCommandsTest, BillingRunKeepsTheDialogsOnce) {
    Batch r;
    EXPECT_EQ(r.commands({true, true}).printAll({5, 3, 9}, 200907, r.progress()), End::Done);
    EXPECT_EQ(r.printer.log, QStringList({"UD 5 200907", "UD控 5 200907", "UD 3 200907", "UD控 3 200907",
                                          "UD 9 200907", "UD控 9 200907"}));
    EXPECT_EQ(r.printer.dialogs, 1);
    EXPECT_EQ(r.gauge, QStringList({"open 3", "1", "2", "3", "close"}));
    EXPECT_FALSE(r.flags.FLGpageSetup || r.flags.FLGpageDialg);
}

// The other three modes print one ledger statement per counterpart.
TEST(StatementPrintCommandsTest, LedgerModesPrintOneStatementEach) {
    for (MotoKgroup mode : {MotoKgroup{true, false}, MotoKgroup{false, true}, MotoKgroup{false, false}}) {
        Batch r;
        EXPECT_EQ(r.commands(mode).printAll({5, 3}, 200907), End::Done);
        EXPECT_EQ(r.printer.log, QStringList({"LEDGER 5 200907", "LEDGER 3 200907"}));
        Batch one;
        EXPECT_EQ(one.commands(mode).printOne(4, 200908), End::Done);
        EXPECT_EQ(one.printer.log, QStringList({"LEDGER 4 200908"}));
    }
}

// Printing one billing statement asks again before the copy; a false original prints no copy.
TEST(StatementPrintCommandsTest, OneBillingStatementAsksBeforeTheCopy) {
    Batch r;
    EXPECT_EQ(r.commands({true, true}).printOne(7, 200907), End::Done);
    EXPECT_EQ(r.printer.log, QStringList({"UD 7 200907", "UD控 7 200907"}));
    EXPECT_EQ(r.printer.dialogs, 2);
    EXPECT_FALSE(r.flags.FLGpageSetup || r.flags.FLGpageDialg);

    Batch cancelled;
    cancelled.printer.falseAt = 0;
    EXPECT_EQ(cancelled.commands({true, true}).printOne(7, 200907), End::Stopped);
    EXPECT_EQ(cancelled.printer.log, QStringList({"cancel"}));
    EXPECT_FALSE(cancelled.flags.FLGpageSetup || cancelled.flags.FLGpageDialg);
}

// The first false ends the run: the later counterparts stay unprinted, the gauge closes,
// the flags are cleared for the next command.
TEST(StatementPrintCommandsTest, FirstFalseEndsTheRun) {
    Batch r;
    r.printer.falseAt = 2;  // the second counterpart's original
    EXPECT_EQ(r.commands({true, true}).printAll({5, 3, 9}, 200907, r.progress()), End::Stopped);
    EXPECT_EQ(r.printer.log, QStringList({"UD 5 200907", "UD控 5 200907", "cancel"}));
    EXPECT_EQ(r.gauge, QStringList({"open 3", "1", "close"}));
    EXPECT_FALSE(r.flags.FLGpageSetup || r.flags.FLGpageDialg);
}

// The slip check that closes the window ends the run at once; the gauge still closes and
// the flags, the window's, are left alone.
TEST(StatementPrintCommandsTest, WindowClosingEndsTheRunAtOnce) {
    Batch r;
    r.printer.closeAt = 2;
    EXPECT_EQ(r.commands({true, true}).printAll({5, 3, 9}, 200907, r.progress()), End::WindowClosing);
    EXPECT_EQ(r.printer.log, QStringList({"UD 5 200907", "UD控 5 200907", "closed"}));
    EXPECT_EQ(r.gauge, QStringList({"open 3", "1", "close"}));
    EXPECT_TRUE(r.flags.FLGpageSetup);

    Batch one;
    one.printer.closeAt = 0;
    EXPECT_EQ(one.commands({false, true}).printOne(5, 200907), End::WindowClosing);
}

// Labels go to the label printer in list order and leave the flags as they were.
TEST(StatementPrintCommandsTest, LabelsForTheTickedRows) {
    Batch r;
    r.flags.FLGpageDialg = true;
    r.commands({true, true}).printLabels({4, 2});
    EXPECT_EQ(r.printer.labels, QList<qint32>({4, 2}));
    EXPECT_TRUE(r.printer.log.isEmpty());
    EXPECT_TRUE(r.flags.FLGpageDialg);
}

}  // namespace
