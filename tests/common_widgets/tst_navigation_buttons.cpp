/*
 * Clicks the shared navigation buttons and the error screen's button in a window and checks what
 * happened to the router and at the host. Each navigation test delivers keys, pushes pages on the
 * router, loads the component and clicks it. The router's depth and location tell a pop from a
 * return to the start page, while the harness's record of host calls and close requests tells
 * whether the module was left. Two further tests look at the error screen's texts and layout.
 */
#include "qml_harness.h"
#include "route_provider.h"

#include <QtTest>

using namespace kinu;

namespace {
// Compared as one string with what the harness recorded, so the method name, the order of the keys
// and the lack of spaces all count. The counters are zero because these tests start, submit and
// view nothing.
const QString kZeroCounters = QStringLiteral(
    "receiveResult {\"assessmentsStarted\":0,\"assessmentsSubmitted\":0,\"exercisesViewed\":0,\"workoutsStarted\":0,\"workoutsCompleted\":0}");
}

class TestNavigationButtons : public QObject {
    Q_OBJECT

private slots:
    // The back, close and SDK-close buttons against the router: pop, or leave the module (counters sent once,
    // back to the start page, close requested).
    void buttonsNavigate_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QStringList>("pushedBeforeShown");
        QTest::addColumn<QStringList>("pushedAfterShown");
        // The start page counts as 1, so two pushes make 3 and one pop leaves 2.
        QTest::addColumn<int>("expectedDepth");
        QTest::addColumn<bool>("leaves");

