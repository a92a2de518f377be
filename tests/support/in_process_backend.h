#pragma once

// The reference backend running inside the test's process: in-memory database, seed content, a temporary media
// folder, listening on a port of its own choosing (never a port probed as free: parallel tests take those).

#include "backend_server.h"
#include "content.h"
#include "sqlite_storage.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

#include <optional>

namespace kinu::testing {

class InProcessBackend {
public:
    // False when it cannot listen. Media come from `mediaDir`, or from an empty temporary folder.
    bool start(const QString &apiKey, const QString &mediaDir = {})
    {
        if (mediaDir.isEmpty() && !media.isValid())
            return false;
        backend::BackendConfig config;
        config.port = 0;
        config.database = QStringLiteral(":memory:");
        config.apiKeys = {apiKey};
        config.mediaDir = mediaDir.isEmpty() ? media.path() : mediaDir;
        config.userTokenSecrets = userTokenSecrets;
        server = std::make_unique<backend::BackendServer>(config, backend::Content::load(QStringLiteral(":/seed")),
                                                          backend::openStorage(config.database));
        server->listen();
        return server->port() != 0;
    }

    // Writes a small file for every media address of the seed content into the media folder, so the backend serves
    // them all (videos, pictures and voice clips); false when one cannot be written.
    bool serveSeedMedia()
    {
        for (const backend::MediaItem &item : backend::Content::load(QStringLiteral(":/seed")).mediaManifest()) {
            const QString path = media.filePath(item.path);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(item.kind.toUtf8() + ": " + item.text.toUtf8());
        }
        return true;
    }

    // The backend's JSON answer to a GET of `path` with `query`, asked directly with `apiKey` (not through the
    // module); an empty object when none came within 10 s.
    QJsonObject get(const QString &path, const QUrlQuery &query, const QString &apiKey)
    {
        QUrl url(server->url().toString() + path);
        url.setQuery(query);
        QNetworkRequest request(url);
        request.setRawHeader("authorization", "Apikey " + apiKey.toLatin1());
        QNetworkAccessManager network;
        const std::unique_ptr<QNetworkReply> reply(network.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The keys a host sends to open the module on `startingPage` for `userId` against this backend with `apiKey`.
    QJsonObject keys(const QString &apiKey, const QString &userId, const QString &startingPage,
                     std::optional<int> assessmentId = std::nullopt) const
    {
        QJsonObject keys{{"apiKey", apiKey}, {"userId", userId}, {"apiBaseUrl", server->url().toString()}, {"startingPage", startingPage}};
        if (assessmentId)
            keys.insert("assessmentId", *assessmentId);
        return keys;
    }

    QTemporaryDir media;
    // Set before start(): the backend then asks every request for a user's data for that user's token.
    QList<QByteArray> userTokenSecrets;
    std::unique_ptr<backend::BackendServer> server;
};

} // namespace kinu::testing
