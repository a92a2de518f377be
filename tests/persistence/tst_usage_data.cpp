/*
 * Checks the usage counters in their three forms: JSON text that reads back to an equal value, the
 * readable text, and the live state that the manager's increment calls change inside a Container.
 */
#include "usage_data_manager.h"

#include <QtTest>

using namespace kinu;

// Lets the test columns below carry UsageData as a value.
Q_DECLARE_METATYPE(kinu::UsageData)

class TestUsageData : public QObject {
    Q_OBJECT
private slots:
    void jsonText_data()
    {
        QTest::addColumn<UsageData>("data");
        QTest::addColumn<QString>("json");
        QTest::newRow("start of a visit") << UsageData{}
                                          << R"({"assessmentsStarted":0,"assessmentsSubmitted":0,"exercisesViewed":0,"workoutsStarted":0,"workoutsCompleted":0})";
        // QJsonObject sorts its keys, which would put workoutsCompleted before workoutsStarted;
        // the text has to keep the order of the fields instead.
        QTest::newRow("keys stay in field order") << UsageData{0, 1, 3, 12, 2}
                                                  << R"({"assessmentsStarted":0,"assessmentsSubmitted":1,"exercisesViewed":3,"workoutsStarted":12,"workoutsCompleted":2})";
    }
    void jsonText()
    {
        QFETCH(UsageData, data);
        QFETCH(QString, json);
        QCOMPARE(data.toJsonText(), json);
        QCOMPARE(UsageData::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()), data);
    }

    void textForm()
    {
        QCOMPARE(UsageData{}.toString(), QStringLiteral("UsageData(assessmentsStarted: 0, assessmentsSubmitted: 0, exercisesViewed: 0, "
                                                        "workoutsStarted: 0, workoutsCompleted: 0)"));
    }

    void incrementsEachCounterAndInvalidationResets()
    {
        Container container({}, std::make_unique<VirtualClock>());
        auto &usage = container.notifier(usageDataManagerProvider);
        usage.incrementAssessmentsSubmitted();
        usage.incrementExercisesViewed();
        usage.incrementExercisesViewed();
        usage.incrementWorkoutsStarted();
        usage.incrementWorkoutsCompleted();
        // Exercises were counted twice and the others once, so the numbers tell the counters
        // apart. The first stays 0, as nothing here raises it.
        QCOMPARE(container.read(usageDataManagerProvider), (UsageData{0, 1, 2, 1, 1}));
        container.invalidate(usageDataManagerProvider);
        // The invalidated counts are not carried over: this read gets a fresh build with zeros.
        QCOMPARE(container.read(usageDataManagerProvider), UsageData{});
    }
};

QTEST_GUILESS_MAIN(TestUsageData)
#include "tst_usage_data.moc"