        const QByteArray back = "CustomBackButton {}";
        const QByteArray close = "CustomCloseButton {}";
        const QByteArray sdkClose = "CloseSdkButton {}";
        QTest::newRow("back on the bottom page leaves the module") << back << QStringList{} << QStringList{} << 1 << true;
        QTest::newRow("back on a pushed page pops it") << back << QStringList{"/assessments"} << QStringList{} << 1 << false;
        QTest::newRow("back two pages up pops one") << back << QStringList{"/assessments", "/minis"} << QStringList{} << 2 << false;
        // At the tap the depth is 2, as in the row with one pushed page, but the outcome is the
        // opposite. What decides is whether the button was on the bottom page when it was loaded
        // and shown, not the depth at the tap.
        QTest::newRow("back shown on the bottom page still leaves after a push")
            << back << QStringList{} << QStringList{"/minis"} << 1 << true;
        QTest::newRow("close leaves from a pushed page") << close << QStringList{"/minis", "/workout"} << QStringList{} << 1 << true;
        QTest::newRow("close leaves from the start page") << close << QStringList{} << QStringList{} << 1 << true;
        QTest::newRow("SDK close leaves") << sdkClose << QStringList{"/health-score"} << QStringList{} << 1 << true;
    }
    void buttonsNavigate()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QStringList, pushedBeforeShown);
        QFETCH(QStringList, pushedAfterShown);
        QFETCH(int, expectedDepth);
        QFETCH(bool, leaves);

        test::QmlHarness harness;
        // The keys come first, as they put the router on "/", the page that the depths and
        // locations below are counted from.
        harness.deliverKeys();
        const auto router = harness.container().read(routeProvider);
        QCOMPARE(router->currentLocation(), QStringLiteral("/"));
        for (const QString &location : pushedBeforeShown)
            router->push(location);
        // Loaded between the two groups of pushes, so the button first sees just the pages in
        // pushedBeforeShown.
        QQuickItem *button = harness.load(qml);
        QVERIFY(button);
        QVERIFY(harness.show());
        for (const QString &location : pushedAfterShown)
            router->push(location);

        harness.click(button);

        QCOMPARE(router->depth(), expectedDepth);
        // The whole list is compared, so counters sent twice fail as well as counters not sent; a
        // plain pop must send nothing.
        QCOMPARE(harness.received, leaves ? QStringList{kZeroCounters} : QStringList{});
        QCOMPARE(harness.closeRequests, leaves ? 1 : 0);
        if (leaves)
            QCOMPARE(router->currentLocation(), QStringLiteral("/"));
    }

    void errorScreenGoBackPopsOrDoesNothing_data()
    {
        QTest::addColumn<QStringList>("pushed");
        QTest::addColumn<QString>("expectedLocation");
        // Unlike the back button, this one does not leave the module from the bottom page: no
        // counters and no close request are expected in any row.
        QTest::newRow("on the start page nothing happens") << QStringList{} << "/";
        QTest::newRow("above the start page it pops") << QStringList{"/assessments"} << "/";
        QTest::newRow("two pages up it pops one") << QStringList{"/assessments", "/minis"} << "/assessments";
    }
    void errorScreenGoBackPopsOrDoesNothing()
    {
        QFETCH(QStringList, pushed);
        QFETCH(QString, expectedLocation);

        test::QmlHarness harness;
        harness.deliverKeys();
        const auto router = harness.container().read(routeProvider);
        for (const QString &location : pushed)
            router->push(location);
        QQuickItem *screen = harness.load("ErrorScreen { error: \"HTTP 500: database locked\" }");
        QVERIFY(screen);
        QVERIFY(harness.show());
        QQuickItem *goBack = test::QmlHarness::findByObjectName(screen, QStringLiteral("goBackButton"));
        QVERIFY(goBack);

        harness.click(goBack);

        QCOMPARE(router->currentLocation(), expectedLocation);
        // n pushes give a depth of n + 1 and the pop brings it to n, so two pushes end at 2.
        // Without pushes there is nothing to pop and the start page remains, hence at least 1.
        QCOMPARE(router->depth(), qMax(1, int(pushed.size())));
        QCOMPARE(harness.received, QStringList{});
        QCOMPARE(harness.closeRequests, 0);
    }

    // The screen says the one sentence, never the error's own text.
    void errorScreenShowsItsSentenceOnly()
    {
        test::QmlHarness harness;
        QQuickItem *screen = harness.load("ErrorScreen { error: \"HTTP 500: database locked\" }");
        QVERIFY(screen);
        QStringList texts;
        // Works without show(): an item's visibility follows its parent items, not whether the
        // window is on screen. Hidden texts are left out, since the user does not see them.
        for (QQuickItem *text : test::QmlHarness::itemsOfClass(screen, "QQuickText")) {
            if (text->isVisible())
                texts << text->property("text").toString();
        }
        // On failure the message lists the visible texts, separated by "|".
        QVERIFY2(texts.contains(QStringLiteral("Something went wrong.")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("GO BACK")));
        QVERIFY(texts.contains(QStringLiteral("Powered by")));
        for (const QString &text : texts)
            QVERIFY2(!text.contains(QStringLiteral("database")), qPrintable(text));
        // The error's text is kept in the property for code that needs it, though it is not
        // displayed.
        QCOMPARE(screen->property("error").toString(), QStringLiteral("HTTP 500: database locked"));
    }

    // The card starts below the back button: the body is placed 72 down and opens with the 91-high spacing.
    void errorScreenCardSitsBelowTheBackButton()
    {
        test::QmlHarness harness;
        QQuickItem *screen = harness.load("ErrorScreen { width: 390; height: 844 }");
        QVERIFY(screen);
        QVERIFY(harness.show());
        QQuickItem *card = test::QmlHarness::findByObjectName(screen, QStringLiteral("errorCard"));
        QQuickItem *back = test::QmlHarness::findByObjectName(screen, QStringLiteral("backButton"));
        QVERIFY(card && back);
        // Card and button may have different parents, so both are mapped to the scene before their
        // edges are compared.
        const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        const QRectF backRect = back->mapRectToScene(QRectF(0, 0, back->width(), back->height()));
        // 72 + 91 puts the card's top at 163, and its height of 230 takes it down to 393.
        QCOMPARE(cardRect.top(), 72.0 + 91.0);
        QCOMPARE(cardRect.height(), 230.0);
        QVERIFY2(cardRect.top() >= backRect.bottom(), qPrintable(QStringLiteral("card at %1, back button ends at %2")
                                                                     .arg(cardRect.top()).arg(backRect.bottom())));
    }
};

QTEST_MAIN(TestNavigationButtons)
#include "tst_navigation_buttons.moc"
