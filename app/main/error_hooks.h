#pragma once

#include <QApplication>

#include <exception>

namespace qor {

// The application object of the module: an error thrown while Qt delivers an
// event (building, laying out, painting a view) is logged and the app keeps running.
class QorApplication : public QApplication {
  Q_OBJECT
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

// The two global hooks: errors of the UI toolkit's event delivery ("[QOR] Qt
// error: ...") and errors nothing else caught ("[QOR] Unhandled error: ..."
// with a stack trace). Both log and keep the app running.
void installErrorHooks();
// What the toolkit hook logs for an error (tests call it directly).
void reportToolkitError(std::exception_ptr error);

}  // namespace qor
