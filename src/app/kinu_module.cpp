/*
 * Forwards the host's calls to a ModuleRuntime made in the constructor, so the channel works
 * before start().
 */
#include "kinu/kinu_module.h"

#include "module_runtime.h"

namespace kinu {

KinuModule::KinuModule(QObject *parent) : QObject(parent), m_runtime(std::make_unique<ModuleRuntime>())
{
    connect(m_runtime.get(), &ModuleRuntime::firstFrame, this, &KinuModule::firstFrame);
}

// Defined here because unique_ptr needs the complete ModuleRuntime, which the header only
// declares.
KinuModule::~KinuModule() = default;

MethodChannel &KinuModule::channel() { return m_runtime->channel(); }

void KinuModule::start(QSize size) { m_runtime->start(size); }

QQuickWindow *KinuModule::window() const { return m_runtime->window(); }

} // namespace kinu
