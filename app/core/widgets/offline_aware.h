#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>

class QVBoxLayout;

namespace qor {

// "Waiting for connection…" beside a sync icon ["waiting-for-connection"]:
// full width when inline, else centred with padding.
class WaitingForConnection : public QWidget {
  Q_OBJECT
 public:
  explicit WaitingForConnection(bool inlineRow = false, QWidget* parent = nullptr);
};

// Shows its child, or WaitingForConnection while the app is offline or when
// its own error is a connection error; follows the offline flag.
class OfflineAware : public QWidget {
  Q_OBJECT
 public:
  OfflineAware(QWidget* child, std::exception_ptr error = nullptr, bool compact = false, QWidget* parent = nullptr);

  bool isShowingChild() const;

 private:
  void rebuild();

  QPointer<QWidget> child_;
  std::exception_ptr error_;
  bool compact_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* waiting_ = nullptr;
};

}  // namespace qor
