#pragma once

#include <QLoggingCategory>

// One category per area; enable with QT_LOGGING_RULES="kinu.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcContainer)
Q_DECLARE_LOGGING_CATEGORY(lcChannel)
Q_DECLARE_LOGGING_CATEGORY(lcRouter)
Q_DECLARE_LOGGING_CATEGORY(lcTheme)
Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
