#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kinu::backend {

// Checks the per-user tokens of X-Kinu-User-Token: JWTs signed with HMAC-SHA256 ("HS256") under one of the
// configured secrets (two while they are rotated), whose "sub" is the user the request is for and whose "exp" has
// not passed. Any other algorithm, "none" above all, is refused. Tokens and secrets never reach a message.
//
// An app sends the same token with every request of a session: the claims of a token whose signature was checked
// are kept (by the token's SHA-256), and only its times and subject are checked again. Checking a signature through
// libjwt cost about 40 µs a request (OpenSSL fetches its HMAC implementation on every call); a kept token costs a
// hash. Not thread-safe: each serving thread has its own.
class UserTokenVerifier {
public:
    // Larger tokens are refused unread: a real one is a few hundred bytes.
    static constexpr qsizetype maxTokenBytes = 4096;
    // How far the clock of the token's signer may be ahead of this one, for "exp" and "nbf".
    static constexpr qint64 clockSkewSeconds = 5;

    using Clock = std::function<qint64()>; // seconds since the epoch

    explicit UserTokenVerifier(QList<QByteArray> secrets, Clock now = {});

    bool enabled() const { return !m_secrets.isEmpty(); }
    // Empty when `token` admits a request for `userId`; otherwise the plain reason, fit for the 401 answer.
    QString refusal(const QByteArray &token, const QString &userId) const;

private:
    // What a token with a good signature says.
    struct Claims {
        QString subject;
        double expires = 0; // seconds since the epoch, as the token has them (fractions and all)
        std::optional<double> notBefore;
    };
    // The token's claims once its signature is checked; nullopt for any token that is not valid whatever the time
    // and the user.
    std::optional<Claims> verifiedClaims(const QByteArray &token) const;
    QString refusal(const Claims &claims, const QString &userId) const;

    // The secret whose HMAC-SHA256 of the token's signed part is its signature, compared in constant time; null
    // when none is.
    const QByteArray *signingSecret(const QByteArray &token) const;

    QList<QByteArray> m_secrets;
    Clock m_now;
    static constexpr qsizetype maxKeptTokens = 4096; // then they are dropped and checked anew
    mutable QHash<QByteArray, Claims> m_kept;         // by SHA-256 of the token
};

} // namespace kinu::backend
