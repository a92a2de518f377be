// The view models as a screen sees them: created from QML through the module Kinu.Features.Assessments,
// finding the container through their engine.

#include "fake_assessments_repository.h"

#include "assessment_samples.h"
#include "qml_container.h"
#include "route_provider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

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
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        attachContainer(engine, *h.container);

        const auto router = h.container->read(routeProvider);
        router->push(QStringLiteral("/assessment/12"));
        QQmlComponent component(&engine);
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
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("line").toString(), QStringLiteral("loading"));
        h.settle();
        QCOMPARE(root->property("line").toString(), QStringLiteral("1/2 complete"));
        auto *preview = root->property("preview").value<QObject *>();
        QCOMPARE(preview->property("label").toString(), QStringLiteral("Assessment 12"));
        QMetaObject::invokeMethod(preview, "inputScore");
        QCOMPARE(h.container->read(routeProvider)->currentLocation(), QStringLiteral("/assessment-confirm-screen"));
    }
};

QTEST_MAIN(TestAssessmentsQmlModule)
#include "tst_assessments_qml_module.moc"
