#pragma once

#include "app/core/widgets/qor_screen.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace qor {

class QorStateText;
class SeasonAdminService;

// Whether any season is open for rosters: in play, in pre-season or in
// registration.
bool hasRosterSeason(const QList<QJsonObject>& seasons);
// The colour of a season status (as the backend spells it) in the active palette.
QColor seasonStatusColor(const QString& status);
// "PRE SEASON": a status as its pill shows it.
QString seasonStatusLabel(const QString& status);
// A date or timestamp as a card shows it ("Mar 3, 2025", in local time);
// nothing gives "—" and a text that is no date is shown as it is.
QString seasonDateText(const QJsonValue& value);
// The number of stages of a season row ("stages": [{"count": n}]); 0 when unknown.
int seasonStageCount(const QJsonObject& season);
// The statuses a season in `status` may be moved to, in the order offered.
QStringList seasonTransitionTargets(const QString& status);
// The name of the first season in registration or pre-season, none when no
// season is being prepared (then a new one may be started).
std::optional<QString> seasonBeingPrepared(const QList<QJsonObject>& seasons);

// The band that tells the admins that no season takes rosters, so that new
// teams and joins are refused. View key "seasons-no-roster-season".
class NoRosterSeasonBanner : public QWidget {
  Q_OBJECT
 public:
  explicit NoRosterSeasonBanner(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The league admins' overview of every season: the banner when no season is
// open for rosters, the seasons hold card, one card per season with the
// actions its status allows, "New season", the archive list and the line
// that reports the last action's outcome.
//
// Nothing is read until the team context says the user is a league admin;
// anyone else sees "Seasons are managed by league admins." and no season
// request leaves. Every load, also the one after an action, shows the
// spinner in place of the tab. A first load that fails shows the error with
// "Retry"; a later one shows the lists as they were, without a message. The
// seasons stand in one column, one card each; their buttons stay enabled
// while an action runs (its dialog or sheet covers them).
//
// View keys: "season-management-tab", "seasons-admin-only",
// "seasons-section-seasons", "season-card-<id>",
// "season-name-<id>", "season-status-<id>", "season-dates-<id>",
// "season-stages-<id>", "season-archived-<id>", "season-build-<id>",
// "season-setup-<id>", "season-divisions-<id>", "season-to-<target>-<id>",
// "season-archive-<id>", "season-restart-<id>", "season-new",
// "season-new-hint", "seasons-section-archive", "seasons-archives-empty",
// "seasons-result"; the archive cards' keys are in season_archives.h.
class SeasonManagementTab : public QorScreen {
  Q_OBJECT
 public:
  explicit SeasonManagementTab(QWidget* parent = nullptr);
  ~SeasonManagementTab() override;

  // What the last good load held.
  bool isAdminView() const { return admin_; }
  bool loaded() const { return loaded_; }
  const QList<QJsonObject>& seasonRows() const { return seasons_; }
  const QList<QJsonObject>& archiveRows() const { return archives_; }
  std::optional<bool> onHold() const { return onHold_; }
  // Raised by every good load; the cards' status lines read again on it.
  int reloadTick() const { return reloadTick_; }
  const std::optional<QString>& resultText() const { return resultText_; }
  bool resultIsError() const { return resultIsError_; }
  // How many actions are running (each until the reload after it has ended).
  int runningFlows() const { return flows_; }

  // The result line: an outcome, or the friendly text of a failure.
  void result(const QString& text);
  void showError(const std::exception_ptr& error);

  // The actions, each started as a tap starts it.
  void startTransition(const QJsonObject& season, const QString& target);
  void startSkipMovement(const QJsonObject& season);
  void startPromoRel(const QJsonObject& season);
  void startRestart(const QJsonObject& season);
  void startDivisions(const QJsonObject& season);
  void startSetup(const QJsonObject& season);
  void startBuilder(std::optional<QString> seasonId);
  void startArchive(const QString& seasonId, const QString& name);
  void startRestore(const QJsonObject& archive);
  void startViewArchive(const QString& archiveId);

  // The flows themselves (also run inside one another: the archive action
  // moves on to a completion, the promotion ceremony or a skip).
  static QCoro::Task<> confirmTransition(QPointer<SeasonManagementTab> self, QJsonObject season, QString target);
  static QCoro::Task<> skipMovement(QPointer<SeasonManagementTab> self, QJsonObject season);
  static QCoro::Task<> openPromoRel(QPointer<SeasonManagementTab> self, QJsonObject season);
  static QCoro::Task<> restartDialog(QPointer<SeasonManagementTab> self, QString seasonId, QString name,
                                     bool hasTemplate);
  static QCoro::Task<> divisionsEditor(QPointer<SeasonManagementTab> self, QJsonObject season);
  static QCoro::Task<> setupSeasonDialog(QPointer<SeasonManagementTab> self, QJsonObject season);
  static QCoro::Task<> openBuilder(QPointer<SeasonManagementTab> self, std::optional<QString> seasonId);
  // Defined with the archive list (season_archives.cpp).
  static QCoro::Task<> archiveDialog(QPointer<SeasonManagementTab> self, QString seasonId, QString name);
  static QCoro::Task<> viewArchive(QPointer<SeasonManagementTab> self, QString archiveId);
  static QCoro::Task<> restoreArchiveDialog(QPointer<SeasonManagementTab> self, QJsonObject archive);

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;

 private:
  struct Loaded;
  // The seasons, the archives and the hold, one after the other.
  static QCoro::Task<> readAll(SeasonAdminService& service, std::shared_ptr<Loaded> loaded);
  static QCoro::Task<> reloadAfter(QPointer<SeasonManagementTab> self);
  // Runs an action's flow to its end, logging what it let through.
  static QCoro::Task<> runFlow(QPointer<SeasonManagementTab> self, QCoro::Task<> flow);
  void contextChanged();
  void showResultLine();
  QWidget* seasonCard(const QJsonObject& season);
  QWidget* archiveList();

  SeasonAdminService& service_;
  bool admin_ = false;
  QString riderId_;  // whose load is kept
  bool loaded_ = false;
  QList<QJsonObject> seasons_;
  QList<QJsonObject> archives_;
  std::optional<bool> onHold_;
  int reloadTick_ = 0;
  std::optional<QString> resultText_;
  bool resultIsError_ = false;
  int flows_ = 0;
  QPointer<QorStateText> resultLine_;
};

}  // namespace qor
