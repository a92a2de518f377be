#pragma once

#include <QGuiApplication>

namespace kinu {

// The program's QGuiApplication, or null in a program that made only a QCoreApplication (the backend's tools, tests
// without a window). Qt's qGuiApp casts whatever application there is, so there it would be a QCoreApplication
// taken for a QGuiApplication.
inline QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

} // namespace kinu
