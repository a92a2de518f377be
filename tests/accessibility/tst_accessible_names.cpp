// Every control on every screen of the screenshot tour has a name a screen reader can say, and the screen, at the
// common phone's 390 x 844, has nothing a user would trip over (layout_faults.h; the other sizes run in
// tests/layout). The tour runs against
// the reference backend in this process (in-memory database, seed content); there are no media files, so videos
// and pictures show their placeholders. The check itself is tried first on small scenes with known faults.

#include "in_process_backend.h"
#include "layout_faults.h"
#include "tour_stop_check.h"
#include "unnamed_controls.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {
// The backend is started with this key and every tour stop is checked with it, so both uses must
// stay the same constant.
const QString kApiKey = QStringLiteral("a11y-key");
}

// One backend serves the whole run: Qt Test calls initTestCase once, before the other slots. Only
// the tour test uses it; the two scene tests build small QML trees in memory and need neither
// server nor window.
class TestAccessibleNames : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;

private slots:
    void initTestCase()
    {
        // A failed QVERIFY here makes Qt Test skip all the other tests, so the tour never runs
        // without a backend to talk to.
        QVERIFY(m_backend.start(kApiKey));
    }

    // The check on scenes of one line each: how many unnamed controls it finds.
    void findsUnnamedControls_data()
    {
        // The column names and types must match the QFETCH lines in findsUnnamedControls, which
        // look them up by name at run time.
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<int>("unnamed");

        QTest::newRow("a bare tap area") << QByteArray("MouseArea { width: 10; height: 10 }") << 1;
        QTest::newRow("a tap area in a button without a name")
            << QByteArray("Item { Accessible.role: Accessible.Button; MouseArea { anchors.fill: parent } }") << 1;
        QTest::newRow("a tap area in a named button")
            << QByteArray("Item { Accessible.role: Accessible.Button; Accessible.name: 'Go'; MouseArea { anchors.fill: parent } }") << 0;
        QTest::newRow("a tap area deep in a named button")
            << QByteArray("Item { Accessible.role: Accessible.Button; Accessible.name: 'Go'; Item { Item { MouseArea {} } } }") << 0;
        // The inner button has no name, so the count is 1 although an item further out is named.
        // Compare the row before, where the items between have no role and the search goes on up
        // to 'Go'.
        QTest::newRow("the nearest control counts, not an outer named one")
            << QByteArray("Item { Accessible.role: Accessible.Button; Accessible.name: 'Outer'; Item { Accessible.role: Accessible.Button; MouseArea {} } }") << 1;
        QTest::newRow("a name on an item without a role names nothing")
            << QByteArray("Item { Accessible.name: 'Go'; MouseArea {} }") << 1;
        QTest::newRow("a blank name") << QByteArray("Item { Accessible.role: Accessible.Button; Accessible.name: '  '; MouseArea {} }") << 1;
        QTest::newRow("a name bound to a label") << QByteArray("Item { property string label: 'Go'; Accessible.role: Accessible.Button; Accessible.name: label }") << 0;
        // A QML string property with no value starts as the empty string, so the binding yields an
        // empty name.
        QTest::newRow("a name bound to an empty label") << QByteArray("Item { property string label; Accessible.role: Accessible.Button; Accessible.name: label }") << 1;
        QTest::newRow("two tap areas of one unnamed button are one fault")
            << QByteArray("Item { Accessible.role: Accessible.Button; MouseArea {} MouseArea {} }") << 1;
        // In Qt Quick, enabled and visible pass down from parent to child, so an item that sets
        // neither itself is still off inside a disabled or hidden one. These four rows cover both
        // the item's own setting and the inherited one.
        QTest::newRow("a disabled tap area") << QByteArray("MouseArea { enabled: false }") << 0;
        QTest::newRow("a hidden tap area") << QByteArray("MouseArea { visible: false }") << 0;
        QTest::newRow("a tap area in a disabled item") << QByteArray("Item { enabled: false; MouseArea {} }") << 0;
        QTest::newRow("a tap area in a hidden item") << QByteArray("Item { visible: false; MouseArea {} }") << 0;
        // A TapHandler is not an item, so it is missing from its parent's child items; a walk over
        // those alone would find 0 here.
        QTest::newRow("a tap handler") << QByteArray("Item { TapHandler {} }") << 1;
        QTest::newRow("a disabled tap handler") << QByteArray("Item { TapHandler { enabled: false } }") << 0;
        QTest::newRow("a tap handler in a named button")
            << QByteArray("Item { Accessible.role: Accessible.Button; Accessible.name: 'Go'; TapHandler {} }") << 0;
        QTest::newRow("a slider without a name") << QByteArray("Item { Accessible.role: Accessible.Slider }") << 1;
        QTest::newRow("a named slider") << QByteArray("Item { Accessible.role: Accessible.Slider; Accessible.name: 'Score' }") << 0;
        QTest::newRow("a radio button without a name") << QByteArray("Item { Accessible.role: Accessible.RadioButton }") << 1;
        // A list item that can be checked counts as a control, so here the checkable state matters
        // as well as the role.
        QTest::newRow("a checkable item without a name")
            << QByteArray("Item { Accessible.role: Accessible.ListItem; Accessible.checkable: true }") << 1;
        QTest::newRow("text is not a control") << QByteArray("Item { Accessible.role: Accessible.StaticText }") << 0;
        QTest::newRow("a plain item is not a control") << QByteArray("Rectangle { width: 10; height: 10 }") << 0;
    }
    void findsUnnamedControls()
    {
        QFETCH(QByteArray, scene);
        QFETCH(int, unnamed);

        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The outer Item gives each one-line scene a plain parent, so even a bare MouseArea is
        // tested as a child. It has no role or name, and so adds nothing to the count.
        component.setData("import QtQuick\nItem { " + scene + " }", QUrl());
        // Declared after the engine and the component, the root is destroyed before them, as QML
        // objects must not outlive their engine.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        const QStringList found = unnamedControls(qobject_cast<QQuickItem *>(root.get()));
        // The message lists what was found, so a wrong count also shows which controls made it up.
        QVERIFY2(found.size() == unnamed, qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A fault names the item: its type, object name, the named item it sits in, and its place.
    void aFaultNamesTheItem()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The item between has no object name, so the fault should name 'card' as the container.
        // Offsets add up from the outside in: x is 3 + 0 + 5 = 8 and y is 0 + 0 + 7 = 7.
        component.setData("import QtQuick\nItem { objectName: 'card'; x: 3; Item { MouseArea { objectName: 'tapTarget'; x: 5; y: 7; width: 10; height: 20 } } }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        const QStringList found = unnamedControls(qobject_cast<QQuickItem *>(root.get()));
        // This has to come before first(), which must not be called on an empty list; a failed
        // QCOMPARE leaves the function.
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(QStringLiteral("QQuickMouseArea \"tapTarget\" inside \"card\" at (8, 7) 10 x 20")),
                 qPrintable(found.first()));
    }

    // Each row is a tour stop run as its own test, so a fault at one stop does not keep the others
    // from being checked.
    void everyControlOfTheTourIsNamedAndFits_data() { addTourStopRows(); }
    void everyControlOfTheTourIsNamedAndFits()
    {
        QFETCH(QString, stop);

        // The three lists are joined into one, so a stop with both an unnamed control and a layout
        // or contrast fault reports them together. The server's address is read here, at run time,
        // because the backend has to be started first.
        checkTourStop({QDir(), m_backend.server->url().toString(), kApiKey, {}}, stop, [](QQuickWindow &window) {
            return unnamedControls(window.contentItem()) + layoutFaults(window.contentItem()) + textContrastFaults(window);
        });
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, below.
QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
