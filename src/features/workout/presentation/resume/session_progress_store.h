#pragma once

#include "container.h"
#include "session_progress.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace kinu {

// The one file where the device keeps an unfinished workout session (SessionProgress as JSON), in the module's
// application data folder. Written whole or not at all: a new file is written beside it, then renamed over it.
// A file that cannot be read as a session this module can resume (cut short, not JSON, another form, written by
// a newer module) is removed on reading, with one log line; reading never fails.
class SessionProgressStore {
public:
    // `folder` empty: the platform's application data folder. A session older than `maxAge` is not offered.
    explicit SessionProgressStore(QString folder = {}, std::chrono::hours maxAge = std::chrono::hours(24));

    QString path() const { return m_path; }
    std::chrono::hours maxAge() const { return m_maxAge; }

    // Replaces the kept session. Fails with a KinuException when the file cannot be written; what was kept stays.
    void save(const SessionProgress &progress) const;
    // The kept session when there is one that can be resumed, whoever it belongs to and however old it is.
    std::optional<SessionProgress> load() const;
    void remove() const;

private:
    QString m_path;
    std::chrono::hours m_maxAge;
};

// The module's store, in the platform's folder; tests override it with one in a folder of their own.
inline const Provider<std::shared_ptr<SessionProgressStore>> sessionProgressStoreProvider(
    "sessionProgressStoreProvider", Lifetime::KeepAlive, [](Ref &) { return std::make_shared<SessionProgressStore>(); });

} // namespace kinu
