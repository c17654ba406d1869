#pragma once

// The app module's default entry point. The host reaches the module only
// through the embedding interface in host_interface.h; that interface calls
// this when it creates the view.

#include <QSize>
#include <QStringList>

#include <memory>

class QWidget;

namespace qor {

// Runs the app's start-up with the host's command-line arguments (UTF-8,
// without the program's path; a "qor:" link given at start is among them)
// and returns the root view, which fills the host window's client area of
// `viewSize` (logical pixels at `viewRatio`, when the host knows it).
std::unique_ptr<QWidget> appEntry(const QStringList& arguments, QSize viewSize = {}, qreal viewRatio = 1.0);

}  // namespace qor
