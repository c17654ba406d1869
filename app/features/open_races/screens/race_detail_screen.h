#pragma once

#include "app/core/team/team_context.h"
#include "app/core/widgets/qor_screen.h"
#include "app/core/economy/race.h"
#include "app/core/economy/race_result.h"
#include "app/core/economy/rider_stub.h"
#include "app/features/open_races/models/weekday_event.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {


// Everything the race page shows, loaded in one pass.
struct RaceView {
  std::optional<Race> race;
  RaceEntryStatus entry = RaceEntryStatus::notEntered();
  QList<RaceResult> results;
  qint64 entryCount = 0;
  // Whether the viewer rides under an active contract; none when the
  // contract could not be read (then no paid self-entry is offered).
  std::optional<bool> hasContract = false;
  QList<ClubRaceEntry> clubEntries;
  QHash<QString, QString> awardLabels;  // result id to the award's label
};

// "/race/:id": one race with its header and figures, the entry section
// (own entry, the club's entries), the payout preview and the results.
// Loads are numbered by the screen base: only the newest started load is
// shown. A change of the signed-in user forgets the previous user's club
// and team context and reloads fully. One flow at a time: from the tap
// until the write (and the reload after it) ends, every entry control is
// disabled and revisits do not reload. Entering and cancelling go at once;
// the only question is the above-tier points dialog.
class RaceDetailScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit RaceDetailScreen(QString raceId, QWidget* parent = nullptr);

  const std::optional<RaceView>& view() const { return view_; }
  bool busy() const { return busy_; }
  const std::optional<QString>& error() const { return error_; }
  const std::optional<QString>& clubTeamId() const { return club_.clubTeamId; }

  void revisited() override;
  bool keepsFreshOnRevisit() const override { return true; }

  // The viewer's way into the race (by the current signed-in user).
  WeekdayEntryRole roleFor(const RaceView& view) const;
  bool runsClubEntries(const Race& race) const;
  bool can(const QString& key) const;

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;

 private:
  struct Club {
    std::optional<QString> ownedTeamId;
    std::optional<TeamContext> teamContext;
    std::optional<QString> clubTeamId;
  };
  static QCoro::Task<RaceView> loadView(QString raceId, std::optional<QString> userId, Club club,
                                    std::shared_ptr<Club> loaded);

  QWidget* header(const Race& race, const RaceView& view);
  QWidget* stat(const QString& caption, const QString& value, const QColor& color, const QString& key = {});
  QWidget* payoutPreview(const Race& race, const RaceView& view);
  QWidget* resultsSection(const Race& race, const RaceView& view);
  QWidget* resultRow(const Race& race, const RaceView& view, const RaceResult& result);
  QWidget* entrySection(const RaceView& view, const std::optional<QString>& userId);
  QWidget* clubEntries(const QList<ClubRaceEntry>& entries, bool started, qint64 fee);
  QPushButton* actionButton(QPushButton* button);

  // The flows. Each runs only when no other flow does.
  static QCoro::Task<> enterRace(QPointer<RaceDetailScreen> self, QString raceId);
  static QCoro::Task<> cancelEntry(QPointer<RaceDetailScreen> self, QString entryId);
  static QCoro::Task<> enterRiders(QPointer<RaceDetailScreen> self, Race race, QList<ClubRaceEntry> entries);
  // The write and its reload; the caller holds the flow.
  static QCoro::Task<> enter(QPointer<RaceDetailScreen> self, QString raceId, QString riderId,
                             std::optional<QString> who);
  static QCoro::Task<bool> aboveTierAccess(QPointer<RaceDetailScreen> self, Race race, QString teamId,
                                           RiderStub rider);
  bool beginFlow();
  void endFlow();
  void setError(std::optional<QString> text);
  void userChanged();

  QString raceId_;
  std::optional<RaceView> view_;
  bool notFound_ = false;
  bool busy_ = false;
  std::optional<QString> error_;
  Club club_;
  std::optional<QString> shownUser_;
  QList<QPointer<QPushButton>> actions_;
};

}  // namespace qor
