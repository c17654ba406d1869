#pragma once

#include "app/features/team_stats/compare/compare_rules.h"
#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QVBoxLayout;

namespace qor {

class TeamStatsApi;

// What one comparison load answers: nothing when the answer does not hold both squads.
struct CompareAnswer {
  std::optional<SquadCompare> compare;
};
QCoro::Task<CompareAnswer> loadCompare(TeamStatsApi* api, QString teamId, QString first, QString second);

// The body of the compare page for one team ["compare-body"]: the pair
// picker, then a loader of that pair ["compare-loader"], made anew for every
// pair. With fewer than two squads only the "Compare needs two squads" card
// ["compare-needs-two"], and nothing loads. The squads picked here win over
// the route's; until a pick the route's (or the fallbacks) apply.
class CompareSquadsBody : public QWidget {
  Q_OBJECT
 public:
  CompareSquadsBody(TeamStatsScope scope, std::optional<QString> routeA, std::optional<QString> routeB,
                    QWidget* parent = nullptr);

  std::optional<ComparePair> pair() const;
  // "<first id>-<second id>" of the pair on view; empty without one.
  QString pairKey() const;
  QWidget* loader() const { return loader_; }
  // Picks the first or the second squad, or both (a segment).
  void chooseFirst(const QString& squadId);
  void chooseSecond(const QString& squadId);
  void choosePair(const QString& firstId, const QString& secondId);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow();
  void rebuildPicker();
  void rebuildLoader();
  QWidget* picker();
  QComboBox* dropDown(const QString& key, int side, int other);

  TeamStatsScope scope_;
  std::optional<QString> routeA_;
  std::optional<QString> routeB_;
  std::optional<QString> chosenA_;
  std::optional<QString> chosenB_;
  std::optional<bool> dropDowns_;
  QPointer<QWidget> picker_;
  QPointer<QWidget> loader_;
  QVBoxLayout* layout_ = nullptr;
};

// "Compare squads" (route "/club/compare?a=<id>&b=<id>"): two squads of the
// club side by side, and the one move or swap that would help.
class CompareSquadsScreen : public QWidget {
  Q_OBJECT
 public:
  CompareSquadsScreen(std::optional<QString> a, std::optional<QString> b, QWidget* parent = nullptr);
  TeamStatsFrame* frame() const { return frame_; }
  // The body on view, while the team has squads.
  CompareSquadsBody* body() const;

 private:
  TeamStatsFrame* frame_;
};

}  // namespace qor
