#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

class QorModal;

// The sheet that tells what changed in the privacy policy and asks the rider
// to accept it and the terms. "Not now" records nothing; a failed acceptance
// keeps the sheet open and says so. The sheet belongs to the rider it asks:
// when another user signs in (or the rider signs out) it closes.
class ConsentSheet : public QWidget {
  Q_OBJECT
 public:
  using Accept = std::function<QCoro::Task<>()>;

  // Opens the sheet over the window of `context`; completes when it closes.
  static QCoro::Task<> show(QWidget* context, Accept accept, QString riderId);

  ConsentSheet(QorModal& modal, Accept accept, QString riderId, QWidget* parent = nullptr);

  bool saving() const { return saving_; }

 private:
  static QCoro::Task<> acceptNow(QPointer<ConsentSheet> self);
  void refresh();
  void followUser();

  QPointer<QorModal> modal_;
  Accept accept_;
  QString riderId_;
  QLabel* error_;
  QPushButton* notNow_;
  QPushButton* agree_;
  bool saving_ = false;
};

}  // namespace qor
