#include "access_log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcAccess, "kinu.backend.access", QtInfoMsg)

namespace kinu::backend {

namespace {
QByteArray randomKey()
{
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), key.size() / int(sizeof(quint32)));
    return key;
}
} // namespace

AccessLog::AccessLog(QByteArray userKey, bool json) : m_userKey(userKey.isEmpty() ? randomKey() : std::move(userKey)), m_json(json) {}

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
    return QStringLiteral("%1 %2 %3 %4 B %5 ms user=%6")
        .arg(QString::fromLatin1(r.method), r.path)
        .arg(r.status)
        .arg(r.bytes)
        .arg(r.milliseconds, 0, 'f', 3)
        .arg(userHash(r.userId));
}

void AccessLog::write(const AccessRecord &record) const
{
    if (lcAccess().isInfoEnabled())
        qCInfo(lcAccess).noquote() << message(record);
}

} // namespace kinu::backend
