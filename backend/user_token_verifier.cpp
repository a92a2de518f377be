#include "user_token_verifier.h"

#include <QCryptographicHash>
#include <QDateTime>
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

// A claim that must be a whole number of seconds. libjwt's jwt_get_grant_int gives 0 for a claim of any other
// kind ("exp":"soon", "nbf":1.5e9), so the claim's own JSON is read instead.
struct NumericClaim {
    std::optional<qint64> value; // nullopt when the claim is missing
    bool malformed = false;      // there, but not a whole number that fits in 64 bits
};

NumericClaim numericClaim(jwt_t *jwt, const char *name)
{
    const std::unique_ptr<char, decltype(&std::free)> json(jwt_get_grants_json(jwt, name), &std::free);
    if (!json)
        return {};
    bool whole = false;
    const qint64 value = QByteArray(json.get()).toLongLong(&whole);
    if (!whole)
        return {std::nullopt, true};
    return {value, false};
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
    const char *subject = jwt_get_grant(jwt.get(), "sub");
    const NumericClaim expires = numericClaim(jwt.get(), "exp");
    const NumericClaim notBefore = numericClaim(jwt.get(), "nbf");
    if (!subject || !expires.value || expires.malformed || notBefore.malformed)
        return std::nullopt;
    return Claims{QString::fromUtf8(subject), *expires.value, notBefore.value};
}

QString UserTokenVerifier::refusal(const Claims &claims, const QString &userId) const
{
    const qint64 now = m_now();
    // Written so that no claim takes part in a sum: any 64-bit value is a valid claim, and "exp" at its largest
    // would overflow one.
    if (claims.expires <= now - clockSkewSeconds)
        return QStringLiteral("the user token has expired");
    if (claims.notBefore && *claims.notBefore > now + clockSkewSeconds)
        return notValid;
    if (claims.subject != userId)
        return QStringLiteral("the user token is for another user");
    return {};
}

} // namespace kinu::backend
