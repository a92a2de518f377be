#pragma once

#include "models/module_keys_update.h"

#include <QVariant>

namespace kinu {

// Reads the host's "getResult" argument, a JSON text of an object, into the update the keys holder takes. Throws
// KinuException naming what is wrong (not a text, not JSON, a key of the wrong type) and what the host sent.
// The host's method that hands the module its keys, and names them in decoding errors.
inline constexpr const char *kKeysMethod = "getResult";

ModuleKeysUpdate readModuleKeys(const QVariant &arguments);

} // namespace kinu
