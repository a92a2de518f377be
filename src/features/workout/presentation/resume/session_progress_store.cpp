/*
 * Keeps an unfinished workout session on disk as two JSON files joined by a random token, so that
 * the frequent write, the position, stays small. save() writes both files and remembers the token,
 * and savePosition() then rewrites the position alone under that token. load() lays the position
 * over the session, has the result checked and removes what cannot be used. A whole save and a
 * removal end in changed(), which reaches the listeners on a later turn of the event loop; a
 * position written alone tells nobody.
 */
#include "session_progress_store.h"

#include "kinu_exception.h"
#include "workout_logging.h"
#include "workout_session_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

namespace kinu {

namespace {

const QString kSessionKey = QStringLiteral("session");
// What the position file holds of a SessionProgress; the session file holds the rest.
const QStringList kPositionKeys = {QStringLiteral("exercise_index"), QStringLiteral("step"), QStringLiteral("seconds_left"),
                                   QStringLiteral("paused"), QStringLiteral("saved_at")};

// A key that `whole` lacks stays out of the part: inserting an undefined value into a QJsonObject
// removes the key.
QJsonObject positionPart(const QJsonObject &whole, const QString &session)
{
    QJsonObject part{{QStringLiteral("format"), SessionProgress::kFormat}, {kSessionKey, session}};
    for (const QString &key : kPositionKeys)
        part.insert(key, whole.value(key));
    return part;
}

std::optional<QJsonObject> readObject(const QString &path, QString &problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        problem = QStringLiteral("not JSON");
        return std::nullopt;
    }
    // Only a higher form is refused here. A missing or non-numeric one reads as 0 and passes, and
    // is left to the checks in read().
    if (const int format = document.object().value(QStringLiteral("format")).toInt(); format > SessionProgress::kFormat) {
        problem = QStringLiteral("written by a newer module (form %1)").arg(format);
        return std::nullopt;
    }
    return document.object();
}

} // namespace

// The position's path is derived from m_path, so m_path must stay declared before m_positionPath
// in the class: members are initialized in that order.
SessionProgressStore::SessionProgressStore(QString folder, std::chrono::hours maxAge)
    : m_path((folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder)
             + QStringLiteral("/workout-session.json")),
      m_positionPath(QFileInfo(m_path).absolutePath() + QStringLiteral("/workout-session-position.json")),
      m_maxAge(maxAge)
{
}

void SessionProgressStore::write(const QString &path, const QJsonObject &json) const
{
    if (QFileInfo(path).isDir())
        throw KinuException(QStringLiteral("The workout's progress cannot be kept: a folder is in the way at ") + path);
    // The result is not looked at: without the folder the open below fails, and that throws.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // Until commit() renames the new file into place, the old content stays, so a failure at any
    // of the three steps leaves the file at `path` as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw KinuException(QStringLiteral("The workout's progress cannot be kept: ") + file.errorString());
}

void SessionProgressStore::save(const SessionProgress &progress)
{
    // write() checks this too, but for the session file only after the position file has been
    // replaced; checked here, a folder in the way leaves both untouched.
    if (QFileInfo(m_path).isDir())
        throw KinuException(QStringLiteral("The workout's progress cannot be kept: a folder is in the way at ") + m_path);
    QJsonObject whole = progress.toJson();
    whole.insert(QStringLiteral("format"), SessionProgress::kFormat);
    const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The position first: until the session file names its token, the position of the session before is what a
    // reader would pair it with, and a stray position of this one is dropped as another session's.
    write(m_positionPath, positionPart(whole, session));
    // saved_at stays in the session file as well; the other position keys live in the position
    // file alone.
    QJsonObject sessionPart = whole;
    for (const QString &key : kPositionKeys)
        if (key != QLatin1String("saved_at"))
            sessionPart.remove(key);
    sessionPart.insert(kSessionKey, session);
    write(m_path, sessionPart);
    m_session = session;
    changed();
}

