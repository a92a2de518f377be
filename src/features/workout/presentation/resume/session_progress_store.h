#pragma once

#include "container.h"
#include "session_progress.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kinu {

// Where the device keeps an unfinished workout session, in the module's application data folder: the session
// (whose it is and the workout, several kilobytes) is written once when it starts, and where it stands (the step,
// its seconds left, paused or not; a few dozen bytes) in a file of its own beside it whenever that is kept. A
// token written in both ties the position to its session. Each file is written whole or not at all: a new file is
// written beside it, then renamed over it. The single file an earlier module wrote (the whole SessionProgress) is
// still read.
//
// A file that cannot be read as a session this module can resume (cut short, not JSON, another form, written by
// a newer module, a position of another session) is removed on reading, with one log line; reading never fails. A
// folder where the file should be is left alone: nothing is kept there, which one log line says.
class SessionProgressStore {
public:
    // `folder` empty: the platform's application data folder. A session older than `maxAge` is not offered.
    explicit SessionProgressStore(QString folder = {}, std::chrono::hours maxAge = std::chrono::hours(24));

    QString path() const { return m_path; }
    QString positionPath() const { return m_positionPath; }
    std::chrono::hours maxAge() const { return m_maxAge; }

    // Keeps `progress` as a new session, replacing what was kept. Fails with a KinuException when it cannot be
    // written; what was kept stays.
    void save(const SessionProgress &progress);
    // Keeps where the session saved last stands now (its workout and user are not written again); a whole save
    // when none was saved by this store. Fails like save().
    void savePosition(const SessionProgress &progress);
    // The kept session when there is one that can be resumed, whoever it belongs to and however old it is.
    std::optional<SessionProgress> load();
    void remove();

    // Called on a later turn of the event loop whenever what is kept may have changed: a session saved anew,
    // removed, or one that played ended (`changed()`), so an offer built from the store follows it. Ends with the
    // returned token.
    [[nodiscard]] std::shared_ptr<void> onChange(std::function<void()> listener);
    void changed();

private:
    void write(const QString &path, const QJsonObject &json) const;
    std::optional<SessionProgress> read(QString &problem) const;

    QString m_path;
    QString m_positionPath;
    std::chrono::hours m_maxAge;
    QString m_session; // the token of the session this store saved last
    bool m_folderReported = false;
    std::vector<std::weak_ptr<std::function<void()>>> m_listeners;
};

// The module's store, in the platform's folder; tests override it with one in a folder of their own.
inline const Provider<std::shared_ptr<SessionProgressStore>> sessionProgressStoreProvider(
    "sessionProgressStoreProvider", Lifetime::KeepAlive, [](Ref &) { return std::make_shared<SessionProgressStore>(); });

} // namespace kinu
