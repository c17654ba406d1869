#pragma once

#include "app/core/rider/rider_specialty.h"
#include "app/features/scouting/services/ai_scout_service.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class QorModal;

// The AI scout: the squad's gaps with the coach's read of them in a sheet.
// "Find candidates" on a gap closes the sheet and then hands its specialty
// to `onFindCandidates`. It analyses when it opens and again on "Re-analyse"
// ("ai-scout-refresh", disabled while analysing) or "Try again"
// ("ai-scout-retry"); a result that arrives after the sheet has closed is
// dropped. Keys: "ai-scout-sheet", "ai-scout-loading", "ai-scout-error",
// "ai-scout-read", "ai-scout-read-caption", "ai-scout-balanced" and the gap
// cards' ("ai-scout-gap", "ai-scout-find-<specialty>").
class AiScoutSheet : public QWidget {
  Q_OBJECT
 public:
  AiScoutSheet(QorModal* modal, QString teamId, QWidget* parent = nullptr);

  // Completes when the sheet has closed (after the callback, when a gap's
  // "Find candidates" closed it).
  static QCoro::Task<> show(QWidget* context, QString teamId,
                            std::function<void(RiderSpecialty)> onFindCandidates);

  bool isLoading() const { return loading_; }
  const std::optional<AiScoutResult>& result() const { return result_; }
  std::exception_ptr error() const { return error_; }
  void analyse();

 Q_SIGNALS:
  void loadSettled();

 private:
  static QCoro::Task<> load(QPointer<AiScoutSheet> self, LoadTicket ticket, QString teamId);
  void showBody();
  QWidget* resultView(const AiScoutResult& result);
  void find(RiderSpecialty specialty);

  QPointer<QorModal> modal_;
  QString teamId_;
  LoadTickets tickets_;
  bool loading_ = true;
  bool started_ = false;
  std::exception_ptr error_;
  std::optional<AiScoutResult> result_;
  QPushButton* refresh_ = nullptr;
  QVBoxLayout* bodyHost_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
