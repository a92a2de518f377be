// The shared components as a screen reader meets them: the names their controls give, and the press action,
// which must do what a tap does. Components that no tour screen shows are checked here too.

#include "focus_scroller.h"
#include "qml_harness.h"
#include "unnamed_controls.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// The first item under `root` (itself included) that a screen reader finds in this role, enabled or not.
QAccessibleInterface *firstInRole(QQuickItem *root, QAccessible::Role role = QAccessible::Button)
{
    // A queue taken from the front and filled at the back makes the search breadth first, so the
    // match nearest the root wins over one nested deeper.
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        // Items without an accessible interface, such as plain layout items, do not match, but
        // their children are still searched.
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item); accessible && accessible->role() == role)
            return accessible;
        pending << item->childItems();
    }
    return nullptr;
}

} // namespace

// Each test loads a QML snippet into a harness of its own, shows it, acts on it through
// accessibility actions, keys or the mouse, and checks the signals and states that follow. A slot
// ending in _data fills the table for the slot of the same name, which then runs once for each
// row. The class has no fields, so nothing carries over from one test or row to the next.
class TestAccessibleComponents : public QObject {
    Q_OBJECT

private slots:
    // The names of the component's controls (in any order); then the press action of the control nearest to the
    // component's root and how often it made the component emit `signal` (none: the press is not tried).
    void namesAndPressAction_data()
    {
        // The column names and types must match the QFETCH calls in the test. The signal is kept
        // as the text SIGNAL() makes, so that a spy can be built from it at run time; an empty one
        // means no press.
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("emitted");

        QTest::newRow("back button") << QByteArray("CustomBackButton {}") << QStringList{"Back"} << QByteArray() << 0;
        QTest::newRow("back button named by its caller")
            << QByteArray("CustomBackButton { accessibleName: 'Up' }") << QStringList{"Up"} << QByteArray() << 0;
        QTest::newRow("close button") << QByteArray("CustomCloseButton {}") << QStringList{"Close"} << QByteArray() << 0;
        QTest::newRow("SDK close button") << QByteArray("CloseSdkButton {}") << QStringList{"Close"} << QByteArray() << 0;
        QTest::newRow("circle icon button")
            << QByteArray("CircleIconButton { accessibleName: 'Play' }") << QStringList{"Play"} << QByteArray(SIGNAL(tapped())) << 1;
        // With taps switched off the control must still have its name and still list the press
        // action, but pressing it emits nothing.
        QTest::newRow("circle icon button without a tap handler")
            << QByteArray("CircleIconButton { accessibleName: 'Play'; tapEnabled: false }") << QStringList{"Play"}
            << QByteArray(SIGNAL(tapped())) << 0;
        QTest::newRow("raised button") << QByteArray("RaisedButton { label: 'Input score' }") << QStringList{"Input score"}
                                       << QByteArray(SIGNAL(activated())) << 1;
        // A busy button likewise keeps its name and its press action, and the press is swallowed.
        QTest::newRow("busy raised button") << QByteArray("RaisedButton { label: 'Confirm'; busy: true }") << QStringList{"Confirm"}
                                            << QByteArray(SIGNAL(activated())) << 0;
        QTest::newRow("primary button") << QByteArray("PrimaryButton { label: 'Confirm' }") << QStringList{"Confirm"}
                                        << QByteArray(SIGNAL(activated())) << 1;
        QTest::newRow("option button") << QByteArray("CustomRectableButton { label: 'Left side' }") << QStringList{"Left side"}
                                       << QByteArray(SIGNAL(tapped())) << 1;
        QTest::newRow("tappable card") << QByteArray("RoundedContainer { tapEnabled: true; accessibleName: 'Assessments' }")
                                       << QStringList{"Assessments"} << QByteArray(SIGNAL(tapped())) << 1;
        // No names are expected, so the empty signal is needed too: a press would take the first
        // of an empty list of controls.
        QTest::newRow("card without taps is no control")
            << QByteArray("RoundedContainer { accessibleName: 'Assessments' }") << QStringList{} << QByteArray() << 0;
        QTest::newRow("tile header") << QByteArray("ExpandedTile { width: 300; accessibleName: 'Squat' }") << QStringList{"Squat"}
                                     << QByteArray(SIGNAL(tapped())) << 1;
        // Play and Pause share one place. Each of these two rows lists just the one that fits
        // isPlaying, so the test fails if both are exposed at once or the wrong one is.
        QTest::newRow("playback controls while paused")
            << QByteArray("VideoPlayerControls { isPlaying: false }") << QStringList{"Previous", "Play", "Next"} << QByteArray() << 0;
        QTest::newRow("playback controls while playing")
            << QByteArray("VideoPlayerControls { isPlaying: true }") << QStringList{"Previous", "Pause", "Next"} << QByteArray() << 0;
        QTest::newRow("error screen") << QByteArray("ErrorScreen {}") << QStringList{"Back", "GO BACK"} << QByteArray() << 0;
    }
    void namesAndPressAction()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QStringList, names);
        QFETCH(QByteArray, signal);
        QFETCH(int, emitted);

        // A harness for each row, so that focus, window and component start afresh.
        test::QmlHarness harness;
        QQuickItem *component = harness.load(qml);
        QVERIFY(component);
        QVERIFY(harness.show());

        // Checked before the names are compared, so a control without a name is reported by its
        // own line instead of as a blank entry in a list.
        const QStringList unnamed = unnamedControls(component);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        const QList<QQuickItem *> controls = accessibleControls(component);
        QStringList spoken;
        for (QQuickItem *control : controls)
            spoken << QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        // Sorting both lists makes the order in a row irrelevant, while duplicates still count:
        // two controls named "Back" do not match a single "Back".
        spoken.sort();
        names.sort();
        QCOMPARE(spoken, names);

        // Rows without a signal end here, among them the one without controls, for which
        // controls.first() below would have no element.
        if (signal.isEmpty())
            return;
        // The spy listens to the component's root even when the control is an item inside it,
        // because the root's signal is what callers connect to.
        QSignalSpy spy(component, signal.constData());
        // A misspelt signal would leave the spy empty, and the rows that expect 0 emissions would
        // pass without testing anything.
        QVERIFY(spy.isValid());
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(controls.first())->actionInterface();
        QVERIFY(actions);
        // Required for the rows expecting 0 as well, so a zero there means a press that was
        // offered and had no effect.
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Read straight after doAction() without waiting, so the component has to emit within the
        // call.
        QCOMPARE(spy.size(), emitted);
    }

    // A control that takes no taps says so, where only its colour shows it, and refuses the press action.
    void aDisabledControlSaysSoAndRefusesPress_data()
    {
        // No column for the expected count: every row must give 0 while disabled and 1 once
        // enabled.
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QByteArray>("signal");

        QTest::newRow("raised button") << QByteArray("RaisedButton { label: 'Build'; enabled: false }") << QByteArray(SIGNAL(activated()));
        QTest::newRow("circle icon button") << QByteArray("CircleIconButton { accessibleName: 'Next'; enabled: false }")
                                            << QByteArray(SIGNAL(tapped()));
        // The role is set because firstInRole() looks for a button, and this component is a radio
        // button unless told otherwise, as the rows of spaceTogglesAnAnswer() show.
        QTest::newRow("option button") << QByteArray("CustomRectableButton { label: 'Mat'; enabled: false; accessibleRole: Accessible.Button }")
                                       << QByteArray(SIGNAL(tapped()));
        QTest::newRow("tappable card") << QByteArray("RoundedContainer { tapEnabled: true; accessibleName: 'Hips'; enabled: false }")
                                       << QByteArray(SIGNAL(tapped()));
        QTest::newRow("tile header") << QByteArray("ExpandedTile { width: 300; accessibleName: 'Focus'; enabled: false }")
                                     << QByteArray(SIGNAL(tapped()));
    }
    void aDisabledControlSaysSoAndRefusesPress()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QByteArray, signal);

        test::QmlHarness harness;
        QQuickItem *component = harness.load(qml);
        QVERIFY(component);
        QVERIFY(harness.show());
        // The control may be the component itself or an item inside it; either way it must be
        // exposed while disabled, so that a screen reader can tell the user about it.
        QAccessibleInterface *control = firstInRole(component);
        QVERIFY(control);
        QCOMPARE(control->text(QAccessible::Description), QStringLiteral("Unavailable"));

        QSignalSpy spy(component, signal.constData());
        QVERIFY(spy.isValid());
        // The action is sent without asking whether it is listed, so the refusal itself is tested
        // and not just the list of actions.
        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(spy.size(), 0);

        // The same interface is read again, so the description has to follow the property. The
        // press that now counts also shows that the spy and the action work, and that the earlier
        // zero was a refusal.
        component->setEnabled(true);
        QCOMPARE(control->text(QAccessible::Description), QString());
        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(spy.size(), 1);
    }

    // A card that takes no taps is no control at all: no "Press" that does nothing.
    void aCardWithoutTapsOffersNoPress()
    {
        test::QmlHarness harness;
        QQuickItem *card = harness.load("RoundedContainer { accessibleName: 'Exercise' }");
        QVERIFY(card);
        QVERIFY(harness.show());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card);
        QVERIFY(accessible);
        // Two outcomes pass: no action interface at all, or one that does not list Press.
        QVERIFY(!accessible->actionInterface() || !accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    // A check box's first action, Toggle, changes it as a tap does.
    void aCheckBoxToggles()
    {
        test::QmlHarness harness;
        // The component lives in a feature module, so the snippet brings its own import. It starts
        // checked, which makes false the value the toggle must report.
        QQuickItem *tile = harness.load("import Kinu.Features.ExercisePlayer\nCircleCheckboxListTile { width: 300; title: 'Voice'; value: true }");
        QVERIFY(tile);
        QVERIFY(harness.show());
        QAccessibleInterface *box = firstInRole(tile, QAccessible::CheckBox);
        QVERIFY(box);
        // value(0) gives an empty string for an empty list, so a box without actions fails the
        // comparison instead of reading past the end.
        QCOMPARE(box->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
        QSignalSpy changed(tile, SIGNAL(changed(bool)));
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(changed.size(), 1);
        // The signal carries the value asked for, not the old one: true before the toggle, so
        // false here.
        QCOMPARE(changed.first().first().toBool(), false);
    }

    // While a dialog layer shows its dialog, the page's other items are disabled (their controls say so and
    // refuse presses); when it closes they take presses again. A second layer on the page is left alone.
    void aDialogShutsOffThePageBehindIt()
    {
        test::QmlHarness harness;
        // The last layer follows page.open; "otherLayer" stays inactive throughout. The button
        // sits one level down in a Column, so shutting off the page's items has to reach nested
        // controls as well.
        QQuickItem *page = harness.load("Item { id: page; property bool open: false\n"
                                        "  Column { RaisedButton { objectName: 'pageButton'; label: 'Confirm' } }\n"
                                        "  DialogLayer { objectName: 'otherLayer'; active: false }\n"
                                        "  DialogLayer { active: page.open; sourceComponent: Item { RaisedButton { label: 'Close' } } } }");
        QVERIFY(page);
        QVERIFY(harness.show());
        QQuickItem *button = harness.findByObjectName(page, QStringLiteral("pageButton"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        // The starting point: with the dialog closed the control has no description, so
        // "Unavailable" further down can only come from opening it.
        QCOMPARE(accessible->text(QAccessible::Description), QString());

        page->setProperty("open", true);
        // The change may take a few turns of the event loop, so this polls. The press below has to
        // come after it, or it could reach a button that is still enabled.
        QTRY_COMPARE(accessible->text(QAccessible::Description), QStringLiteral("Unavailable"));
        QSignalSpy activated(button, SIGNAL(activated()));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(activated.size(), 0);
        // isEnabled() also takes the item's parents into account, so this shows that the page
        // itself stayed enabled and only items beside the layer were shut off.
        QVERIFY(harness.findByObjectName(page, QStringLiteral("otherLayer"))->isEnabled());

        page->setProperty("open", false);
        QTRY_COMPARE(accessible->text(QAccessible::Description), QString());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The spy has been listening since the dialog was open, so a total of 1 also shows that
        // the refused press was dropped and not held back until now.
        QCOMPARE(activated.size(), 1);
    }

    // The keyboard reaches the shared controls in turn with Tab and presses the focused one with Return or Space;
    // a control that takes no taps is passed over.
    void tabReachesControlsAndReturnPresses()
    {
        test::QmlHarness harness;
        QQuickItem *page = harness.load("Column { RaisedButton { objectName: 'first'; label: 'One' }\n"
                                        "  RaisedButton { objectName: 'off'; label: 'Off'; enabled: false }\n"
                                        "  CircleIconButton { objectName: 'second'; accessibleName: 'Two' }\n"
                                        "  RoundedContainer { objectName: 'card'; width: 50; height: 50; tapEnabled: true; accessibleName: 'Three' } }");
        QVERIFY(page);
        QVERIFY(harness.show());
        QQuickItem *first = harness.findByObjectName(page, QStringLiteral("first"));
        QQuickItem *second = harness.findByObjectName(page, QStringLiteral("second"));
        QQuickItem *card = harness.findByObjectName(page, QStringLiteral("card"));
        // Focus is placed by hand so the test does not depend on where it starts in a new window.
        first->forceActiveFocus(Qt::TabFocusReason);

        // The key goes to the window, as from a real keyboard, and the window passes it on. One
        // Tab must lead from "first" to "second", over the disabled "off" between them.
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        QVERIFY(second->hasActiveFocus());
        QSignalSpy tapped(second, SIGNAL(tapped()));
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QCOMPARE(tapped.size(), 1);

        // Return must have left focus on "second", otherwise this Tab would not lead to the card.
        // The card is pressed with Space, so both keys are covered.
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        QVERIFY(card->hasActiveFocus());
        QSignalSpy cardTapped(card, SIGNAL(tapped()));
        QTest::keyClick(&harness.window(), Qt::Key_Space);
        QCOMPARE(cardTapped.size(), 1);
    }

    // A control that is not available yet (BUILD SESSION before the answers) keeps its place in the Tab order,
    // says why it does nothing, and takes no Return, Space or Press until it is available.
    void anUnavailableControlTakesFocusAndRefusesKeys()
    {
        test::QmlHarness harness;
        // "available: false" differs from "enabled: false": a disabled button is passed over by
        // Tab, as in the test above, while an unavailable one is a stop.
        QQuickItem *page = harness.load("Column { RaisedButton { objectName: 'first'; label: 'One' }\n"
                                        "  RaisedButton { objectName: 'build'; label: 'Build'; available: false } }");
        QVERIFY(page);
        QVERIFY(harness.show());
        QQuickItem *build = harness.findByObjectName(page, QStringLiteral("build"));
        harness.findByObjectName(page, QStringLiteral("first"))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        QVERIFY(build->hasActiveFocus());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(build);
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Unavailable"));
        // A screen reader also needs the focusable state to offer the control as a place to go.
        QVERIFY(accessible->state().focusable);

        QSignalSpy activated(build, SIGNAL(activated()));
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QTest::keyClick(&harness.window(), Qt::Key_Space);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // One count for three attempts: Return, Space and the press action must all have been
        // refused.
        QCOMPARE(activated.size(), 0);
        // Focus has stayed on the button, so the same two keys work as soon as it is available.
        // Each emits once, which gives 2.
        build->setProperty("available", true);
        QCOMPARE(accessible->text(QAccessible::Description), QString());
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QTest::keyClick(&harness.window(), Qt::Key_Space);
        QCOMPARE(activated.size(), 2);
    }

    // Space on an answer or a switch toggles it, and its role carries the checked state.
    void spaceTogglesAnAnswer_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<int>("role");
        // The handler in the snippet writes the new value back, and the test reads the checked
        // state that results. It flips the value, so even the radio button can be unchecked again.
        QTest::newRow("option as radio button")
            << QByteArray("CustomRectableButton { id: b; label: '20 min'; onTapped: b.selected = !b.selected }") << int(QAccessible::RadioButton);
        QTest::newRow("option as check box")
            << QByteArray("CustomRectableButton { id: b; label: 'Mat'; accessibleRole: Accessible.CheckBox; onTapped: b.selected = !b.selected }")
            << int(QAccessible::CheckBox);
        // The switch hands over the new value as an argument, so its handler stores that instead
        // of flipping. No value is given, and the test expects it to start unchecked.
        QTest::newRow("audio switch")
            << QByteArray("import Kinu.Features.ExercisePlayer\nCircleCheckboxListTile { id: b; width: 300; title: 'Voice'; onChanged: (v) => b.value = v }")
            << int(QAccessible::CheckBox);
    }
    void spaceTogglesAnAnswer()
    {
        QFETCH(QByteArray, qml);
        QFETCH(int, role);

        test::QmlHarness harness;
        QQuickItem *answer = harness.load(qml);
        QVERIFY(answer);
        QVERIFY(harness.show());
        QAccessibleInterface *accessible = firstInRole(answer, QAccessible::Role(role));
        QVERIFY(accessible);
        // The role may belong to an item inside the component, so focus goes to the item behind
        // the interface found, not to the root.
        auto *item = qobject_cast<QQuickItem *>(accessible->object());
        item->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(!accessible->state().checked);
        QTest::keyClick(&harness.window(), Qt::Key_Space);
        QVERIFY(accessible->state().checked);
        // A second Space tells a toggle from a key that merely sets the state: unchecked, checked,
        // unchecked.
        QTest::keyClick(&harness.window(), Qt::Key_Space);
        QVERIFY(!accessible->state().checked);
    }

    // A dialog's heading takes focus when the dialog opens (the page behind is shut off), Escape presses the
    // dialog's close control rather than the page's Back, and focus returns to the control it was taken from.
    // With no dialog, Escape presses the page's Back.
    void aDialogTakesFocusAndEscapeClosesIt()
    {
        test::QmlHarness harness;
        // The page counts its Back presses in "backs", which shows whether an Escape reached the
        // page or stopped at the dialog.
        QQuickItem *page = harness.load("Item { id: page; anchors.fill: parent; property bool open: false; property int backs: 0\n"
                                        "  Column { CustomBackButton { objectName: 'back'; onTapped: page.backs++ }\n"
                                        "    RaisedButton { objectName: 'opener'; label: 'Audio'; onActivated: page.open = true } }\n"
                                        "  DialogLayer { active: page.open; sourceComponent: Column {\n"
                                        "    Heading { objectName: 'title'; text: 'Audio Settings' }\n"
                                        "    RaisedButton { label: 'Close'; pressedByEscape: true; onActivated: page.open = false } } } }");
        QVERIFY(page);
        QVERIFY(harness.show());
        QQuickItem *opener = harness.findByObjectName(page, QStringLiteral("opener"));
        // The opener must hold focus when the dialog opens, because it is the control that focus
        // has to return to.
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QTRY_VERIFY(page->property("open").toBool());
        // Focus may move some turns after "open" changes, so this waits on its own.
        QTRY_COMPARE(harness.window().activeFocusItem()->objectName(), QStringLiteral("title"));

        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QTRY_VERIFY(!page->property("open").toBool());
        QTRY_COMPARE(harness.window().activeFocusItem(), opener);
        // Still 0, so the Escape that closed the dialog did not go on to press the page's Back as
        // well.
        QCOMPARE(page->property("backs").toInt(), 0);

        // Sent after focus is back on the opener, when the dialog no longer takes the key. Now the
        // count goes from 0 to 1.
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QCOMPARE(page->property("backs").toInt(), 1);
    }

    // A control whose name says its state gives way to its twin, and focus passes with it: Space on Pause leaves
    // focus on Play, which a screen reader hears as focus arriving.
    void focusPassesToTheTwinThatTakesOver()
    {
        test::QmlHarness harness;
        QQuickItem *controls = harness.load("VideoPlayerControls { id: c; isPlaying: true; playPauseAction: () => c.isPlaying = !c.isPlaying }");
        QVERIFY(controls);
        QVERIFY(harness.show());
        // Looks up the focused item anew on each call. Without focus or an interface it gives an
        // empty string, so a comparison fails with a readable message instead of a crash.
        const auto focusedName = [&] {
            QQuickItem *item = harness.window().activeFocusItem();
            QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
            return accessible ? accessible->text(QAccessible::Name) : QString();
        };
        // The control is picked by its spoken name. If none is called "Pause", no focus is set and
        // the comparison below fails.
        for (QQuickItem *item : accessibleControls(controls))
            if (QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name) == QLatin1String("Pause"))
                item->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(focusedName(), QStringLiteral("Pause"));

        QTest::keyClick(&harness.window(), Qt::Key_Space);
        QVERIFY(!controls->property("isPlaying").toBool());
        // The player state flips at once, but focus may follow later, so only the name is waited
        // for.
        QTRY_COMPARE(focusedName(), QStringLiteral("Play"));
        // This key goes to whatever has focus, so it can bring Pause back only if focus really
        // arrived on Play.
        QTest::keyClick(&harness.window(), Qt::Key_Space);
        QTRY_COMPARE(focusedName(), QStringLiteral("Pause"));
    }

    // Focus, from Tab or a screen reader's SetFocus, scrolls the focused control into sight: down, back up, and
    // through a view inside another.
    void focusScrollsTheControlIntoSight()
    {
        test::QmlHarness harness;
        // The scroller is given just the window, before the page is loaded, so it has to find the
        // views to scroll from the control that takes focus.
        new FocusScroller(&harness.window());
        // "deep" lies at 2500 + 800 = 3300 in the outer view, beyond its content height of 3000.
        // Scrolling the outer view alone cannot show it; the inner one has to scroll too.
        QQuickItem *page = harness.load("Flickable { objectName: 'outer'; anchors.fill: parent; contentHeight: 3000\n"
                                        "  RaisedButton { objectName: 'top'; y: 10; label: 'Top' }\n"
                                        "  RaisedButton { objectName: 'far'; y: 2000; label: 'Far' }\n"
                                        "  Flickable { objectName: 'inner'; y: 2500; width: 300; height: 100; contentHeight: 1000\n"
                                        "    RaisedButton { objectName: 'deep'; y: 800; label: 'Deep' } } }");
        QVERIFY(page);
        QVERIFY(harness.show());
        // Compares in scene coordinates, where the window starts at (0, 0). The whole control must
        // fit: one cut off at an edge is not in sight.
        const auto inSight = [&](const char *name) {
            QQuickItem *item = harness.findByObjectName(page, QString::fromLatin1(name));
            const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            return QRectF(QPointF(), harness.window().size()).contains(place);
        };
        // Without this starting point the check after the focus change could pass with no
        // scrolling at all.
        QVERIFY(!inSight("far"));

        // The way a screen reader moves focus; "top" and "deep" below get it as Tab would give it.
        QAccessible::queryAccessibleInterface(harness.findByObjectName(page, QStringLiteral("far")))
            ->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QVERIFY(inSight("far"));
        harness.findByObjectName(page, QStringLiteral("top"))->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(inSight("top"));
        // "top" lies at y 10, so scrolling just far enough to show it would stop at 10. The view
        // must go all the way back to its start.
        QCOMPARE(harness.findByObjectName(page, QStringLiteral("outer"))->property("contentY").toReal(), 0.0);
        harness.findByObjectName(page, QStringLiteral("deep"))->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(inSight("deep"));
    }

    // When the focused control goes (a tapped answer's tile closes), focus finds a new home on the page's heading:
    // after keys the page scrolls to it, as the keyboard user follows focus; after a tap the page stays where the
    // user is looking.
    void aNewHomeForFocusScrollsOnlyAfterKeys_data()
    {
        // The two rows differ in the user's last input, a mouse click or a key, which decides
        // whether the page may move.
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<bool>("scrolledToTheTop");
        QTest::newRow("after a tap") << false << false;
        QTest::newRow("after keys") << true << true;
    }
    void aNewHomeForFocusScrollsOnlyAfterKeys()
    {
        QFETCH(bool, byKeys);
        QFETCH(bool, scrolledToTheTop);
        test::QmlHarness harness;
        new FocusScroller(&harness.window());
        QQuickItem *page = harness.load("Flickable { objectName: 'list'; anchors.fill: parent; contentHeight: 3000\n"
                                        "  Heading { objectName: 'heading'; y: 10; text: 'Questions' }\n"
                                        "  RaisedButton { objectName: 'answer'; y: 2000; label: 'Answer' } }");
        QVERIFY(page);
        QVERIFY(harness.show());
        QQuickItem *list = harness.findByObjectName(page, QStringLiteral("list"));
        QQuickItem *answer = harness.findByObjectName(page, QStringLiteral("answer"));
        // Puts the answer 2000 - 1900 = 100 below the top edge of the view, with the heading far
        // above it and out of sight.
        list->setProperty("contentY", 1900.0);
        // Worked out after the view has been scrolled, since the click needs the answer's present
        // place in the window.
        const QPointF centre = answer->mapToScene(QPointF(answer->width() / 2, answer->height() / 2));
        // Shift alone presses nothing on the page but still counts as a key, so it marks the
        // keyboard as the last input.
        if (byKeys)
            QTest::keyClick(&harness.window(), Qt::Key_Shift);
        else
            QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre.toPoint());
        // Focus is set in both cases, so that both rows lose it from the same control; the reason
        // matches the input used.
        answer->forceActiveFocus(byKeys ? Qt::TabFocusReason : Qt::MouseFocusReason);
        // Taking focus may itself have scrolled the view, so the position is read again here. It
        // must still be far from the heading, or the final comparison would prove nothing.
        const qreal shown = list->property("contentY").toReal();
        QVERIFY(shown > 1000);

        // Hiding the control takes its focus away, as happens when an answer's tile closes.
        answer->setVisible(false);
        QTRY_VERIFY(harness.findByObjectName(page, QStringLiteral("heading"))->hasActiveFocus());
        // After keys the view is back at its start, where the heading is. After a tap it must be
        // exactly where it was before the answer went.
        QCOMPARE(list->property("contentY").toReal(), scrolledToTheTop ? 0.0 : shown);
    }

    // A step asked for by an assistive tool, or an arrow key once Tab has reached it, moves the answer slider by
    // one value, within its range, and counts as a whole drag: moved() and released() once each, with the new value.
    void sliderStepsByOne_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("expected");

        QTest::newRow("up from the middle") << 2 << true << false << 3;
        QTest::newRow("down from the middle") << 2 << false << false << 1;
        // At either end the value stays, but the step still has to be reported: up from 4 gives
        // one moved(4) and one released(4), not silence.
        QTest::newRow("up at the top stays") << 4 << true << false << 4;
        QTest::newRow("down at the bottom stays") << 0 << false << false << 0;
        QTest::newRow("right arrow from the middle") << 2 << true << true << 3;
        QTest::newRow("left arrow from the middle") << 2 << false << true << 1;
        QTest::newRow("left arrow at the bottom stays") << 0 << false << true << 0;
    }
    void sliderStepsByOne()
    {
        QFETCH(int, value);
        QFETCH(bool, increase);
        QFETCH(bool, byKey);
        QFETCH(int, expected);

        test::QmlHarness harness;
        // The row's value is written into the snippet, so the slider starts there and no signal
        // from setting it later is counted.
        QQuickItem *slider = harness.load(
            QStringLiteral("import Kinu.Features.Assessments\nCustomSlider { width: 300; maximum: 4; value: %1; accessibleName: 'Score' }")
                .arg(value)
                .toUtf8());
        QVERIFY(slider);
        QVERIFY(harness.show());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(slider);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Slider);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Score"));
        QSignalSpy moved(slider, SIGNAL(moved(double)));
        QSignalSpy released(slider, SIGNAL(released(double)));

        // An arrow key goes to the window and reaches the slider only through focus, whereas the
        // accessibility action below needs no focus.
        if (byKey) {
            QVERIFY(accessible->state().focusable);
            slider->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&harness.window(), increase ? Qt::Key_Right : Qt::Key_Left);
        } else {
            accessible->actionInterface()->doAction(increase ? QAccessibleActionInterface::increaseAction()
                                                             : QAccessibleActionInterface::decreaseAction());
        }

        // Exactly one of each signal, as for one complete drag. Stepping up from 2 gives moved(3)
        // and then released(3); a listener that waits for the release gets the same value.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(released.size(), 1);
        QCOMPARE(moved.first().first().toReal(), qreal(expected));
        QCOMPARE(released.first().first().toReal(), qreal(expected));
    }
};

// Provides main(), which creates the application and runs the slots. The .moc file is included
// below because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_MAIN(TestAccessibleComponents)
#include "tst_accessible_components.moc"
