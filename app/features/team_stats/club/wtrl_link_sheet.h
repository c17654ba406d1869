#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/ta_wtrl.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class TeamStatsApi;

// A squad captain types what the squad's own WTRL team page shows (its
// address, its WTRL team id, the competition facts) and may confirm that his
// own Zwift ID is on that roster. The league never reads WTRL: the backend
// sets the link status from what is sent. An empty address unlinks.
class LinkWtrlSheet : public QWidget {
  Q_OBJECT
 public:
  LinkWtrlSheet(Squad squad, TeamSquads squads, QorModal* modal, TeamStatsApi* api, QWidget* parent = nullptr);

  bool isSaving() const { return saving_; }
  bool captainConfirms() const { return captain_; }
  // The address as it is sent: none to unlink, and none for an empty field.
  std::optional<QString> sentUrl(bool unlink) const;
  QJsonObject sentFields() const;
  // "I am captain" as it is sent. A verified link opens with the box
  // unticked, yet its captain check was done: saved again unchanged (the
  // same address, the box left alone) it keeps that check.
  bool sentCaptain(bool unlink) const;
  void save(bool unlink = false);

 private:
  static QCoro::Task<> runSave(QPointer<LinkWtrlSheet> self, bool unlink);
  void refresh();

  Squad squad_;
  TeamSquads squads_;
  QPointer<QorModal> modal_;
  TeamStatsApi* api_;
  WtrlFieldsValue value_;
  bool captain_ = false;
  bool captainTouched_ = false;
  std::optional<QString> error_;
  bool saving_ = false;

  QLineEdit* url_ = nullptr;
  QLineEdit* teamId_ = nullptr;
  WtrlFields* wtrl_ = nullptr;
  QCheckBox* check_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* removeButton_ = nullptr;
};

// Opens the link sheet for a squad: true after a save or a removal, nothing
// when dismissed.
QCoro::Task<std::optional<bool>> showLinkWtrlSheet(QWidget* context, Squad squad, TeamSquads squads,
                                                   TeamStatsApi* api = nullptr);

// Opens a squad's WTRL page in the browser: the stored address when wtrlUri
// accepts it, else WTRL's ZRL page; "Could not open WTRL." when the system
// cannot open it and `context` is still shown.
void openWtrl(QWidget* context, const std::optional<QString>& text);

}  // namespace qor
