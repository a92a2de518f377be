#pragma once

// The confirm screen's view model on a real router, over the fake repository on the virtual clock.

#include "fake_assessments_repository.h"

#include "assessment_confirm_controller.h"
#include "assessment_confirm_view_model.h"
#include "route_provider.h"

#include <QAbstractItemModel>

#include <memory>

namespace kinu::testing {

inline const QString kConfirm = QStringLiteral("/assessment-confirm-screen");

// Pushes `below` and then the confirm screen with `input`, and gives a view model that page's route.
inline std::unique_ptr<AssessmentConfirmViewModel> openConfirm(Harness &h, const QStringList &below, const InitialAssessmentsConfirm &input)
{
    const auto router = h.container->read(routeProvider);
    for (const QString &location : below)
        router->push(location);
    router->push(kConfirm, std::any(input));
    auto vm = std::make_unique<AssessmentConfirmViewModel>();
    vm->attach(*h.container);
    vm->setPageKey(int(router->pages().last().key));
    return vm;
}

inline QStringList locations(const Router &router)
{
    QStringList list;
    for (const Page &page : router.pages())
        list << page.location;
    return list;
}

inline AssessmentConfirmState stateOf(Harness &h, const Assessment &a)
{
    return h.container->read(assessmentConfirmControllerProvider(a));
}

// The value of the role named `role` in row `row`, as a view reads it.
inline QVariant roleData(const QAbstractItemModel &model, int row, const QByteArray &role)
{
    return model.data(model.index(row, 0), model.roleNames().key(role, -1));
}

} // namespace kinu::testing
