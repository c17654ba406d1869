#pragma once

#include "app/core/league/records/jersey_standing_row.h"
#include "app/core/widgets/adaptive/adaptive_table.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace qor {

class Animation;
class TapTarget;

// The jersey picker's choices, in picker order.
enum class StandingsJersey { gc, points, kom, all };

QString standingsJerseyKey(StandingsJersey jersey);  // "gc", "points", "kom", "all"
QString standingsJerseyLabel(StandingsJersey jersey);  // "GC", "Points", "KOM", "All"
QColor standingsJerseyColor(StandingsJersey jersey);

// The value text of a board row: points as sent ("12 pts", "12.5 pts"); for
// the yellow board a race time, the gap to the leader ("+1:05") when both
// the row and the leader are complete and the row is behind, else its own
// race clock.
QString jerseyValueText(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader);

// How much of a full bar the row fills, 0..1: the leader's time over the
// row's for yellow (less is better, 0 for an incomplete row), the row's
// points over the leader's otherwise. The leader's bar is full.
double jerseyBarFraction(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader);

// The value cell of one row: one line of the value text; an incomplete row's
// value is muted with "INCOMPLETE" under it. Both lines end-aligned.
class JerseyStandingValue : public QWidget {
  Q_OBJECT
 public:
  JerseyStandingValue(JerseyStandingRow row, std::optional<JerseyStandingRow> leader, int pointSize, int weight,
                      QColor color, QWidget* parent = nullptr);

  QString text() const { return text_; }
  bool showsIncomplete() const { return !row_.complete; }
  // The same cell painted into `rect` (for painted tables).
  static void paint(QPainter& p, const QRectF& rect, const JerseyStandingRow& row,
                    const std::optional<JerseyStandingRow>& leader, int pointSize, int weight, const QColor& color,
                    Qt::Alignment alignment = Qt::AlignRight);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  JerseyStandingRow row_;
  std::optional<JerseyStandingRow> leader_;
  QString text_;
  int pointSize_;
  int weight_;
  QColor color_;
};

// The Jerseys tab: the picker ("standings-jersey-picker", one segment
// "standings-jersey-choice-<key>" per choice) above what the builder returns
// for the current choice. The choice is reported so a rebuild of the page
// with new data can start at it again.
class StandingsJerseysTab : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(StandingsJersey)>;
  StandingsJerseysTab(StandingsJersey initial, Builder builder, QWidget* parent = nullptr);

  StandingsJersey jersey() const { return jersey_; }
  void setJersey(StandingsJersey jersey);
  QWidget* current() const { return current_; }

 Q_SIGNALS:
  void jerseyChanged(StandingsJersey jersey);

 private:
  void showChoice();

  StandingsJersey jersey_;
  Builder builder_;
  QList<TapTarget*> segments_;
  QWidget* holder_ = nullptr;
  QWidget* current_ = nullptr;
};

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

// The compact top-ten table of one jersey (the All choice shows three).
class JerseyStandingsTable : public QWidget {
  Q_OBJECT
 public:
  JerseyStandingsTable(QColor color, QString title, QList<JerseyStandingRow> board, bool loading,
                       QWidget* parent = nullptr);
  AdaptiveTable* table() const { return table_; }

 private:
  AdaptiveTable* table_ = nullptr;
};

// "#", "RIDER" and "VALUE" over `rows` (the rows the table shows).
QList<AdaptiveColumn> jerseyStandingsColumns(QColor color, std::optional<JerseyStandingRow> leader,
                                             QList<JerseyStandingRow> rows);

}  // namespace qor
