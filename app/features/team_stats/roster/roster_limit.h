#pragma once

#include "app/core/zrl/zrl_round_seams.h"
#include "app/features/team_stats/models/team_stats_models.h"
#include "lib/base/load_ticket.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

class TeamStatsApi;

// The line that keeps WTRL's roster limit of 10 in sight: the squads at or
// over it ("Harbour Flyers A (10 / 10) is at the WTRL limit of 10. ..."), or,
// for a team without squads, the team itself once 10 or more riders are on
// no squad. Nothing when nobody is near the limit.
std::optional<QString> rosterLimitWarning(const TeamSquads& squads);

// The warning above a team's invite: reads the team's squads once when first
// shown and shows the warning in the warning colour ["roster-limit-note"], or
// nothing. A failed read shows nothing.
class RosterLimitNote : public QWidget {
  Q_OBJECT
 public:
  explicit RosterLimitNote(QString teamId, QWidget* parent = nullptr);

  const std::optional<QString>& warning() const { return warning_; }

 Q_SIGNALS:
  void settled();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<RosterLimitNote> self);
  void rebuild();

  QString teamId_;
  bool started_ = false;
  std::optional<QString> warning_;
  QVBoxLayout* layout_ = nullptr;
};

// The squad part of a ZRL round ["zrl-squad-section"]: the round's squad
// (matched by its short name, trimmed and case-blind) with its roster meter
// and a line when it holds more than WTRL takes, and the riders' WTRL sign-up
// ticks, which staff change and save. Both reads are silent on failure; the
// section shows what did load, or nothing.
class ZrlRoundSquadSection : public ZrlRoundSquadView {
  Q_OBJECT
 public:
  explicit ZrlRoundSquadSection(ZrlRoundSquadArgs args, QWidget* parent = nullptr);

  bool hasCard() const override;
  const std::optional<SignupTicks>& ticks() const { return ticks_; }
  const std::optional<Squad>& squad() const { return squad_; }
  // The ticks changed and not saved yet, by rider id.
  const QMap<QString, bool>& changes() const { return changes_; }
  bool saving() const { return saving_; }
  // Whether the rider shows as signed up: the unsaved change, else the
  // saved answer, else not.
  bool ticked(const QString& riderId) const;

  void setTicked(const QString& riderId, bool on);
  void save();
  // Both reads again; the unsaved changes stay.
  QCoro::Task<> load();

 Q_SIGNALS:
  // A load or a save ended.
  void settled();

 private:
  static QCoro::Task<> readTicks(QPointer<ZrlRoundSquadSection> self, LoadTicket ticket);
  static QCoro::Task<> readSquad(QPointer<ZrlRoundSquadSection> self, LoadTicket ticket);
  static QCoro::Task<> runSave(QPointer<ZrlRoundSquadSection> self);
  void rebuild();
  QWidget* squadRow(const Squad& squad);
  QWidget* tickRow(const SignupTick& rider);
  QWidget* footer();
  void refreshFooter();

  ZrlRoundSquadArgs args_;
  TeamStatsApi* api_;
  std::optional<SignupTicks> ticks_;
  std::optional<Squad> squad_;
  QMap<QString, bool> changes_;
  bool saving_ = false;
  LoadTickets ticksLoads_;
  LoadTickets squadLoads_;
  QVBoxLayout* layout_ = nullptr;
  // The Save row's place in the card: a tick replaces only it, so the boxes
  // keep their focus while the user goes down the list.
  QPointer<QWidget> footerHost_;
};

}  // namespace qor
