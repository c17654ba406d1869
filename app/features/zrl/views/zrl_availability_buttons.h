#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class QorChoiceChip;
class QorStateText;

// The one control with which a rider answers a ZRL round: three chips
// ("In", "Maybe", "Out") or, one-tap, two large buttons and a maybe text
// button. Tapping the chosen answer again withdraws it. The shown answer
// changes only once the backend has accepted it; while a write runs every
// control is disabled, and a refusal keeps the earlier answer and says why.
class ZrlAvailabilityButtons : public QWidget {
  Q_OBJECT
 public:
  ZrlAvailabilityButtons(QString eventId, std::optional<StageAvailability> current, bool oneTap, bool onDark,
                         std::function<void()> afterSave = {}, QWidget* parent = nullptr);

  std::optional<StageAvailability> answer() const { return answer_; }
  bool isBusy() const { return busy_; }
  bool onDark() const { return onDark_; }
  // Runs the tap of `answer`, as its chip or button would.
  void set(StageAvailability answer);

 private:
  static QCoro::Task<> save(QPointer<ZrlAvailabilityButtons> self, std::optional<StageAvailability> send);
  void refresh();

  QString eventId_;
  std::optional<StageAvailability> answer_;
  bool oneTap_;
  bool onDark_;
  std::function<void()> afterSave_;
  bool busy_ = false;
  std::optional<QString> error_;

  QorChoiceChip* in_ = nullptr;
  QorChoiceChip* maybeChip_ = nullptr;
  QorChoiceChip* out_ = nullptr;
  QPushButton* can_ = nullptr;
  QPushButton* cannot_ = nullptr;
  QPushButton* maybe_ = nullptr;
  QorStateText* errorLine_ = nullptr;
};

}  // namespace qor
