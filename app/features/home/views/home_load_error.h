#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// The inline error of a home card that never loaded: the message and
// "Retry"; while the app is offline, "Waiting for connection…" instead.
class HomeLoadError : public QWidget {
  Q_OBJECT
 public:
  HomeLoadError(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);
};

}  // namespace qor
