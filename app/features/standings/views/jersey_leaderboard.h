#pragma once

#include "app/core/models/jersey_standing_row.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// One jersey's leaderboard: the header with the title, the subtitle and the
// "Season" / "Avg/Stage" switch ("standings-filter-toggle"), a divider, and
// the placeholder, the empty board or the podium and rider rows. Flipping the
// switch builds the leaderboard again (its entrance replays); the board holds
// season totals only, so no value changes.
class LeaderboardBody : public QWidget {
  Q_OBJECT
 public:
  LeaderboardBody(QString title, std::optional<QString> subtitle, QColor color, QList<JerseyStandingRow> board,
                  bool loading, QString emptyText, bool showSeason = true, QWidget* parent = nullptr);

  bool showSeason() const { return showSeason_; }
  void toggle();
  QWidget* content() const { return content_; }

 Q_SIGNALS:
  void showSeasonChanged(bool showSeason);

 private:
  void build();

  QString title_;
  std::optional<QString> subtitle_;
  QColor color_;
  QList<JerseyStandingRow> board_;
  bool loading_;
  QString emptyText_;
  bool showSeason_;
  QWidget* header_ = nullptr;
  QWidget* holder_ = nullptr;
  QWidget* content_ = nullptr;
};

// The podium of the first three rows (columns second, first, third) and one
// rider row, with its bar, per further rider.
class JerseyLeaderboard : public QWidget {
  Q_OBJECT
 public:
  JerseyLeaderboard(QList<JerseyStandingRow> board, QColor color, QWidget* parent = nullptr);
};

}  // namespace qor
