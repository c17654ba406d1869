#pragma once

#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class QorModal;

// "AI lineup suggestion · <stage>": asks the coach once for a line-up for
// one race of one team when it opens, and again on "Re-ask"
// ("lineup-recommend-refresh", disabled while asking) or "Try again". A
// later success replaces the answer; closing the sheet drops a late one.
// Keys: "lineup-recommend-sheet", "lineup-recommend-loading",
// "lineup-recommend-answer", "lineup-recommend-caption",
// "lineup-recommend-error", "lineup-recommend-retry".
class LineupSuggestionSheet : public QWidget {
  Q_OBJECT
 public:
  LineupSuggestionSheet(QString stageId, QString stageName, QString teamId, QWidget* parent = nullptr);

  // Opens the sheet over `context`'s window; completes when it has closed.
  static QCoro::Task<> show(QWidget* context, QString stageId, QString stageName, QString teamId);

  bool isLoading() const { return loading_; }
  const std::optional<QString>& answer() const { return answer_; }
  std::exception_ptr error() const { return error_; }
  // Asks again (nothing while a request runs).
  void reask();

 Q_SIGNALS:
  void loadSettled();

 private:
  static QCoro::Task<> load(QPointer<LineupSuggestionSheet> self, LoadTicket ticket, QString stageId,
                            QString teamId);
  void showBody();

  QString stageId_;
  QString stageName_;
  QString teamId_;
  LoadTickets tickets_;
  bool loading_ = true;
  bool asked_ = false;
  std::exception_ptr error_;
  std::optional<QString> answer_;
  qint64 inputTokens_ = 0;
  qint64 outputTokens_ = 0;
  QPushButton* refresh_ = nullptr;
  QVBoxLayout* bodyHost_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
