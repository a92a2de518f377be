/*
 * Turns answered requests into log lines and gathers them in memory, so that many requests share
 * one write. write() has message() build the text, appends the formatted line to m_pending and
 * starts a single-shot timer. flush() empties the buffer when that timer fires, when the next line
 * would not fit, or on destruction. Nothing here takes a lock, so an instance and its timer belong
 * to one thread.
 */
#include "access_log.h"

#include "log_format.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcAccess, "kinu.backend.access", QtInfoMsg)

namespace kinu::backend {

namespace {
QByteArray randomKey()
{
    // Left uninitialised because fillRange() overwrites it whole: 32 bytes are 8 values of 4
    // bytes.
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), key.size() / int(sizeof(quint32)));
    return key;
}
} // namespace

namespace {
constexpr qsizetype maxPendingBytes = 4096; // PIPE_BUF: written at once even into a pipe
} // namespace

AccessLog::AccessLog(QByteArray userKey, bool json) : m_userKey(userKey.isEmpty() ? randomKey() : std::move(userKey)), m_json(json)
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(50);
    m_flushTimer.callOnTimeout([this] { flush(); });
}

AccessLog::~AccessLog() { flush(); }

void AccessLog::flush()
{
    // Stopped on an early flush too, so that the next line starts a full 50 ms of its own.
    m_flushTimer.stop();
    if (m_pending.isEmpty())
        return;
    writeLogLines(m_pending);
    m_pending.clear();
}

QString AccessLog::userHash(const QString &userId) const
{
    if (userId.isEmpty())
        return QStringLiteral("-");
    return QString::fromLatin1(QMessageAuthenticationCode::hash(userId.toUtf8(), m_userKey, QCryptographicHash::Sha256).toHex().left(16));
}

QString AccessLog::message(const AccessRecord &r) const
{
    if (m_json)
        return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("method"), QString::fromLatin1(r.method)},
                                                           {QStringLiteral("path"), r.path},
                                                           {QStringLiteral("status"), r.status},
                                                           {QStringLiteral("bytes"), r.bytes},
                                                           {QStringLiteral("ms"), qRound(r.milliseconds * 1000) / 1000.0},
                                                           {QStringLiteral("user"), userHash(r.userId)}})
                                     .toJson(QJsonDocument::Compact));
    // Put together piece by piece: a line per request is worth the few microseconds QString::arg() would add.
    QString line;
    line.reserve(r.path.size() + 64);
    line += QLatin1StringView(r.method);
    line += u' ';
    line += r.path;
    line += u' ';
    line += QString::number(r.status);
    line += u' ';
    line += QString::number(r.bytes);
    line += QLatin1StringView(" B ");
    line += QString::number(r.milliseconds, 'f', 3);
    line += QLatin1StringView(" ms user=");
    line += userHash(r.userId);
    return line;
}

void AccessLog::write(const AccessRecord &record)
{
    // Asked first, so that a disabled category costs neither the formatting nor the HMAC.
    if (!lcAccess().isInfoEnabled())
        return;
    const QByteArray line = formattedLogLine(QtInfoMsg, lcAccess().categoryName(), message(record));
    if (line.isNull()) {
        qCInfo(lcAccess).noquote() << message(record);
        return;
    }
    // With 4000 bytes pending, a line of 150 would make 4150, so the 4000 go out first. A line is
    // never split, even one longer than the limit.
    if (m_pending.size() + line.size() > maxPendingBytes)
        flush();
    m_pending += line;
    // Later lines leave a running timer alone: restarting it would put off the first line for as
    // long as requests kept coming.
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

} // namespace kinu::backend