void SessionProgressStore::savePosition(const SessionProgress &progress)
{
    // The token is empty in a new store and after remove(), and load() does not set it. So a
    // session taken up after a restart is first written whole, under a new token.
    if (m_session.isEmpty() || !QFile::exists(m_path)) {
        save(progress);
        return;
    }
    write(m_positionPath, positionPart(progress.toJson(), m_session));
}

std::optional<SessionProgress> SessionProgressStore::read(QString &problem) const
{
    const std::optional<QJsonObject> stored = readObject(m_path, problem);
    if (!stored)
        return std::nullopt;
    QJsonObject whole = *stored;
    // This form keeps the position beside; an earlier module's (form 1) has everything in the one file.
    if (whole.value(QStringLiteral("format")).toInt() == SessionProgress::kFormat) {
        if (!QFile::exists(m_positionPath)) {
            problem = QStringLiteral("its position is missing");
            return std::nullopt;
        }
        const std::optional<QJsonObject> position = readObject(m_positionPath, problem);
        if (!position)
            return std::nullopt;
        if (position->value(kSessionKey) != whole.value(kSessionKey)) {
            problem = QStringLiteral("its position is another session's");
            return std::nullopt;
        }
        // The position's values win. saved_at thus becomes the time the position was last kept,
        // not the time the session started, and the age limit counts from there.
        for (const QString &key : kPositionKeys)
            whole.insert(key, position->value(key));
    }
    // Both a throw while parsing and a problem found in the parsed progress end as text in
    // `problem`, which load() logs before it removes the files.
    try {
        SessionProgress progress = SessionProgress::fromJson(whole);
        problem = progress.problem(WorkoutSessionController::kStepSeconds);
        if (problem.isEmpty())
            return progress;
    } catch (const std::exception &e) {
        problem = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

std::optional<SessionProgress> SessionProgressStore::load()
{
    const QFileInfo info(m_path);
    if (info.isDir()) {
        // std::exchange returns the old flag, so the first call logs and later ones are silent.
        if (!std::exchange(m_folderReported, true))
            qCWarning(lcWorkout) << "a folder is where the unfinished workout session is kept; nothing is kept there:" << m_path;
        return std::nullopt;
    }
    if (!info.exists())
        return std::nullopt;
    QString problem;
    std::optional<SessionProgress> progress = read(problem);
    if (progress)
        return progress;
    qCWarning(lcWorkout) << "an unfinished workout session could not be read and is dropped:" << problem;
    remove();
    return std::nullopt;
}

void SessionProgressStore::remove()
{
    bool removed = false;
    for (const QString &path : {m_path, m_positionPath}) {
        const QFileInfo info(path);
        if (!info.exists() || info.isDir())
            continue;
        if (QFile::remove(path))
            removed = true;
        else
            qCWarning(lcWorkout) << "the kept workout session cannot be removed";
    }
    // Cleared even when a file could not be removed, so the next savePosition() becomes a whole
    // save.
    m_session.clear();
    // Told only when a file really went. An offer being built calls load(), which may come here,
    // and changed() builds the offer again; a file that cannot be removed would otherwise keep
    // that going round.
    if (removed)
        changed();
}

// The store holds the listener weakly and the returned token is its only owner, so a caller that
// drops the token at once is never called. Expired entries are cleared out on each new
// registration.
std::shared_ptr<void> SessionProgressStore::onChange(std::function<void()> listener)
{
    auto kept = std::make_shared<std::function<void()>>(std::move(listener));
    std::erase_if(m_listeners, [](const auto &weak) { return weak.expired(); });
    m_listeners.push_back(kept);
    return kept;
}

void SessionProgressStore::changed()
{
    // Later, not now: a change comes from inside a holder's build or disposal, where others must not be rebuilt.
    for (const auto &weak : m_listeners)
        QTimer::singleShot(0, qApp, [weak] {
            // Locked when the timer fires, not when it is set: a listener whose token was dropped
            // in between is skipped.
            if (const auto listener = weak.lock())
                (*listener)();
        });
}

} // namespace kinu
