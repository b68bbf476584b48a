// Dates typed into the first date of the receipt, the estimate and the sales slip, with
// the keys, then saved: a day the calendar lacks is refused in the field (a beep, the
// field marked, the focus kept, the text as typed) and by the save, which keeps nothing;
// a real day is taken as typed; a blank date follows the field's own rule, and no slip is
// ever saved without its first date.
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/TypedDates.h"

namespace {

class TypedDates : public SlipWindowTest {
protected:
    // What one kind does with its first date.
    struct Kind {
        SlipKind kind;
        std::function<EFdate*(SlipWindowBase*)> date;
        // The steps after Return in the date that a complete slip of the kind takes.
        std::function<void(SlipWindowBase*)> finish;
        QString impossibleRefusal;  // words of the save's refusal of a day the calendar lacks
        QString blankRefusal;       // ... of a blank first date; empty: the kind dates it today
    };

    // Types `c` into a new slip's first date with the keys, presses Return and saves,
    // and checks the field and the stored slip at each step.
    void typeAndSave(const Kind& k, const TypedDateCase& c) {
        SCOPED_TRACE(c.text);
        const int partner = addPartner(k.kind, QStringLiteral("西商会"));
        SlipWindowBase* w = open(k.kind);
        ASSERT_NE(w, nullptr);
        choosePartner(w, partner, QStringLiteral("西商会"));
        EFdate* date = k.date(w);
        for (int tab = 0; tab < w->TPmain()->count(); ++tab)
            if (w->TPmain()->widget(tab)->isAncestorOf(date)) w->TPmain()->setCurrentIndex(tab);
        date->setFocus();
        typeDateAndReturn(date, c);
        if (!c.impossible()) {
            EXPECT_FALSE(date->hasFocus()) << "Return goes on";
        }

        // A day is taken as typed; a blank date the kind dates today shows today at once.
        const bool datedToday = c.blank() && k.blankRefusal.isEmpty();
        const bool saves = c.typed == TypedDate::Day || datedToday;
        const QString shown = datedToday ? QStringLiteral("2026-03-16") : c.landed();
        EXPECT_EQ(date->text(), shown);
        if (saves && k.finish) k.finish(w);

        DialogScript dialogs;
        dialogs.button(w->saveQuestion(), 1);
        if (c.impossible()) dialogs.button(k.impossibleRefusal, 1);
        if (c.blank() && !datedToday) dialogs.button(k.blankRefusal, 1);
        EXPECT_EQ(w->saveData(), saves ? 1 : -1);
        EXPECT_EQ(dialogs.pending(), 0) << "a refusal is told";
        const QStringList stored = rows({"select date1 from TBLhead"});
        if (saves) {
            ASSERT_EQ(stored.size(), 1);
            EXPECT_EQ(stored[0].left(10), shown);
        } else {
            EXPECT_TRUE(stored.isEmpty()) << "nothing is stored";
            EXPECT_EQ(date->text(), shown) << "the save changes no date";
        }
        w->FLGdataChanged = false;
        w->close();
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmeisai")));
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLhead")));
    }

    void typeEach(const Kind& k) {
        for (const TypedDateCase& c : kTypedDates) typeAndSave(k, c);
    }
};

TEST_P(TypedDates, TheReceiptDate) {
    typeEach({SlipKind::Receipt,
              [](SlipWindowBase* w) { return w->moneyHeader().slipDate; },
              {},
              QStringLiteral("「入金日」の「"),
              QStringLiteral("「入金日」が入っていないため")});
}

TEST_P(TypedDates, TheEstimateDate) {
    typeEach({SlipKind::Estimate,
              [](SlipWindowBase* w) { return static_cast<Westimate*>(w)->EFdate1(); },
              {},
              QStringLiteral("「見積日」の「"),
              {}});
}

TEST_P(TypedDates, TheSalesDate) {
    typeEach({SlipKind::Sale, [](SlipWindowBase* w) { return static_cast<Wuriage*>(w)->EFdate1(); },
              // Return in the billing date derives the collection date.
              [](SlipWindowBase* w) { press(static_cast<Wuriage*>(w)->EFdate2(), Qt::Key_Return); },
              QStringLiteral("日付または取引先が正しく設定されていない"),
              QStringLiteral("日付または取引先が正しく設定されていない")});
}

TALVEX_BOTH_ENGINES(TypedDates);

}  // namespace
