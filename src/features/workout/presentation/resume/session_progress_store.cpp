/*
 * Saves, reads and removes one JSON file that holds an unfinished session. Saving reports failure
 * by an exception, while loading gathers every reason for refusal into one text, logs it, removes
 * the file and returns nothing.
 */
#include "session_progress_store.h"

#include "kinu_exception.h"
#include "workout_logging.h"
#include "workout_session_controller.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

namespace kinu {

SessionProgressStore::SessionProgressStore(QString folder, std::chrono::hours maxAge)
    : m_path((folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder)
             + QStringLiteral("/workout-session.json")),
      m_maxAge(maxAge)
{
}

void SessionProgressStore::save(const SessionProgress &progress) const
{
    // QSaveFile does not create missing folders, so the folder is made first.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    const QByteArray json = QJsonDocument(progress.toJson()).toJson(QJsonDocument::Compact);
    // The steps run in order and stop at the first failure; a short write counts as one. The old
    // file is replaced only by commit(), so it survives a failed open or write.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw KinuException(QStringLiteral("The workout's progress cannot be kept: ") + file.errorString());
}

std::optional<SessionProgress> SessionProgressStore::load() const
{
    QFile file(m_path);
    if (!file.exists())
        return std::nullopt;
    QString problem;
    std::optional<SessionProgress> progress;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // A missing or non-numeric format reads as 0 and passes the check for newer forms, which
        // leaves judging it to fromJson().
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            problem = QStringLiteral("not JSON");
        } else if (const int format = document.object().value(QStringLiteral("format")).toInt(); format > SessionProgress::kFormat) {
            problem = QStringLiteral("written by a newer module (form %1)").arg(format);
        } else {
            try {
                progress = SessionProgress::fromJson(document.object());
                // Content that parses can still be refused here; an empty text means that the
                // session can be resumed.
                problem = progress->problem(WorkoutSessionController::kStepSeconds);
            } catch (const std::exception &e) {
                problem = QString::fromUtf8(e.what());
            }
        }
    }
    // The text decides and not the optional, which may hold a parsed session that was found
    // unusable.
    if (problem.isEmpty())
        return progress;
    qCWarning(lcWorkout) << "an unfinished workout session could not be read and is dropped:" << problem;
    remove();
    return std::nullopt;
}

void SessionProgressStore::remove() const
{
    // A file that is already gone is no failure, so removing twice is harmless.
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        qCWarning(lcWorkout) << "the kept workout session cannot be removed";
}

} // namespace kinu
