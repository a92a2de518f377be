/*
 * Turns a stored exception into text by rethrowing it and matching its type.
 */
#include "kinu_exception.h"

namespace kinu {

QString describeException(std::exception_ptr failure)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so null must return first.
    if (!failure)
        return QStringLiteral("Unknown error");
    try {
        std::rethrow_exception(failure);
    } catch (const KinuException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace kinu
