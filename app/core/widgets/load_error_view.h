#pragma once

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace qor {

// The line for a load that failed: "Waiting for connection…" for a
// connection error, else "Could not load <what>. " and the friendly text.
QString loadFailedText(const std::exception_ptr& error, const QString& what);

// A failed load with a way to retry: the line ["load-error-text"] and an
// outlined "Retry" ["load-error-retry"]; centred in the full form, one row
// in the compact form. Never shows a raw error.
class LoadErrorView : public QWidget {
  Q_OBJECT
 public:
  LoadErrorView(std::exception_ptr error, const QString& what, std::function<void()> onRetry, bool compact = false,
                QWidget* parent = nullptr);

  const QString& text() const { return text_; }

 private:
  QString text_;
};

}  // namespace qor
