/*
 * Table-driven Qt tests pin the results of the list text, time format and list overlap helpers. A
 * slot ending in _data fills a table of named rows, and QtTest runs the slot of the same name
 * without that suffix once per row, where QFETCH reads the columns and QCOMPARE checks the
 * helper's result. Expected piece lists are built by two small makers and turned into text by a
 * toString specialization when a comparison fails. The tests share no state, so their order does
 * not matter.
 */
#include "int_seconds.h"
#include "list_overlap.h"
#include "list_text.h"

#include <QtTest>

#include <vector>

using namespace kinu;

using Pieces = QList<TextPiece>;
// Test columns store values by metatype, so Pieces is declared here, at global scope and ahead of
// the addColumn and QFETCH calls that use it.
Q_DECLARE_METATYPE(Pieces)

namespace {
TextPiece plain(const QString &text)
{
    return TextPiece{text, false};
}
TextPiece styled(const QString &text)
{
    return TextPiece{text, true};
}
} // namespace

namespace QTest {
// Lets QCOMPARE print both lists when they differ, and so must come before the first comparison of
// Pieces. The result has to be a heap copy because QtTest releases it with delete[]; the buffer
// behind qPrintable dies with the statement.
template<>
char *toString(const Pieces &pieces)
{
    return qstrdup(qPrintable(textOf(pieces)));
}
} // namespace QTest

