#pragma once

#include <QString>

#include <coroutine>
#include <utility>
#include <vector>

namespace kinu {

// Coroutines suspended until one outcome is known (a player opening its media): settle() resumes them all with
// the outcome, an error text that is empty on success.
//
// The outcome is handed to each waiting coroutine by value, so a coroutine never needs the owner again after it
// resumes (the owner may be gone by then). Use a named awaiter: g++ 12 destroys a temporary awaiter inside a
// co_await expression twice.
class OutcomeWaiters {
public:
    struct Awaiter {
        OutcomeWaiters &waiters;
        QString error;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { waiters.m_waiting.emplace_back(handle, &error); }
        QString await_resume() { return error; }
    };

    Awaiter awaiter() { return Awaiter{*this, {}}; }
    bool empty() const { return m_waiting.empty(); }

    // Resumes every waiting coroutine with `error`. A resumed coroutine may destroy the owner of this object, so
    // nothing here is touched after the first resumption.
    void settle(const QString &error)
    {
        const QString outcome = error; // `error` may belong to the owner
        for (auto [handle, out] : std::exchange(m_waiting, {})) {
            *out = outcome;
            handle.resume();
        }
    }

private:
    std::vector<std::pair<std::coroutine_handle<>, QString *>> m_waiting;
};

} // namespace kinu
