// The host's "getResult" argument, a JSON text, fed whatever a host may send: it is read into the keys or refused
// with a KinuException, nothing else.
#include "kinu_exception.h"
#include "module_keys_reader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)kinu::readModuleKeys(QVariant(text));
    } catch (const kinu::KinuException &) {
    }
    return 0;
}
