#pragma once

#include <QString>

namespace kinu {

// Where an assessment question names the body side ("Balance on your {side} leg").
inline const QString kSideMark = QStringLiteral("{side}");

} // namespace kinu
