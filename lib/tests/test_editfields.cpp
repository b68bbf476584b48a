#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QColor>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

#include "lib/EFbase.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAime.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "testsupport/UserTyping.h"

namespace {

// One window with a field of every kind, in tab order, shown and active offscreen.
class EditFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        for (QLineEdit* f : std::initializer_list<QLineEdit*>{text = new EFstring, date = new EFdate,
                            integer = new EFnumINT, decimal = new EFnumDBL})
            layout->addWidget(f);
        openSpy = std::make_unique<QSignalSpy>(integer, &EFbase::Open);
        dblOpenSpy = std::make_unique<QSignalSpy>(decimal, &EFbase::Open);
        QObject::connect(integer, &EFbase::Open, [this] { alignmentAtOpen = integer->alignment(); });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Types one key as the keyboard sends it: ASCII through its key code, anything else as key text.
    static void type(QWidget* w, const QString& key) {
        if (key.size() == 1 && key[0].unicode() > 0x20 && key[0].unicode() < 0x7F)
            QTest::keyClick(w, key[0].toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, key, Qt::NoModifier);
    }

    static void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }

    static QColor background(QWidget* w) { return w->palette().color(QPalette::Base); }

    std::unique_ptr<QWidget> window;
    EFstring* text = nullptr;
    EFdate* date = nullptr;
    EFnumINT* integer = nullptr;
    EFnumDBL* decimal = nullptr;
    std::unique_ptr<QSignalSpy> openSpy;
    std::unique_ptr<QSignalSpy> dblOpenSpy;
    Qt::Alignment alignmentAtOpen;
};

// The date field judges each key after folding and lets only digits, "-", "/" and control keys through.
TEST_F(EditFieldTest, DateFieldFiltersFoldedKeys) {
    QStringList asked;
    date->setKeyDownHandler([&](const QString& k) {
        asked << k;
        return false;
    });
    focus(date);
    const struct {
        QString key;
        bool inserted;
        QString asked;  // what keyDown received, "" when it was not asked
    } cases[] = {
        {QStringLiteral("a"), false, {}},
        {QStringLiteral(" "), false, {}},
        {QStringLiteral("."), false, {}},
        {QStringLiteral(":"), false, {}},
        {QStringLiteral("-"), true, {}},
        {QStringLiteral("/"), true, {}},
        {QStringLiteral("1"), true, QStringLiteral("1")},
        {QStringLiteral("１"), true, QStringLiteral("1")},  // inserted as typed, judged folded
        {QStringLiteral("／"), true, {}},
        {QStringLiteral("\u2212"), true, {}},
        {QStringLiteral("\uFF0D"), false, {}},
        {QStringLiteral("\uFF0E"), false, {}},
        {QStringLiteral("あ"), false, {}},
    };
    for (const auto& c : cases) {
        date->clear();
        asked.clear();
        const int beeps = QUBRAseam::beepCount();
        type(date, c.key);
        EXPECT_EQ(date->text(), c.inserted ? c.key : QString()) << c.key.toStdString();
        EXPECT_EQ(asked, c.asked.isEmpty() ? QStringList() : QStringList{c.asked}) << c.key.toStdString();
        EXPECT_EQ(QUBRAseam::beepCount() - beeps, c.inserted ? 0 : 1)
            << "a refused key beeps: " << c.key.toStdString();
    }

    // Forward delete is refused; Backspace goes to keyDown and, let through, deletes.
    date->setText(QStringLiteral("2024"));
    date->setCursorPosition(0);
    asked.clear();
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_EQ(date->text(), QStringLiteral("2024"));
    EXPECT_TRUE(asked.isEmpty());
    date->setCursorPosition(4);
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->text(), QStringLiteral("202"));
    EXPECT_EQ(asked, QStringList{QString(QChar(8))});

    // The handler's answer decides for digits.
    date->setKeyDownHandler([](const QString& k) { return k == QLatin1String("5"); });
    date->clear();
    QTest::keyClicks(date, QStringLiteral("2025"));
    EXPECT_EQ(date->text(), QStringLiteral("202"));
}

