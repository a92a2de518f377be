// The view models as a screen sees them: created from QML through the module Kinu.Features.Assessments,
// finding the container through their engine.

#include "fake_assessments_repository.h"

#include "assessment_confirm_controller.h"
#include "assessment_samples.h"
#include "initial_assessments_confirm.h"
#include "qml_container.h"
#include "route_provider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Builds small QML documents that use the assessments module and checks that bindings, enums,
// nested view models and callable methods work from there. The plugins are linked in statically,
// so they have to be imported here for the engine to find their modules. In each test the
// container is attached to the engine first, then a page is pushed, and the page's key is written
// into the QML text so that the view model can find its page. The C++ side then reads the root
// object's properties and calls its methods by name.
Q_IMPORT_QML_PLUGIN(Kinu_Features_AssessmentsPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_CommonWidgetsPlugin)

class TestAssessmentsQmlModule : public QObject {
    Q_OBJECT

private slots:
    void screensBindToTheirViewModels()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(4), sampleAssessment(12)};
        h.repository->storedValues = {storedValue(1, 12)};
        // Declared after the harness and before the component and the root object, so destruction
        // runs from the root back to the harness, and the container outlives the QML objects using
        // it.
        QQmlEngine engine;
        // The modules' files lie in the resources, so the engine has to search there as well.
        engine.addImportPath(QStringLiteral("qrc:/"));
        attachContainer(engine, *h.container);

        const auto router = h.container->read(routeProvider);
        router->push(QStringLiteral("/assessment/12"));
        QQmlComponent component(&engine);
        // The line property is a binding on the status, so it must change from 'loading' to the
        // completion text by itself when the load ends. The URL only gives the inline text a base
        // address.
        component.setData(QByteArray("import QtQuick\n"
                          "import Kinu.Features.Assessments\n"
                          "Item {\n"
                          "  property alias list: listModel\n"
                          "  property alias preview: previewModel\n"
                          "  property string line: listModel.status === AssessmentsListViewModel.Data ? listModel.completionText : 'loading'\n"
                          "  AssessmentsListViewModel { id: listModel }\n"
                          "  AssessmentPreviewViewModel { id: previewModel; pageKey: ") + QByteArray::number(router->pages().last().key) + " }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/test.qml")));
        // Creation gives null when the text does not compile or a type is missing; the component's
        // error string then says why.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("line").toString(), QStringLiteral("loading"));
        h.settle();
        // The one stored value belongs to assessment 12, the second of the two, hence 1 of 2.
        QCOMPARE(root->property("line").toString(), QStringLiteral("1/2 complete"));
        auto *preview = root->property("preview").value<QObject *>();
        QCOMPARE(preview->property("label").toString(), QStringLiteral("Assessment 12"));
        // Called by name through the meta-object, which works only while the method is exposed to
        // QML.
        QMetaObject::invokeMethod(preview, "inputScore");
        QCOMPARE(h.container->read(routeProvider)->currentLocation(), QStringLiteral("/assessment-confirm-screen"));
    }

    void theConfirmScreenShowsItsInputsAndDialogsToQml()
    {
        Harness h;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        attachContainer(engine, *h.container);

        Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        a.assessmentQuestion = QStringLiteral("Reach forward");
        const auto router = h.container->read(routeProvider);
        // The confirm page takes its input from the object pushed along with the location, not
        // from the path.
        router->push(QStringLiteral("/assessment-confirm-screen"), std::any(InitialAssessmentsConfirm{a, {}, {}}));
        QQmlComponent component(&engine);
        // The view model is the root here, so its own properties can be set and bound directly.
        // The function taps and confirms in one go, as a screen's handlers would.
        component.setData(QByteArray("import QtQuick\n"
                          "import Kinu.Features.Assessments\n"
                          "AssessmentConfirmViewModel {\n"
                          "  pageKey: ") + QByteArray::number(router->pages().last().key) + "\n"
                          "  questionHighlight: '#112233'\n"
                          "  property bool multipleChoiceInput: inputKind === AnswerInput.MultipleChoice\n"
                          "  property int buttons: multipleChoice.choices.count\n"
                          "  property int chosen: multipleChoice.chosenIndex\n"
                          "  property bool sidesDialog: dialogs.shown === ConfirmDialogsViewModel.SidesDialog\n"
                          "  function chooseAndConfirm() { multipleChoice.tap(1); confirm() }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/confirm.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QVERIFY(root->property("multipleChoiceInput").toBool());
        QCOMPARE(root->property("buttons").toInt(), 3);
        // The colour comes back with its alpha, so #112233 appears as #ff112233. The side word is
        // set inside the question, between its text and "Side".
        QCOMPARE(root->property("questionMarkup").toString(), QStringLiteral("Reach forward<font color=\"#ff112233\"> Left</font> Side"));
        QVERIFY(!root->property("sidesDialog").toBool());
        QMetaObject::invokeMethod(root.get(), "chooseAndConfirm");
        QVERIFY(root->property("sidesDialog").toBool());
        QCOMPARE(root->property("chosen").toInt(), -1); // the left side is taken: nothing chosen for the right
        // Index 1 is the second of the three choices, whose value is "b". The state is looked up
        // by the assessment itself.
        QCOMPARE(h.container->read(assessmentConfirmControllerProvider(a)).leftAvailableAssessmentValue->value, QStringLiteral("b"));
    }
};

// Qt Quick needs a GUI application, so the guiless main of the other tests will not do here.
QTEST_MAIN(TestAssessmentsQmlModule)
#include "tst_assessments_qml_module.moc"
