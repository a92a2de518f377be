#include "postgres_storage.h"

#include "kinu_exception.h"

#include <QAtomicInteger>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace kinu::backend {

namespace {

QAtomicInteger<int> connectionCounter;

QString addConnection(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString database = url.path(QUrl::FullyDecoded).mid(1);
    if (!url.isValid() || database.isEmpty() || database.contains(QLatin1Char('/')))
        throw KinuException(QStringLiteral("storage: %1 is not a PostgreSQL URL (postgresql://USER@HOST:PORT/DATABASE)")
                                .arg(url.toString(QUrl::RemovePassword)));
    const QString name = QStringLiteral("kinu_postgres_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setDatabaseName(database);
    db.setHostName(url.host(QUrl::FullyDecoded));
    if (url.port() != -1)
        db.setPort(url.port());
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));
    QStringList options;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            db.setHostName(value);
        else if (key.contains(QLatin1Char(';')) || key.contains(QLatin1Char('=')) || value.contains(QLatin1Char(';')))
            throw KinuException(QStringLiteral("storage: the PostgreSQL option %1 cannot be passed on").arg(key));
        else
            options << key + QLatin1Char('=') + value;
    }
    // A serving thread waits for its connection: a database host that does not answer at all must not hold it
    // for ever (libpq's default), only until the next attempt.
    if (std::none_of(options.cbegin(), options.cend(), [](const QString &o) { return o.startsWith(QLatin1String("connect_timeout=")); }))
        options << QStringLiteral("connect_timeout=2");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return name;
}

SqlEngine postgresEngine()
{
    return SqlEngine{
        QStringLiteral("QPSQL"),
        QStringLiteral(":/migrations/postgresql"),
        // The migrations' "IF NOT EXISTS" would otherwise print a NOTICE on every start and admin command.
        {QStringLiteral("SET client_min_messages TO warning")},
        QStringLiteral("BEGIN"),
        // One lock number for this schema's migrations, held until the migrating transaction ends.
        QStringLiteral("SELECT pg_advisory_xact_lock(7340291)"),
        nullptr,
        // No cheap way to learn that another session committed: answers are read afresh every time.
        QString(),
        QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"),
        // Deleted rows stay in the tables' pages and in the WAL until VACUUM and WAL recycling (backend/README.md).
        QString(),
        // Advisory locks of this schema's own class (the migrations' lock is a one-key lock, another space).
        QStringLiteral("SELECT pg_advisory_xact_lock(7340292, ?)"),
    };
}

} // namespace

PostgresStorage::PostgresStorage(const QString &url)
    : SqlStorage(addConnection(url), postgresEngine(), QUrl(url).toString(QUrl::RemovePassword))
{
}

} // namespace kinu::backend
