/*
 * Defines the module's logging categories under the "kinu." prefix; with QtWarningMsg as the
 * threshold, debug and info messages stay off until a rule enables them.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcContainer, "kinu.container", QtWarningMsg)
Q_LOGGING_CATEGORY(lcChannel, "kinu.channel", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRouter, "kinu.router", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTheme, "kinu.theme", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApi, "kinu.api", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMedia, "kinu.media", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBackend, "kinu.backend", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDevice, "kinu.device", QtWarningMsg)
