// The window size the module's tools take on their command lines ("--size WIDTHxHEIGHT"), and the module opened at
// a size: its window has it, and its first screen is laid out for it.

#include "kinu_exception.h"
#include "module_runtime.h"
#include "window_size.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu;


class TestWindowSize : public QObject {
    Q_OBJECT

private slots:
    void readsAWindowSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size"); // invalid: refused

        // The smaller and larger rows together show that height and width are not swapped: each
        // has a width below its height.
        QTest::newRow("the smallest phone") << "320x568" << QSize(320, 568);
        QTest::newRow("a tablet, capital X") << "820X1180" << QSize(820, 1180);
        QTest::newRow("blanks around") << " 390 x 844 " << QSize(390, 844);
        // A default QSize is -1 x -1 and so invalid, which marks the row as one to be refused.
        QTest::newRow("one side missing") << "390x" << QSize();
        QTest::newRow("no separator") << "390844" << QSize();
        QTest::newRow("negative") << "-390x844" << QSize();
        // The expected value is QSize() and not QSize(0, 844), because Qt counts a size with a
        // zero side as valid.
        QTest::newRow("zero") << "0x844" << QSize();
        QTest::newRow("too large") << "390x100000" << QSize();
        QTest::newRow("a fraction") << "390.5x844" << QSize();
        QTest::newRow("words") << "phone" << QSize();
        QTest::newRow("empty") << "" << QSize();
    }
    void readsAWindowSize()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);

        if (size.isValid()) {
            QCOMPARE(windowSizeFrom(text), size);
            return;
        }
        try {
            windowSizeFrom(text);
            // Reached only if the call above returned instead of throwing.
            QFAIL("accepted");
        } catch (const KinuException &e) {
            // The start of the message ties the exception to the size check; a KinuException
            // raised for another reason would not pass.
            QVERIFY2(e.message().startsWith(QStringLiteral("A window")), qPrintable(e.message()));
        }
    }

    void theModuleOpensAtTheGivenSize()
    {
        ModuleRuntime module;
        module.start(QSize(320, 568));
        QQuickWindow *window = module.window();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(320, 568));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Polled, unlike the window's own size, because the content item can take its size a
        // little after the window is shown.
        QTRY_COMPARE(window->contentItem()->size(), QSizeF(320, 568));
    }
};

QTEST_MAIN(TestWindowSize)
#include "tst_window_size.moc"
