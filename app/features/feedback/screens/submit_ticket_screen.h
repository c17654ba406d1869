#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorChoiceChip;

// "/feedback/submit": the form for a new support ticket (a feature request,
// a bug report or a request for help), preset by the route's "type",
// "title" and "body". Once sent it closes with the result true.
class SubmitTicketScreen : public QWidget {
  Q_OBJECT
 public:
  SubmitTicketScreen(std::optional<QString> type, std::optional<QString> title, std::optional<QString> body,
                     QWidget* parent = nullptr);

  const QString& type() const { return type_; }
  bool isBusy() const { return busy_; }

 Q_SIGNALS:
  // The ticket was stored (the screen also pops its page with true).
  void submitted();

 private:
  void chooseType(const QString& type);
  void showError(const std::optional<QString>& error);
  void setBusy(bool busy);
  static QCoro::Task<> submit(QPointer<SubmitTicketScreen> self);

  QString type_;
  bool busy_ = false;
  QLabel* formTitle_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPlainTextEdit* body_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* submit_ = nullptr;
  QWidget* submitDots_ = nullptr;
  QList<QorChoiceChip*> chips_;
};

}  // namespace qor
