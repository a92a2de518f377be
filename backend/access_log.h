#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>
#include <QTimer>

// One line per answered request; on at info level by default, off with QT_LOGGING_RULES="kinu.backend.access=false".
Q_DECLARE_LOGGING_CATEGORY(lcAccess)

namespace kinu::backend {

// One answered request, as the access log tells it.
struct AccessRecord {
    QByteArrayView method;
    QString path; // without the query: user ids and equipment choices travel there
    int status = 0;
    qint64 bytes = 0; // of the answer's body
    double milliseconds = 0;
    QString userId; // empty when the request is for no user; only its keyed hash is written
};

// Writes the access log through lcAccess: text ("GET /api/v1/... 200 54 B 0.08 ms user=HASH") or, with
// --log-format json, a JSON object that the JSON log handler (log_format.h) merges into its line. Never the API
// key, the user token, nor a user id in the clear: a user shows as a keyed hash, the same for the same user within
// a process (or across processes sharing --log-user-key), and no use for finding the id without the key.
//
// Behind the executable's own log handler (log_format.h) the lines of one serving thread are gathered and written
// together, up to 4 KiB at once and at the latest 50 ms after the first (a write(2) per request cost more than the
// line itself); a process killed outright loses at most those 50 ms of lines, a stopping one writes them all.
class AccessLog {
public:
    AccessLog(QByteArray userKey, bool json);
    ~AccessLog();
    AccessLog(const AccessLog &) = delete;
    AccessLog &operator=(const AccessLog &) = delete;

    void write(const AccessRecord &record);
    // Writes the gathered lines now.
    void flush();
    // The first 16 hex digits of HMAC-SHA256(key, user id); "-" for no user.
    QString userHash(const QString &userId) const;
    // The line's message as it goes to lcAccess.
    QString message(const AccessRecord &record) const;

private:
    QByteArray m_userKey;
    bool m_json;
    QByteArray m_pending; // whole lines not yet written
    QTimer m_flushTimer;
};

} // namespace kinu::backend
