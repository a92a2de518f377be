#pragma once

#include "kinu_exception.h"

#include <QCoroTask>

namespace kinu::testing {

// What a task gave: its value, or the message of its failure.
template<class T>
struct TaskOutcome {
    T value{};
    bool failed = false;
    QString message;
};

template<>
struct TaskOutcome<void> {
    bool failed = false;
    QString message;
};

template<class T>
QCoro::Task<TaskOutcome<T>> captureTaskOutcome(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.failed = true;
        outcome.message = describeException(std::current_exception());
    }
    co_return outcome;
}

// Runs the event loop until the task is done; failures are captured, since QCoro::waitFor would never return
// from a task that throws.
template<class T>
TaskOutcome<T> outcomeOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(captureTaskOutcome(std::move(task)));
}

} // namespace kinu::testing
