/*
 * Defines the equipment record and the table tying its members to their keys; both keys are
 * required, with no default given.
 */
#pragma once

#include "record.h"

#include <QString>

namespace kinu {

// One piece of equipment.
struct Equipment {
    int id = 0;
    QString label;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("id", "id", &Equipment::id),
                                              required("label", "label", &Equipment::label));
        return f;
    }
    KINU_RECORD(Equipment)
};

} // namespace kinu