class TestListHelpers : public QObject {
    Q_OBJECT

private slots:
    void generateListText_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("appendSide");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Pieces>("expected");
        QTest::newRow("mark inside")
            << "Left" << false << "Balance on your {side} leg"
            << Pieces{plain("Balance on your "), styled(" Left"), plain(" Side"), plain(" leg")};
        // Neither " leg, then" nor " arm" survives: everything after the first side is replaced by
        // a second " Left", " Side" pair. With a single mark, as in the row above, the tail " leg"
        // is kept.
        QTest::newRow("two marks: the rest after the first is replaced")
            << "Left" << false << "Balance on your {side} leg, then {side} arm"
            << Pieces{plain("Balance on your "), styled(" Left"), plain(" Side"), styled(" Left"), plain(" Side")};
        QTest::newRow("mark: the append flag changes nothing")
            << "Right" << true << "Raise your {side} arm"
            << Pieces{plain("Raise your "), styled(" Right"), plain(" Side"), plain(" arm")};
        QTest::newRow("mark at the start: empty part left out")
            << "Right" << false << "{side} hip hinge" << Pieces{styled(" Right"), plain(" Side"), plain(" hip hinge")};
        QTest::newRow("mark at the end: empty part left out")
            << "Left" << false << "Stand on your {side}" << Pieces{plain("Stand on your "), styled(" Left"), plain(" Side")};
        QTest::newRow("no mark, appended")
            << "Left" << true << "Single leg squat" << Pieces{plain("Single leg squat"), styled(" Left"), plain(" Side")};
        QTest::newRow("no mark, not appended") << "Left" << false << "Overhead squat" << Pieces{plain("Overhead squat")};
        // Without a mark the text stays one piece even when it is empty, whereas an empty part
        // next to a mark is left out. The expected list therefore has one element, not zero.
        QTest::newRow("empty text, not appended") << "Left" << false << "" << Pieces{plain("")};
    }
    void generateListText()
    {
        QFETCH(QString, side);
        QFETCH(bool, appendSide);
        QFETCH(QString, text);
        QFETCH(Pieces, expected);
        // The kinu:: prefix is required, since inside the class this slot hides the helper of the
        // same name.
        QCOMPARE(kinu::generateListText(side, appendSide, text), expected);
    }

    void addBreakLinesToList_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << QStringList{} << "None";
        QTest::newRow("one") << QStringList{"Dumbbells"} << "Dumbbells";
        QTest::newRow("three") << QStringList{"Dumbbells", "Mat", "Band"} << "Dumbbells\nMat\nBand";
        // Breaks go between texts and none follows the last, so three texts give two breaks, which
        // here stand side by side around the empty one.
        QTest::newRow("an empty text still takes its line") << QStringList{"Mat", "", "Band"} << "Mat\n\nBand";
    }
    void addBreakLinesToList()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        QCOMPARE(kinu::addBreakLinesToList(texts), expected);
    }

    void toTotalMinutesFormat_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("59") << qint64(59) << "0";
        QTest::newRow("60") << qint64(60) << "1";
        QTest::newRow("1799") << qint64(1799) << "29";
        QTest::newRow("an hour") << qint64(3600) << "60";
        // Integer division gives -59 / 60 = 0, while rounding down would give -1.
        QTest::newRow("negative truncates towards zero") << qint64(-59) << "0";
        // Both the input and the result, 600000000000 / 60 = 10000000000, exceed 32 bits, so a
        // narrower type at either step would fail this row.
        QTest::newRow("beyond 32 bits") << qint64(600000000000) << "10000000000";
    }
    void toTotalMinutesFormat()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(IntSeconds::toTotalMinutesFormat(seconds), expected);
    }

    // The countdown as a screen reader says it, read back from the "M:SS" the screen shows.
    void spokenCountdown_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("spoken"); // empty: not a countdown text, read as it stands

        QTest::newRow("seconds only") << "0:35" << "35 seconds";
        QTest::newRow("one second") << "0:01" << "1 second";
        QTest::newRow("the end") << "0:00" << "0 seconds";
        QTest::newRow("one minute one second") << "1:01" << "1 minute 1 second";
        QTest::newRow("whole minutes") << "2:00" << "2 minutes";
        QTest::newRow("minutes and seconds") << "1:31" << "1 minute 31 seconds";
        // Minutes are not carried into hours: 75:05 is 75 * 60 + 5 = 4505 seconds and is still
        // spoken as 75 minutes.
        QTest::newRow("over an hour") << "75:05" << "75 minutes 5 seconds";
        QTest::newRow("one digit of seconds") << "1:5" << "";
        QTest::newRow("seconds past 59") << "1:60" << "";
        QTest::newRow("no minutes") << ":30" << "";
        QTest::newRow("words") << "GO" << "";
        QTest::newRow("empty") << "" << "";
    }
    void spokenCountdown()
    {
        QFETCH(QString, clock);
        QFETCH(QString, spoken);
        const qint64 seconds = IntSeconds::fromClockText(clock);
        // Rejected texts are checked on the parsed value and stop here. Passing -1 on would hide
        // the rejection, because toSpokenFormat speaks a negative duration as "0 seconds", the
        // same as a valid "0:00".
        if (spoken.isEmpty()) {
            QCOMPARE(seconds, qint64(-1));
            return;
        }
        QCOMPARE(IntSeconds::toSpokenFormat(seconds), spoken);
    }
    void aNegativeDurationIsSpokenAsZero() { QCOMPARE(IntSeconds::toSpokenFormat(-5), QStringLiteral("0 seconds")); }

    void elementsAppearInBothList_data()
    {
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QStringList>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("one shared") << QStringList{"mobility", "core"} << QStringList{"strength", "core"} << true;
        QTest::newRow("none shared") << QStringList{"mobility"} << QStringList{"strength", "core"} << false;
        QTest::newRow("first empty") << QStringList{} << QStringList{"core"} << false;
        QTest::newRow("second empty") << QStringList{"core"} << QStringList{} << false;
        QTest::newRow("both empty") << QStringList{} << QStringList{} << false;
        QTest::newRow("case matters") << QStringList{"Core"} << QStringList{"core"} << false;
    }
    void elementsAppearInBothList()
    {
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(bool, expected);
        QCOMPARE(kinu::elementsAppearInBothList(a, b), expected);
        // The swapped call checks that the answer does not depend on which list comes first.
        QCOMPARE(kinu::elementsAppearInBothList(b, a), expected);
    }

    void elementsAppearInBothListComparesValues()
    {
        // records compare by value, and the two lists need not be of the same container type
        const QList<TextPiece> a{TextPiece{"Left", true}};
        // The first element has the same text but a different flag, so the match must come from
        // the second element. The last check keeps only the differing one and expects no overlap.
        const std::vector<TextPiece> b{TextPiece{"Left", false}, TextPiece{"Left", true}};
        QVERIFY(kinu::elementsAppearInBothList(a, b));
        QVERIFY(!kinu::elementsAppearInBothList(a, std::vector<TextPiece>{TextPiece{"Left", false}}));
    }
};

QTEST_APPLESS_MAIN(TestListHelpers)
#include "tst_list_helpers.moc"
