#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/ta_wtrl.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class TeamStatsApi;

// Team staff create a ZRL squad or change one: its name as on WTRL, a short
// label and the WTRL competition facts. An existing squad can be retired
// (after a question: its riders become riders on no squad). The backend
// judges what is sent; a refusal keeps the form and says why. While a save
// or a retirement runs the sheet is held and both buttons are disabled.
class SquadEditSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNameMax = 60;
  static constexpr int kShortMax = 20;

  SquadEditSheet(TeamSquads squads, std::optional<Squad> squad, QorModal* modal, TeamStatsApi* api,
                 QWidget* parent = nullptr);

  bool isSaving() const { return saving_; }
  const WtrlFieldsValue& fields() const { return value_; }
  // The fields as they are sent, in the backend's names.
  QJsonObject sentFields() const;
  void save();
  void retire();

 private:
  static QCoro::Task<> runSave(QPointer<SquadEditSheet> self);
  static QCoro::Task<> runRetire(QPointer<SquadEditSheet> self);
  void refresh();

  TeamSquads squads_;
  std::optional<Squad> squad_;
  QPointer<QorModal> modal_;
  TeamStatsApi* api_;
  WtrlFieldsValue value_;
  std::optional<QString> error_;
  bool saving_ = false;

  QLineEdit* name_ = nullptr;
  QLineEdit* short_ = nullptr;
  QLabel* nameCounter_ = nullptr;
  QLabel* shortCounter_ = nullptr;
  WtrlFields* wtrl_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* retireButton_ = nullptr;
};

// Opens the squad form, for a new squad without `squad`: true after a save
// or a retirement, nothing when dismissed.
QCoro::Task<std::optional<bool>> showSquadEditSheet(QWidget* context, TeamSquads squads, std::optional<Squad> squad,
                                                    TeamStatsApi* api = nullptr);

}  // namespace qor
