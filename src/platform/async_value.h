#pragma once

#include "kinu_exception.h"

#include <exception>
#include <optional>

namespace kinu {

// The state of an asynchronous holder: loading, data or error. While it reloads after an invalidation it keeps
// the previous data or error and says it is refreshing, so screens can keep showing what they had.
template<class T>
class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_value = std::move(value);
        v.m_loading = false;
        return v;
    }
    static AsyncValue error(std::exception_ptr failure)
    {
        AsyncValue v;
        v.m_error = std::move(failure);
        v.m_loading = false;
        return v;
    }

    // Loading again, carrying what `previous` held.
    AsyncValue refreshingFrom(const AsyncValue &previous) const
    {
        AsyncValue v = previous;
        v.m_loading = true;
        return v;
    }

    // Loading with nothing to show yet.
    bool isLoading() const { return m_loading && !m_value && !m_error; }
    // Loading again while still holding earlier data or an earlier error.
    bool isRefreshing() const { return m_loading && (m_value || m_error); }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }
    const std::optional<T> &value() const { return m_value; }
    std::exception_ptr errorPtr() const { return m_error; }
    QString errorMessage() const { return m_error ? describeException(m_error) : QString(); }

    bool operator==(const AsyncValue &o) const
    {
        return m_loading == o.m_loading && m_value == o.m_value && m_error == o.m_error;
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_loading = true;
};

} // namespace kinu
