#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

class AppRoot;

struct StartupOptions {
  QStringList arguments;
  // Told the name of each step as it begins (tests follow the order).
  std::function<void(const QString& step)> onStep;
  // Builds the root view of the last step.
  std::function<QWidget*()> rootView;
  // The size (logical pixels) and pixel ratio the root view will have, when
  // the host knows them: the first page's backdrop is drawn ahead for them.
  QSize viewSize;
  qreal viewRatio = 1.0;
};

// The module's start-up: brings the app-wide singletons into a defined state
// in a fixed order, then puts the root view into `root`. Everything the first
// frame needs is ready before the root view runs; the rest goes on in the
// background.
QCoro::Task<> runStartup(StartupOptions options, QPointer<AppRoot> root);

// The start-up link: a single argument that begins with "qor:" (any case).
std::optional<QString> startupLinkOf(const QStringList& arguments);

}  // namespace qor
