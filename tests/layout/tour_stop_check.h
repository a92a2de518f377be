#pragma once

// One stop of the screenshot tour, reached and checked: the shared step of the tests that walk the tour.

#include "tour.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <functional>

namespace kinu::testing {

// Runs `stop` of a tour with `options` and hands the ready window to `check`, which returns what is wrong with it.
// Fails the test when the screen is not reached or anything is wrong, naming the stop, where the module was and
// what the stop waited for in vain.
inline void checkTourStop(Tour::Options options, const QString &stop, const std::function<QStringList(QQuickWindow &)> &check)
{
    Tour tour(std::move(options));
    QString location;
    QString failure;
    QStringList faults;
    const bool reached = tour.visit(stop, [&](const Tour::Arrival &arrival) {
        location = arrival.location;
        failure = arrival.failure;
        if (!arrival.window)
            return false;
        faults = check(*arrival.window);
        return true;
    });
    QVERIFY2(reached, qPrintable(QStringLiteral("%1: the screen was not reached (at %2): %3").arg(stop, location, failure)));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 (at %2):\n  %3").arg(stop, location, faults.join(QStringLiteral("\n  ")))));
}

// The tour's stops as rows of a data-driven test, one column "stop".
inline void addTourStopRows()
{
    QTest::addColumn<QString>("stop");
    for (const QString &stop : Tour::stopNames())
        QTest::newRow(qPrintable(stop)) << stop;
}

} // namespace kinu::testing
