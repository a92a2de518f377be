#pragma once

#include <QString>
#include <exception>
#include <string>

namespace kinu {

// The one failure type of the module. Repositories, decoders and the host channel all fail with it;
// the message is what a user or a host may be shown, so it never carries a secret.
class KinuException : public std::exception {
public:
    explicit KinuException(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The text form of a caught failure: a KinuException's message, another exception's what(), or a fixed text.
QString describeException(std::exception_ptr failure);

} // namespace kinu
