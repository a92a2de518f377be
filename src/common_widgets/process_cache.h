#pragma once

#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <algorithm>

namespace kinu {

// Things made once per process for equal arguments (blurred shadows), shared by every thread, kept up to a
// capacity in kilobytes; the least used go first. Two threads asking for one new key may both make it.
template<class T>
class ProcessCache {
public:
    explicit ProcessCache(qsizetype capacityKb) : m_cache(capacityKb) {}

    // The thing for `key` (every argument that shapes it), made by `make()` on first use; `sizeKb(thing)` is what
    // keeping it costs.
    template<class Make, class SizeKb>
    T get(const QString &key, Make make, SizeKb sizeKb)
    {
        {
            QMutexLocker lock(&m_mutex);
            if (const T *cached = m_cache.object(key))
                return *cached;
        }
        T made = make();
        QMutexLocker lock(&m_mutex);
        m_cache.insert(key, new T(made), std::max<qsizetype>(1, sizeKb(made)));
        return made;
    }

private:
    QMutex m_mutex;
    QCache<QString, T> m_cache;
};

} // namespace kinu
