#include "user_token_verifier.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMessageAuthenticationCode>

#include <cstdlib>
#include <jwt.h>
#include <memory>
#include <optional>

namespace kinu::backend {

namespace {

struct JwtDeleter {
    void operator()(jwt_t *jwt) const { jwt_free(jwt); }
};
using JwtHandle = std::unique_ptr<jwt_t, JwtDeleter>;

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// A time claim (a NumericDate: seconds since the epoch, any JSON number, fractions allowed). Absent when the token
// does not hold it; Invalid when it holds something other than a number (a text, a boolean, null).
struct TimeClaim {
    enum { Absent, Number, Invalid } kind = Absent;
    double seconds = 0;
};

TimeClaim timeClaim(const QJsonObject &claims, QLatin1String name)
{
    const QJsonValue value = claims.value(name);
    if (value.isUndefined())
        return {};
    if (!value.isDouble())
        return {TimeClaim::Invalid, 0};
    return {TimeClaim::Number, value.toDouble()};
}

// Every claim of the token, as the JSON object its payload holds.
QJsonObject claimsOf(jwt_t *jwt)
{
    char *text = jwt_get_grants_json(jwt, nullptr);
    if (!text)
        return {};
    const QJsonObject claims = QJsonDocument::fromJson(QByteArray(text)).object();
    std::free(text);
    return claims;
}

const QString notValid = QStringLiteral("the user token is not valid");

} // namespace

UserTokenVerifier::UserTokenVerifier(QList<QByteArray> secrets, Clock now) : m_secrets(std::move(secrets)), m_now(std::move(now))
{
    if (!m_now)
        m_now = [] { return QDateTime::currentSecsSinceEpoch(); };
}

const QByteArray *UserTokenVerifier::signingSecret(const QByteArray &token) const
{
    // libjwt checks the signature too, but does not promise to compare it in constant time; the check here does,
    // so a forger learns nothing from how long a refusal takes.
    const qsizetype lastDot = token.lastIndexOf('.');
    if (lastDot <= 0)
        return nullptr;
    const QByteArray::FromBase64Result signature = QByteArray::fromBase64Encoding(
        token.mid(lastDot + 1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.isEmpty())
        return nullptr;
    const QByteArrayView signedPart(token.constData(), lastDot);
    const QByteArray *found = nullptr;
    for (const QByteArray &secret : m_secrets) {
        const QByteArray expected = QMessageAuthenticationCode::hash(signedPart.toByteArray(), secret, QCryptographicHash::Sha256);
        if (sameBytes(expected, signature.decoded) && !found)
            found = &secret;
    }
    return found;
}

QString UserTokenVerifier::refusal(const QByteArray &token, const QString &userId) const
{
    if (token.isEmpty())
        return QStringLiteral("a user token is required (header X-Kinu-User-Token)");
    if (token.size() > maxTokenBytes || token.count('.') != 2)
        return notValid;
    // Keyed by a digest: a lookup compares digests, which tell nothing about the bytes of a kept token.
    const QByteArray digest = QCryptographicHash::hash(token, QCryptographicHash::Sha256);
    if (const auto kept = m_kept.constFind(digest); kept != m_kept.constEnd())
        return refusal(*kept, userId);
    const std::optional<Claims> claims = verifiedClaims(token);
    if (!claims)
        return notValid;
    if (m_kept.size() >= maxKeptTokens)
        m_kept.clear();
    m_kept.insert(digest, *claims);
    return refusal(*claims, userId);
}

std::optional<UserTokenVerifier::Claims> UserTokenVerifier::verifiedClaims(const QByteArray &token) const
{
    const QByteArray *secret = signingSecret(token);
    if (!secret)
        return std::nullopt;
    jwt_t *decoded = nullptr;
    if (jwt_decode(&decoded, token.constData(), reinterpret_cast<const unsigned char *>(secret->constData()), int(secret->size())) != 0
        || !decoded)
        return std::nullopt;
    const JwtHandle jwt(decoded);
    // The header names the algorithm: only the one whose secret was just checked is taken.
    if (jwt_get_alg(jwt.get()) != JWT_ALG_HS256)
        return std::nullopt;
    const QJsonObject claims = claimsOf(jwt.get());
    const QJsonValue subject = claims.value(QLatin1String("sub"));
    const TimeClaim expires = timeClaim(claims, QLatin1String("exp"));
    const TimeClaim notBefore = timeClaim(claims, QLatin1String("nbf"));
    if (!subject.isString() || expires.kind != TimeClaim::Number || notBefore.kind == TimeClaim::Invalid)
        return std::nullopt;
    return Claims{subject.toString(), expires.seconds,
                  notBefore.kind == TimeClaim::Number ? std::optional<double>(notBefore.seconds) : std::nullopt};
}

QString UserTokenVerifier::refusal(const Claims &claims, const QString &userId) const
{
    // In floating point: a claim near 2^63 (or beyond) cannot overflow, and a fraction of a second counts.
    const double now = double(m_now());
    if (claims.expires + double(clockSkewSeconds) <= now)
        return QStringLiteral("the user token has expired");
    if (claims.notBefore && *claims.notBefore > now + double(clockSkewSeconds))
        return notValid;
    if (claims.subject != userId)
        return QStringLiteral("the user token is for another user");
    return {};
}

} // namespace kinu::backend
