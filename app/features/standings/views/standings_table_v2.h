#pragma once

#include "app/core/models/team_standing_row.h"
#include "app/features/standings/views/standings_table_motion.h"
#include "app/features/standings/models/standings_v2_data.h"
#include "lib/base/clock.h"
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QHash>

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;

namespace qor::ui {
class ListModel;
class PaintedList;
}  // namespace qor::ui

namespace qor {

// The zone table of the Teams tab on the kit's painted list: one 52 px row
// a team in standing order (the first six until "Show all" is tapped), with
// the promotion and relegation lines between them, form, average and the
// gap to the last promotion place in the user's own division, and each
// team's move since the last stage.
//
// Its motion goes on across the tables a screen builds one after another
// when they share one StandingsTableMotion: while the table before is on
// view, rows whose place changed slide from where they were painted to
// their new place over 600 ms, the zone rows glow once when the order of
// the teams changed (from 600 ms to 1800 ms, after the slide), and a changed
// total counts up from the one shown with its difference marked after it.
// Opening or closing the full list eases the height over 250 ms and turns
// the button's chevron. None of it moves while motion is reduced.
class StandingsTableV2 : public QWidget, private FrameClient {
  Q_OBJECT
 public:
  // `motion` is what the table before left (a fresh one when none);
  // `showAll` opens the full list from the start.
  StandingsTableV2(QList<TeamStandingRow> rows, StandingsV2Data data,
                   std::shared_ptr<StandingsTableMotion> motion = {}, bool showAll = false,
                   QWidget* parent = nullptr);
  ~StandingsTableV2() override;

  static constexpr std::chrono::milliseconds kSlide{600};
  static constexpr std::chrono::milliseconds kGlow{1800};
  // The glow of the zone rows at the glow controller's value v (0..1 over
  // kGlow; 1 at rest): nothing while the rows slide, full at two thirds.
  static double glowAt(double v);
  double glowValue() const;
  double glowT() const { return glowAt(glowValue()); }
  // Where a shown team's row is painted just now: its top in the table
  // area (the header band included); none for a team not shown.
  std::optional<double> rowTop(const QString& teamId) const;
  // The points a team's row shows just now, and the change marked after them.
  QString shownPoints(const QString& teamId) const;
  std::optional<int> pointsChange(const QString& teamId) const;
  // The show-all chevron's turn in degrees (180 while all are shown).
  double chevronTurn() const { return turn_.value(); }

  // Derived values of the current build.
  struct Zones {
    int promotion = 0;   // P
    int relegation = 0;  // R
    int count = 0;
    int shown = 0;
    bool promotionLine = false;
    bool relegationLine = false;
    std::optional<qint64> cutPoints;
  };
  static Zones zonesOf(const QList<TeamStandingRow>& sorted, const StandingsV2Data& data, bool showAll);
  // "leader", "in the zone" or "−<points short>" (never below 0 short).
  static QString gapText(qint64 position, qint64 totalPoints, int promotion, std::optional<qint64> cutPoints);

  const Zones& zones() const { return zones_; }
  bool showsAll() const { return showAll_; }
  // The scope of the stored places a team row is measured against.
  static QString memoryScope(const TeamStandingRow& row);
  void setShowAll(bool showAll);

 Q_SIGNALS:
  void showAllChanged(bool showAll);

 public:
  ui::PaintedList* list() const { return list_; }
  // The painted rows' keys in order ("standings-v2-row-<team>", "zone-promotion", "zone-relegation").
  QStringList rowKeys() const;
  // The text a team's cell shows (for a column title as in the header); empty when the column is not shown.
  QString cellText(const QString& teamId, const QString& column) const;
  QStringList columnTitles() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // `slide`: rows whose top changed since the table before slide to it.
  void rebuild(bool slide = false);
  void carryMotion(const QList<TeamStandingRow>& given);
  void onFrame(Micros now) override;
  // Keeps frames coming until the last running motion has ended.
  void tickUntilSettled();
  void paintChevron();
  void heightFrame();

  QList<TeamStandingRow> sorted_;
  StandingsV2Data data_;
  bool showAll_ = false;
  bool wide_ = false;
  int formColumns_ = 5;
  Zones zones_;
  ui::ListModel* model_ = nullptr;
  ui::PaintedList* list_ = nullptr;
  QPushButton* showAllButton_ = nullptr;
  QWidget* historyNote_ = nullptr;
  // Moves against the stored places, worked out once per team for the
  // table's life; shown as bare arrows from 2 s after the first.
  QHash<QString, std::optional<int>> placeMoves_;
  bool movesBare_ = false;
  TimerHandle bareTimer_;
  std::shared_ptr<StandingsTableMotion> motion_;
  Micros settledAt_{0};
  AnimatedValue<double> turn_;
  // The list's height while it eases to the full list or back.
  double heightFrom_ = 0;
  double heightTo_ = 0;
  Animation height_;
};

}  // namespace qor