// What an input method commits into a date or number field is read key by key, as typed
// keys are: what the field refuses never reaches it, whatever else the commit held. Free
// text takes a commit whole, its window asked of a lone character only.
TEST_F(EditFieldTest, ACommitIsReadAsTheFieldReadsKeys) {
    QStringList asked;
    const auto record = [&](const QString& k) {
        asked << k;
        return k == QLatin1String("+");  // the window's own key, as the register's tenders take it
    };
    for (EFbase* f : std::initializer_list<EFbase*>{text, date, integer, decimal})
        f->setKeyDownHandler(record);
    const struct {
        EFbase* field;
        QString preedit;
        QString commit;
        QString holds;
        QStringList asked;
        int beeps;
    } cases[] = {
        {date,
         {},
         QStringLiteral("１２／３０"),
         QStringLiteral("１２／３０"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0")},
         0},
        {date,
         {},
         QStringLiteral("１２・３０"),
         QStringLiteral("１２３０"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0")},
         1},
        {date,
         {},
         QStringLiteral("２０２６－１２"),
         QStringLiteral("２０２６１２"),
         {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("6"),
          QStringLiteral("1"), QStringLiteral("2")},
         1},
        {date, {}, QStringLiteral("きょう"), {}, {}, 3},
        {date, {}, QStringLiteral("𠮷"), {}, {}, 1},
        {date,
         QStringLiteral("３"),
         QStringLiteral("１２"),
         QStringLiteral("１２"),
         {QStringLiteral("1"), QStringLiteral("2")},
         0},
        {integer,
         {},
         QStringLiteral("１２３"),
         QStringLiteral("123"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
         0},
        {integer,
         {},
         QStringLiteral("＋５"),
         QStringLiteral("5"),
         {QStringLiteral("+"), QStringLiteral("5")},
         0},
        {integer, {}, QStringLiteral("いち"), {}, {QStringLiteral("イ"), QStringLiteral("チ")}, 1},
        {decimal,
         {},
         QStringLiteral("１．５"),
         QStringLiteral("1.5"),
         {QStringLiteral("1"), QStringLiteral("．"), QStringLiteral("5")},
         0},
        {decimal,
         {},
         QStringLiteral("１２・３"),
         {},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("・"), QStringLiteral("3")},
         1},
        {text, {}, QStringLiteral("山田＋"), QStringLiteral("山田＋"), {}, 0},
        {text, {}, QStringLiteral("＋"), QStringLiteral("＋"), {QStringLiteral("＋")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.field->metaObject()->className() << " \"" << c.commit.toStdString() << "\"");
        focus(c.field);
        c.field->clear();
        asked.clear();
        const int beeps = QUBRAseam::beepCount();
        QInputMethodEvent commit(c.preedit, {});
        commit.setCommitString(c.commit);
        QApplication::sendEvent(c.field, &commit);
        // The preedit is still the input method's; once it ends, the field holds what it took.
        QInputMethodEvent end;
        QApplication::sendEvent(c.field, &end);
        EXPECT_EQ(c.field->text(), c.holds);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(QUBRAseam::beepCount() - beeps, c.beeps);
    }
}

// Date and number fields and the list's figure and date cells put the keyboard into Roman
// input where the input method honours neither the switch nor Latin hints alone: they
// also say their text is hidden and sensitive, which it steps aside for. Free text keeps
// the input method.
TEST_F(EditFieldTest, RomanInputFieldsTellTheInputMethodToStepAside) {
    QUBRAlistBox list;
    list.setColumnCount(3);
    list.setColumnWidths(QStringLiteral("100,100,100"));
    list.setColumnNumbers(0, QUBRAnumberValidator::Kind::Decimal);
    list.setColumnFitted(1, true);
    list.AddRow({QString(), QString(), QString()});
    for (int c = 0; c < 3; ++c) list.setCellType(0, c, QUBRAlistModel::TypeEditable);
    list.resize(320, 100);
    list.show();
    const auto cell = [&](int column) -> QWidget* {
        list.EditCell(0, column);
        return list.ActiveCell();
    };
    const struct {
        const char* what;
        std::function<QWidget*()> enter;
        bool roman;
    } cases[] = {
        {"text field", [&] { return focus(text), text; }, false},
        {"date field", [&] { return focus(date), date; }, true},
        {"integer field", [&] { return focus(integer), integer; }, true},
        {"decimal field", [&] { return focus(decimal), decimal; }, true},
        {"number cell", [&] { return cell(0); }, true},
        {"date cell", [&] { return cell(1); }, true},
        {"text cell", [&] { return cell(2); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = c.enter();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(QUBRAimeIsOff(w), c.roman);
        // What the input method asks of the focused field is what it is told.
        QInputMethodQueryEvent query(Qt::ImHints | Qt::ImEnabled);
        QApplication::sendEvent(w, &query);
        const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
        const Qt::InputMethodHints stepAside = Qt::ImhHiddenText | Qt::ImhSensitiveData;
        EXPECT_EQ((hints & stepAside) == stepAside, c.roman);
        EXPECT_EQ(w->testAttribute(Qt::WA_InputMethodEnabled), !c.roman);
    }
}

// A day the calendar lacks is refused where it is typed: Return, Enter and Tab beep and
// keep the focus without asking the window, leaving by the mouse beeps, and the text stays
// as typed. A blank text and a real day go on to the window as before.
TEST_F(EditFieldTest, DateFieldRefusesADayTheCalendarLacks) {
    QStringList asked;
    date->setKeyDownHandler([&](const QString& k) {
        asked << k;
        return false;
    });
    for (const QString& typed :
         {QStringLiteral("2026-02-30"), QStringLiteral("2026-13-01"), QStringLiteral("0000-00-00"),
          QStringLiteral("2-30"), QStringLiteral("26-2-3")}) {
        SCOPED_TRACE(typed.toStdString());
        focus(date);
        date->clear();
        QTest::keyClicks(date, typed);
        asked.clear();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab}) {
            const int beeps = QUBRAseam::beepCount();
            QTest::keyClick(date, key);
            EXPECT_EQ(QUBRAseam::beepCount() - beeps, 1);
            EXPECT_TRUE(date->hasFocus());
        }
        EXPECT_TRUE(asked.isEmpty()) << "the window never hears of the day";
        EXPECT_EQ(date->text(), typed);
        EXPECT_FALSE(date->FLGvalid);
        EXPECT_TRUE(date->impossible());
        const int beeps = QUBRAseam::beepCount();
        focus(integer);
        EXPECT_EQ(QUBRAseam::beepCount() - beeps, 1) << "leaving it beeps";
        EXPECT_EQ(date->text(), typed);
    }
    for (const QString& typed : {QString(), QStringLiteral("2024-02-29"), QStringLiteral("2026-02-28")}) {
        SCOPED_TRACE(typed.toStdString());
        focus(date);
        date->setText(typed);
        asked.clear();
        const int beeps = QUBRAseam::beepCount();
        QTest::keyClick(date, Qt::Key_Return);
        EXPECT_EQ(asked, QStringList{QString(QChar(13))});
        EXPECT_FALSE(date->impossible());
        focus(integer);
        EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    }
}

TEST_F(EditFieldTest, ControlKeysReachTheHandlerByCode) {
    QStringList asked;
    integer->setKeyDownHandler([&](const QString& k) {
        asked << k;
        return true;  // refuse them all: the focus and the text stay
    });
    focus(integer);
    integer->setText(QStringLiteral("12"));
    integer->setCursorPosition(1);
    for (Qt::Key k : {Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape,
                      Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete})
        QTest::keyClick(integer, k);
    EXPECT_EQ(asked, (QStringList{QString(QChar(3)), QString(QChar(8)), QString(QChar(9)), QString(QChar(13)),
                                  QString(QChar(27)), QString(QChar(28)), QString(QChar(29)),
                                  QString(QChar(30)), QString(QChar(31)), QString(QChar(127))}));
    EXPECT_EQ(integer->text(), QStringLiteral("12"));
    EXPECT_EQ(integer->cursorPosition(), 1);
    EXPECT_TRUE(integer->hasFocus());

    // Without a handler Tab is let through and moves on; shortcuts never reach keyDown.
    asked.clear();
    QTest::keyClick(integer, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(integer->selectedText(), QStringLiteral("12"));
    integer->setKeyDownHandler({});
    QTest::keyClick(integer, Qt::Key_Tab);
    EXPECT_TRUE(decimal->hasFocus());
}

TEST_F(EditFieldTest, NumberFieldsPassFoldedKeysAndRightAlign) {
    // Without a handler the field itself refuses what cannot be part of its number.
    focus(decimal);
    QTest::keyClicks(decimal, QStringLiteral("1a."));
    EXPECT_EQ(decimal->text(), QStringLiteral("1."));

    QStringList asked;
    integer->setKeyDownHandler([&](const QString& k) {
        asked << k;
        return !(k >= QLatin1String("0") && k <= QLatin1String("9"));
    });
    focus(integer);
    for (const QString& k :
         {QStringLiteral("５"), QStringLiteral("x"), QStringLiteral("7"), QStringLiteral("ア")})
        type(integer, k);
    EXPECT_EQ(integer->text(), QStringLiteral("57"));  // judged folded, held folded
    EXPECT_EQ(asked, (QStringList{QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("7"),
                                  QStringLiteral("ｱ")}));

    // Shown once: the integer field right-aligned itself before raising Open; the decimal field raises none.
    EXPECT_EQ(openSpy->count(), 1);
    EXPECT_TRUE(alignmentAtOpen & Qt::AlignRight);
    EXPECT_TRUE(decimal->alignment() & Qt::AlignRight);
    EXPECT_EQ(dblOpenSpy->count(), 0);
    EXPECT_FALSE(date->alignment() & Qt::AlignRight);
    window->hide();
    window->show();
    EXPECT_EQ(openSpy->count(), 1);
}

// What each number field, and each number cell of a list edited in place, holds after an
// input arrives typed key by key, pasted at once or committed by the input method, and the
// number a window stores from it. A refused key or paste beeps and leaves the text as it
// was: a letter or a digit too many is never dropped or cut off unheard.
TEST_F(EditFieldTest, NumberFieldsHoldOnlyTheirNumber) {
    enum How { Typed, Pasted, Committed };
    const QString fourteen = QStringLiteral("12345678901234");
    const QString twenty = QStringLiteral("12345678901234567890");
    const struct {
        How how;
        QString input;
        QString integerHolds;  // the integer field's text; what it stores follows from it
        QString decimalHolds;
        QString integerStores;
        QString decimalStores;
    } cases[] = {
        {Typed, QStringLiteral("abc"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {Typed, QStringLiteral("1e5"), QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("15"),
         QStringLiteral("15")},
        {Typed, QStringLiteral("-0"), QStringLiteral("-0"), QStringLiteral("-0"), QStringLiteral("0"),
         QStringLiteral("0")},
        {Typed, QStringLiteral("1,234.5"), QStringLiteral("1,2345"), QStringLiteral("1,234.5"),
         QStringLiteral("12345"), QStringLiteral("1234.5")},
        {Typed, QStringLiteral("１，２３４．５"), QStringLiteral("1,2345"), QStringLiteral("1,234.5"),
         QStringLiteral("12345"), QStringLiteral("1234.5")},
        {Typed, QStringLiteral("－５ー３"), QStringLiteral("-53"), QStringLiteral("-53"),
         QStringLiteral("-53"), QStringLiteral("-53")},
        {Typed, QStringLiteral(",5"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"),
         QStringLiteral("5")},
        {Typed, fourteen + u'5', QStringLiteral("123456789"), fourteen, QStringLiteral("123456789"),
         fourteen},
        {Typed, QStringLiteral("0.123456"), QStringLiteral("0123456"), QStringLiteral("0.1234"),
         QStringLiteral("123456"), QStringLiteral("0.1234")},
        {Typed, QStringLiteral("1234567890123.456"), QStringLiteral("123456789"),
         QStringLiteral("1234567890123.45"), QStringLiteral("123456789"), QStringLiteral("1234567890123.45")},
        {Pasted, QStringLiteral("abc"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {Pasted, QStringLiteral("1e5"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {Pasted, QStringLiteral("５"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"),
         QStringLiteral("5")},
        {Pasted, QStringLiteral("-0"), QStringLiteral("-0"), QStringLiteral("-0"), QStringLiteral("0"),
         QStringLiteral("0")},
        {Pasted, QStringLiteral("1,234.5"), QString(), QStringLiteral("1,234.5"), QStringLiteral("0"),
         QStringLiteral("1234.5")},
        {Pasted, fourteen, QString(), fourteen, QStringLiteral("0"), fourteen},
        {Pasted, QStringLiteral("１２，３４５．６７"), QString(), QStringLiteral("12,345.67"),
         QStringLiteral("0"), QStringLiteral("12345.67")},
        {Committed, QStringLiteral("１２３"), QStringLiteral("123"), QStringLiteral("123"),
         QStringLiteral("123"), QStringLiteral("123")},
        {Committed, QStringLiteral("－１．５"), QString(), QStringLiteral("-1.5"), QStringLiteral("0"),
         QStringLiteral("-1.5")},
        {Committed, QStringLiteral("いち"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {Committed, QStringLiteral("1e5"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {Typed, twenty, QStringLiteral("123456789"), fourteen, QStringLiteral("123456789"), fourteen},
        {Pasted, twenty, QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {Committed, twenty, QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {Typed, QStringLiteral("－５"), QStringLiteral("-5"), QStringLiteral("-5"), QStringLiteral("-5"),
         QStringLiteral("-5")},
        {Pasted, QStringLiteral("－５"), QStringLiteral("-5"), QStringLiteral("-5"), QStringLiteral("-5"),
         QStringLiteral("-5")},
        {Committed, QStringLiteral("－５"), QStringLiteral("-5"), QStringLiteral("-5"), QStringLiteral("-5"),
         QStringLiteral("-5")},
        {Typed, QStringLiteral("１，２００"), QStringLiteral("1,200"), QStringLiteral("1,200"),
         QStringLiteral("1200"), QStringLiteral("1200")},
        {Pasted, QStringLiteral("１，２００"), QStringLiteral("1,200"), QStringLiteral("1,200"),
         QStringLiteral("1200"), QStringLiteral("1200")},
        {Committed, QStringLiteral("１，２００"), QStringLiteral("1,200"), QStringLiteral("1,200"),
         QStringLiteral("1200"), QStringLiteral("1200")},
    };
    // A list with a column of each kind, its cells edited in place.
    QUBRAlistBox list;
    list.setColumnCount(2);
    list.setColumnWidths(QStringLiteral("200,200"));
    list.setColumnNumbers(0, QUBRAnumberValidator::Kind::Integer);
    list.setColumnNumbers(1, QUBRAnumberValidator::Kind::Decimal);
    list.AddRow({QString(), QString()});
    for (int c = 0; c < 2; ++c) list.setCellType(0, c, QUBRAlistModel::TypeEditable);
    list.resize(420, 100);
    list.show();
    auto arrive = [](QLineEdit* f, How how, const QString& input) {
        switch (how) {
            case Typed:
                for (QChar c : input) type(f, QString(c));
                break;
            case Pasted:
                QGuiApplication::clipboard()->setText(input);
                QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
                break;
            case Committed: {
                QInputMethodEvent commit;
                commit.setCommitString(input);
                QApplication::sendEvent(f, &commit);
                break;
            }
        }
    };
    const char* const hows[] = {"typed", "pasted", "committed"};
    for (const auto& c : cases) {
        const struct {
            QLineEdit* field;  // none: the list's cell of that column
            int column;
            const QString& holds;
            const QString& stores;
        } fields[] = {{integer, -1, c.integerHolds, c.integerStores},
                      {decimal, -1, c.decimalHolds, c.decimalStores},
                      {nullptr, 0, c.integerHolds, c.integerStores},
                      {nullptr, 1, c.decimalHolds, c.decimalStores}};
        for (const auto& f : fields) {
            SCOPED_TRACE(::testing::Message()
                         << hows[c.how] << " \"" << c.input.toStdString() << "\" into "
                         << (f.field ? f.field->metaObject()->className() : "a cell") << " " << f.column);
            QLineEdit* field = f.field;
            if (field) {
                focus(field);
                field->clear();
            } else {
                list.setCell(0, f.column, QString());
                list.EditCell(0, f.column);
                field = list.ActiveCell();
                ASSERT_NE(field, nullptr);
            }
            const int beeps = QUBRAseam::beepCount();
            arrive(field, c.how, c.input);
            const QString held = f.field ? field->text() : list.Cell(0, f.column);
            EXPECT_EQ(held, f.holds);
            // Both readers the windows store through take the same number from it.
            EXPECT_EQ(QUBRAnumStringToString(held), f.stores);
            EXPECT_EQ(QUBRAval(held), f.stores.toDouble());
            // Every refused key beeps once; a paste or commit is taken or refused whole.
            const int refused = c.how == Typed ? int(c.input.size() - f.holds.size()) : f.holds.isEmpty();
            EXPECT_EQ(QUBRAseam::beepCount() - beeps, refused);
        }
    }

    // The program's own text is folded too, and a refused key leaves the caret where it was.
    decimal->setText(QStringLiteral("１２．５"));
    EXPECT_EQ(decimal->text(), QStringLiteral("12.5"));
    focus(decimal);
    decimal->setCursorPosition(2);
    type(decimal, QStringLiteral("x"));
    EXPECT_EQ(decimal->text(), QStringLiteral("12.5"));
    EXPECT_EQ(decimal->cursorPosition(), 2);
    type(decimal, QStringLiteral("３"));
    EXPECT_EQ(decimal->text(), QStringLiteral("123.5"));
}

// A digit past what a number field keeps is told beside the field, in fields and in cells
// alike; a letter only beeps.
TEST_F(EditFieldTest, ADigitTooManyIsToldBesideTheField) {
    using Kind = QUBRAnumberValidator::Kind;
    QUBRAlistBox list;
    list.setColumnCount(1);
    list.setColumnNumbers(0, Kind::Integer);
    list.AddRow({QString()});
    list.setCellType(0, 0, QUBRAlistModel::TypeEditable);
    list.resize(200, 100);
    list.show();
    list.EditCell(0, 0);
    const struct {
        QLineEdit* field;
        Kind kind;
        QString fits, more;
    } cases[] = {{integer, Kind::Integer, QStringLiteral("999999999"), QStringLiteral("9")},
                 {decimal, Kind::Decimal, QStringLiteral("12345678901234"), QStringLiteral("5")},
                 {decimal, Kind::Decimal, QStringLiteral("1.2345"), QStringLiteral("6")},
                 {list.ActiveCell(), Kind::Integer, QStringLiteral("-123,456,789"), QStringLiteral("0")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fits.toStdString());
        ASSERT_NE(c.field, nullptr);
        if (c.field != list.ActiveCell()) focus(c.field);
        c.field->clear();
        for (const QChar k : c.fits) type(c.field, QString(k));
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        type(c.field, QStringLiteral("x"));
        EXPECT_FALSE(QToolTip::isVisible());
        const int beeps = QUBRAseam::beepCount();
        type(c.field, c.more);
        EXPECT_EQ(c.field->text(), c.fits);
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QUBRAnumberValidator::tooManyDigitsText(c.kind));
    }
    EXPECT_EQ(QUBRAnumberValidator::tooManyDigitsText(Kind::Integer),
              QStringLiteral("入力できる数は 9 桁までです"));
}

TEST_F(EditFieldTest, DateFieldColoursItselfAndKeepsFLGvalid) {
    QSignalSpy textChange(date, &EFdate::textChange);
    QSignalSpy baseTextChange(date, &EFbase::TextChange);
    const QColor white(255, 255, 255);
    const QColor pink(0xFF, 0xEE, 0xEE);

    focus(date);
    QTest::keyClicks(date, QStringLiteral("2024-13"));
    EXPECT_EQ(background(date), pink);
    EXPECT_FALSE(date->FLGvalid);
    QTest::keyClick(date, Qt::Key_Backspace);
    QTest::keyClicks(date, QStringLiteral("2-5"));
    EXPECT_EQ(date->text(), QStringLiteral("2024-12-5"));
    EXPECT_EQ(background(date), white);
    EXPECT_TRUE(date->FLGvalid);

    const struct {
        QString text;
        bool white;
        bool valid;
    } cases[] = {
        {QString(), true, false},
        {QStringLiteral("1/5"), true, true},
        {QStringLiteral("   "), false, false},
        {QStringLiteral("2024-0-5"), false, false},
        {QStringLiteral("２０２４／２／２９"), true, true},
        {QStringLiteral("2023-2-29"), false, false},
    };
    for (const auto& c : cases) {
        date->setText(c.text);
        EXPECT_EQ(background(date), c.white ? white : pink) << c.text.toStdString();
        EXPECT_EQ(date->FLGvalid, c.valid) << c.text.toStdString();
    }
    // The window sees the date field's own textChange, not EFbase's TextChange.
    EXPECT_GT(textChange.count(), 0);
    EXPECT_EQ(baseTextChange.count(), 0);
}

TEST_F(EditFieldTest, SQLtextFollowsEveryChangeWithQuotesDoubled) {
    EXPECT_TRUE(text->SQLtext.isEmpty());
    focus(text);
    QTest::keyClicks(text, QStringLiteral("O'Neil"));
    EXPECT_EQ(text->SQLtext, QStringLiteral("O''Neil"));
    text->setText(QStringLiteral("it's 'quoted'"));
    EXPECT_EQ(text->SQLtext, QStringLiteral("it''s ''quoted''"));
    text->clear();
    EXPECT_TRUE(text->SQLtext.isEmpty());
    // A date field refreshes it too, before its own handling.
    date->setText(QStringLiteral("2024-1-5'"));
    EXPECT_EQ(date->SQLtext, QStringLiteral("2024-1-5''"));
}

// Every way of putting another text in place of the whole of one is told as
// TextReplaced, once and before the text's change; an edit inside a part of it, an
// emptied text and a text the program sets are not.
TEST_F(EditFieldTest, TheWholeTextReplacedIsToldHoweverItComes) {
    const QString pasted = QStringLiteral("010000000008");
    const auto commit = [this](const QString& committed) {
        QInputMethodEvent e;
        e.setCommitString(committed);
        QApplication::sendEvent(text, &e);
    };
    const auto selectAllByKey = [this] { QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier); };
    const struct {
        const char* how;
        std::function<void()> edit;
        bool replaced;
        QString after;
        // A text that begins as the new one does: only the whole selection tells it replaced.
        QString before = QStringLiteral("株式会社川田");
        QString clipboard = QStringLiteral("010000000008");
    } ways[] = {
        {"keys over the selection of all",
         [&] {
             selectAllByKey();
             typeText(text, QStringLiteral("0103"));
         },
         true, QStringLiteral("0103")},
        {"Ctrl+V",
         [&] {
             selectAllByKey();
             QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
         },
         true, pasted},
        {"the menu key's paste",
         [&] {
             selectAllByKey();
             ASSERT_TRUE(useOwnMenu(text, QKeySequence::Paste));
         },
         true, pasted},
        {"Ctrl+V of a name that begins the same",
         [&] {
             selectAllByKey();
             QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
         },
         true, QStringLiteral("株式会社山本"), QStringLiteral("株式会社川田"), QStringLiteral("株式会社山本")},
        {"the menu's paste of a code that begins the same",
         [&] {
             selectAllByKey();
             ASSERT_TRUE(useOwnMenu(text, QKeySequence::Paste));
         },
         true, pasted, QStringLiteral("010000000003")},
        {"keys over the selection of all of a code that begins the same",
         [&] {
             selectAllByKey();
             typeText(text, QStringLiteral("0108"));
         },
         true, QStringLiteral("0108"), QStringLiteral("010000000003")},
        {"an input method's commit",
         [&] {
             text->selectAll();
             commit(QStringLiteral("山木"));
         },
         true, QStringLiteral("山木")},
        {"a drop",
         [&] {
             text->selectAll();
             dropText(text, QStringLiteral("0109"), text->rect().center());
         },
         true, QStringLiteral("0109")},
        {"a drop on the field while another is being edited",
         [&] {
             focus(date);
             dropText(text, QStringLiteral("0110"), QPoint(3, text->height() / 2));
             EXPECT_TRUE(text->hasFocus()) << "the drop entered the field";
             EXPECT_EQ(text->QUBRAbkup, QStringLiteral("株式会社川田"));
         },
         true, QStringLiteral("0110")},
        {"a key inside",
         [&] {
             text->setSelection(4, 2);
             typeText(text, QStringLiteral("x"));
         },
         false, QStringLiteral("株式会社x")},
        {"a paste over a part",
         [&] {
             text->setSelection(0, 4);
             ASSERT_TRUE(useOwnMenu(text, QKeySequence::Paste));
         },
         false, pasted + QStringLiteral("川田")},
        {"a commit at the end",
         [&] {
             text->end(false);
             commit(QStringLiteral("様"));
         },
         false, QStringLiteral("株式会社川田様")},
        {"a drop where nothing is selected",
         [&] {
             text->end(false);
             dropText(text, QStringLiteral("Z"), QPoint(text->width() - 3, text->height() / 2));
         },
         false, QStringLiteral("株式会社川田Z")},
        {"emptied",
         [&] {
             selectAllByKey();
             QTest::keyClick(text, Qt::Key_Delete);
         },
         false, QString()},
        {"set by the program",
         [&] {
             text->selectAll();
             text->setText(pasted);
         },
         false, pasted},
    };
    QStringList told;
    QObject::connect(text, &EFbase::TextReplaced, [&] { told << QStringLiteral("replaced"); });
    QObject::connect(text, &EFbase::TextChange, [&] { told << QStringLiteral("change"); });
    focus(text);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        text->setText(way.before);
        QApplication::clipboard()->setText(way.clipboard);
        told.clear();
        way.edit();
        EXPECT_EQ(text->text(), way.after);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.first(), way.replaced ? QStringLiteral("replaced") : QStringLiteral("change"));
        EXPECT_EQ(told.count(QStringLiteral("replaced")), way.replaced ? 1 : 0);
    }

    // Undo and redo that put one whole text back for another are replacements as well;
    // undoing an edit inside a part is not.
    text->setText(QString());
    typeText(text, QStringLiteral("kawada"));
    selectAllByKey();
    typeText(text, QStringLiteral("0103"));
    told.clear();
    ASSERT_TRUE(useOwnMenu(text, QKeySequence::Undo));
    EXPECT_EQ(text->text(), QStringLiteral("kawada"));
    EXPECT_EQ(told.count(QStringLiteral("replaced")), 1);
    ASSERT_TRUE(useOwnMenu(text, QKeySequence::Redo));
    EXPECT_EQ(text->text(), QStringLiteral("0103"));
    EXPECT_EQ(told.count(QStringLiteral("replaced")), 2);
    text->home(false);
    typeText(text, QStringLiteral("5"));
    ASSERT_TRUE(useOwnMenu(text, QKeySequence::Undo));
    EXPECT_EQ(text->text(), QStringLiteral("0103"));
    EXPECT_EQ(told.count(QStringLiteral("replaced")), 2);
}

TEST_F(EditFieldTest, FocusEntryBacksUpAndSelectsExitLeavesCaretAtStart) {
    focus(decimal);  // the window gave the first field the focus when it opened
    text->setText(QStringLiteral("株式会社"));
    date->setText(QStringLiteral("2024-01-05"));
    QSignalSpy gotText(text, &EFbase::GotFocus);
    QSignalSpy lostText(text, &EFbase::LostFocus);
    bool imeOffWhenRaised = false;
    QObject::connect(date, &EFbase::GotFocus, [&] {
        imeOffWhenRaised = !date->testAttribute(Qt::WA_InputMethodEnabled) && date->hasSelectedText();
    });

    focus(text);
    EXPECT_EQ(gotText.count(), 1);
    EXPECT_EQ(text->QUBRAbkup, QStringLiteral("株式会社"));
    EXPECT_EQ(text->selectedText(), QStringLiteral("株式会社"));
    EXPECT_TRUE(text->testAttribute(Qt::WA_InputMethodEnabled));  // free text keeps the input method

    QTest::keyClicks(text, QStringLiteral("x"));
    QTest::keyClick(text, Qt::Key_Tab);
    ASSERT_TRUE(date->hasFocus());
    EXPECT_EQ(lostText.count(), 1);
    EXPECT_EQ(text->cursorPosition(), 0);
    EXPECT_FALSE(text->hasSelectedText());
    EXPECT_EQ(text->QUBRAbkup, QStringLiteral("株式会社"));  // taken on entry only

    EXPECT_EQ(date->QUBRAbkup, QStringLiteral("2024-01-05"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024-01-05"));
    EXPECT_TRUE(imeOffWhenRaised);
    EXPECT_TRUE(date->inputMethodHints() & Qt::ImhLatinOnly);

    // Coming back from another window is no new entry: the backup of the entry stays.
    QTest::keyClicks(date, QStringLiteral("9/1"));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(date, &out);
    QApplication::sendEvent(date, &in);
    EXPECT_EQ(date->QUBRAbkup, QStringLiteral("2024-01-05"));

    // Backtab returns to the text field and records its text as it is now.
    QTest::keyClick(date, Qt::Key_Backtab);
    ASSERT_TRUE(text->hasFocus());
    EXPECT_EQ(text->QUBRAbkup, QStringLiteral("x"));
    EXPECT_EQ(gotText.count(), 2);
}

TEST_F(EditFieldTest, ClickIntoAFieldKeepsItsTextSelected) {
    focus(text);
    decimal->setText(QStringLiteral("1234.5"));
    QTest::mouseClick(decimal, Qt::LeftButton, {}, QPoint(5, decimal->height() / 2));
    ASSERT_TRUE(decimal->hasFocus());
    EXPECT_EQ(decimal->selectedText(), QStringLiteral("1234.5"));
    EXPECT_FALSE(decimal->testAttribute(Qt::WA_InputMethodEnabled));

    // A hand that moves a little while clicking in does not undo it either.
    focus(text);
    const QPoint at(5, decimal->height() / 2);
    QTest::mousePress(decimal, Qt::LeftButton, {}, at);
    QTest::mouseMove(decimal, at + QPoint(12, 0));
    QTest::mouseRelease(decimal, Qt::LeftButton, {}, at + QPoint(12, 0));
    EXPECT_EQ(decimal->selectedText(), QStringLiteral("1234.5"));

    // Once inside, a click places the caret as usual.
    QTest::mouseClick(decimal, Qt::LeftButton, {}, QPoint(decimal->width() - 3, decimal->height() / 2));
    EXPECT_FALSE(decimal->hasSelectedText());
}

// A double-click in a number field takes the whole number, whether it brings the focus or
// the field has it already, so digits typed then replace all of it and not the group under
// the pointer; a hand that moves a little before the release keeps it, and a triple click
// still takes the whole text.
TEST_F(EditFieldTest, ADoubleClickInANumberFieldTakesTheWholeNumber) {
    const struct {
        EFbase* field;
        QString shown;
        int pointAt;  // the caret position before the character under the pointer, in a later group
    } cases[] = {
        {decimal, QStringLiteral("1,234,567.5"), 7},
        {integer, QStringLiteral("-12,345,678"), 8},
    };
    window->resize(400, window->height());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        c.field->setText(c.shown);
        const auto pointer = [&] {
            c.field->setCursorPosition(c.pointAt);
            c.field->repaint();  // the text's scroll follows the caret when it is drawn
            const QPoint at =
                c.field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
            c.field->setCursorPosition(0);
            return at;
        };
        const auto typedOver = [&](const QString& digits) {
            EXPECT_EQ(c.field->selectedText(), c.field->text());
            for (const QChar d : digits) type(c.field, d);
            return c.field->text();
        };

        focus(text);
        const QPoint at = pointer();
        doubleClickAt(c.field, at);
        ASSERT_TRUE(c.field->hasFocus());
        EXPECT_EQ(typedOver(QStringLiteral("2900")), QStringLiteral("2900"));

        // In the field already, the caret placed elsewhere by a click.
        c.field->setText(c.shown);
        QTest::mouseClick(c.field, Qt::LeftButton, {}, QPoint(4, c.field->height() / 2));
        ASSERT_FALSE(c.field->hasSelectedText());
        doubleClickAt(c.field, pointer());
        EXPECT_EQ(typedOver(QStringLiteral("31")), QStringLiteral("31"));

        c.field->setText(c.shown);
        QTest::mouseClick(c.field, Qt::LeftButton, {}, QPoint(4, c.field->height() / 2));
        doubleClickAt(c.field, at);
        QWindow* window = c.field->window()->windowHandle();
        QTest::mouseMove(window, c.field->mapTo(c.field->window(), at + QPoint(-9, 1)));
        QTest::mouseRelease(window, Qt::LeftButton, {},
                            c.field->mapTo(c.field->window(), at + QPoint(-9, 1)));
        EXPECT_EQ(c.field->selectedText(), c.shown) << "moved before the release";
        QTest::mouseClick(c.field, Qt::LeftButton, {}, at, 10);
        EXPECT_EQ(c.field->selectedText(), c.shown) << "a triple click";
    }
}

TEST_F(EditFieldTest, ContextualClickBeepsAndStillPlacesTheCaret) {
    text->setText(QStringLiteral("abcdefghij"));
    focus(text);
    QSignalSpy mouseDown(text, &EFbase::MouseDown);
    const int y = text->height() / 2;
    const QPoint end(text->width() - 3, y);

    const int before = QUBRAseam::beepCount();
    QTest::mouseClick(text, Qt::LeftButton, {}, end);
    EXPECT_EQ(QUBRAseam::beepCount(), before);

    text->selectAll();
    QTest::mouseClick(text, Qt::RightButton, {}, QPoint(3, y));
    EXPECT_EQ(QUBRAseam::beepCount(), before + 1);
    EXPECT_EQ(text->cursorPosition(), 0);
    EXPECT_FALSE(text->hasSelectedText());

    QTest::mouseClick(text, Qt::LeftButton, Qt::ControlModifier, end);
    EXPECT_EQ(QUBRAseam::beepCount(), before + 2);
    EXPECT_EQ(text->cursorPosition(), 10);

    ASSERT_EQ(mouseDown.count(), 3);
    EXPECT_EQ(mouseDown.at(1).at(0).toInt(), 3);
    EXPECT_EQ(mouseDown.at(1).at(1).toInt(), y);
}

}  // namespace
