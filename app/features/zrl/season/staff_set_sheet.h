#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/zrl/zrl_season_board.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class QorChoiceChip;
class QorModal;
class QorStateText;
class ZrlSeasonApi;

// Staff answer a ZRL race for a rider, with a reason the rider sees (the
// backend marks the answer as set by staff and sends a quiet Mail). The
// sheet starts from the rider's stored answer; while the save runs it is
// held and "Set the answer" is disabled; a refusal keeps the input and says
// why; a save closes the sheet with true.
class StaffSetSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kReasonMax = 140;

  StaffSetSheet(ZrlSeasonRace race, ZrlSeasonRider rider, QorModal* modal, ZrlSeasonApi* api = nullptr,
                QWidget* parent = nullptr);

  std::optional<StageAvailability> chosen() const { return chosen_; }
  bool isBusy() const { return busy_; }
  void choose(StageAvailability answer);
  void save();

 private:
  static QCoro::Task<> runSave(QPointer<StaffSetSheet> self);
  void refresh();

  ZrlSeasonRace race_;
  ZrlSeasonRider rider_;
  QPointer<QorModal> modal_;
  ZrlSeasonApi* api_;
  std::optional<StageAvailability> chosen_;
  std::optional<QString> error_;
  bool busy_ = false;
  bool saved_ = false;

  QorChoiceChip* in_ = nullptr;
  QorChoiceChip* maybe_ = nullptr;
  QorChoiceChip* out_ = nullptr;
  QLineEdit* reason_ = nullptr;
  QLabel* counter_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

// Opens the staff set sheet for a race and a rider of the season board:
// true once the answer was saved, nothing when the sheet was dismissed.
QCoro::Task<std::optional<bool>> showStaffSetSheet(QWidget* context, ZrlSeasonRace race, ZrlSeasonRider rider,
                                                   ZrlSeasonApi* api = nullptr);

}  // namespace qor
