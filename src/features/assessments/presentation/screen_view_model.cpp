#include "screen_view_model.h"

#include "kinu_exception.h"
#include "qml_container.h"

namespace kinu {

ScreenViewModel::ScreenViewModel(QObject *parent) : QObject(parent) {}

void ScreenViewModel::attach(Container &container)
{
    if (m_container)
        return;
    m_container = &container;
    onAttached();
}

void ScreenViewModel::componentComplete()
{
    if (m_container)
        return;
    try {
        attach(containerOf(this));
    } catch (const KinuException &failure) {
        // A screen outside the module's engine has nothing to show; say why instead of showing nothing.
        setStatus(Error, failure.message());
    }
}

void ScreenViewModel::setStatus(Status status, const QString &errorMessage)
{
    if (m_status == status && m_errorMessage == errorMessage)
        return;
    m_status = status;
    m_errorMessage = errorMessage;
    emit statusChanged();
}

} // namespace kinu
