#pragma once

#include <QLoggingCategory>

// The workout feature's own area (kinu.workout): its session kept on the device.
Q_DECLARE_LOGGING_CATEGORY(lcWorkout)
