/*
 * Defines the workout log category, with debug messages off by default.
 */
#include "workout_logging.h"

Q_LOGGING_CATEGORY(lcWorkout, "kinu.workout", QtInfoMsg)
