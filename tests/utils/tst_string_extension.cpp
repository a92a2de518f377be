/*
 * Table-driven Qt tests pin how the string helpers capitalize text, title-case it and split it
 * around a "{side}" mark. Rows added in the _data slots are fed one at a time to the slot of the
 * matching name, which compares the helper's result with the expected column. Many rows cover
 * edges such as empty text, repeated blanks and marks at either end.
 */
#include "string_extension.h"

#include <QtTest>

using namespace kinu;

class TestStringExtension : public QObject {
    Q_OBJECT

private slots:
    void toCapitalized_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one letter") << "a" << "A";
        QTest::newRow("rest lowered") << "uPPER" << "Upper";
        QTest::newRow("leading digit") << "3RD set" << "3rd set";
        // The space counts as the first character, so it takes the upper-casing and the B after it
        // is lowered with the rest.
        QTest::newRow("leading space") << " Body" << " body";
        QTest::newRow("accented") << QStringLiteral("élan") << QStringLiteral("Élan");
        // a character outside the basic plane is upper-cased as one character
        QTest::newRow("surrogate pair") << QStringLiteral("\U00010428X") << QStringLiteral("\U00010400x");
    }
    void toCapitalized()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringExtension::toCapitalized(text), expected);
    }

    void toTitleCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runs of spaces") << "upper  BODY strength" << "Upper Body Strength";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one word") << "mobility" << "Mobility";
        QTest::newRow("many spaces") << "lower     body" << "Lower Body";
        // A run of spaces shrinks to one but is not trimmed at the ends: two spaces on either side
        // of "core" become one on either side.
        QTest::newRow("leading and trailing spaces kept as one") << "  core  " << " Core ";
        // A tab does not start a new word, so "body" after it stays lower case.
        QTest::newRow("other blanks are not separators") << "upper\tbody" << "Upper\tbody";
        QTest::newRow("hyphenated word") << "full-BODY" << "Full-body";
    }
    void toTitleCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringExtension::toTitleCase(text), expected);
    }

    void controlledSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one mark") << "Balance on your {side} leg" << QStringList{"Balance on your ", "{side}", " leg"};
        QTest::newRow("two marks: split at the first only")
            << "Lift your {side} arm and {side} leg" << QStringList{"Lift your ", "{side}", " arm and {side} leg"};
        // Empty ends are kept, so a text with a mark gives three elements with the mark at index
        // 1, wherever it stands. Without a mark the list has one element, the text itself, even if
        // empty.
        QTest::newRow("mark at the start") << "{side} knee" << QStringList{"", "{side}", " knee"};
        QTest::newRow("mark at the end") << "Stand on {side}" << QStringList{"Stand on ", "{side}", ""};
        QTest::newRow("no mark") << "Squat deeply" << QStringList{"Squat deeply"};
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("other braces") << "Turn {left}" << QStringList{"Turn {left}"};
    }
    void controlledSplit()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(StringExtension::controlledSplit(text), expected);
    }
};

QTEST_APPLESS_MAIN(TestStringExtension)
#include "tst_string_extension.moc"
