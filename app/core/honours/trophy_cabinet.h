#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_stacks.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// What a cabinet is given: the trophies and how to stand them, and what an
// empty cabinet says and offers.
struct TrophyCabinetInputs {
  QList<Trophy> trophies;
  QColor plinth;
  // Rider cabinets stand each trophy on its own team's colour
  // (riderTrophyPlinth); without it every trophy takes `plinth`.
  std::function<QColor(const Trophy&)> plinthFor;
  QHash<QString, QStringList> winners;  // trophy id to engraved rider names
  bool riderCabinet = false;            // each slot names its trophy's team
  std::optional<QString> teamName;
  QString emptyText;
  QWidget* emptyAction = nullptr;  // shown under an empty cabinet; the view takes it
  std::optional<QString> autoLine;
  std::optional<QString> teamId;
};

// The cabinet's category filter.
enum class TrophyFilter { all, league, zrl, custom };

// A team's (or a rider's) trophies on flat shelves in cabinet order, like
// trophies gathered into stacks: first the medal tally ("trophy-tally"),
// then, when the trophies span more than one category, the filter chips
// ("trophy-filter-all", "-league", "-zrl", "-custom"; the tally always
// counts every trophy), then the shelves ("trophy-cabinet-shelves"). An
// empty cabinet shows its empty line ("trophy-cabinet-empty"), the
// automatic-honours line ("trophy-cabinet-auto-line") and the empty action.
class TrophyCabinet : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyCabinet(TrophyCabinetInputs inputs, QWidget* parent = nullptr);

  // The trophies on the shelves, named and in cabinet order (every filter).
  const QList<Trophy>& shown() const { return shown_; }
  // The stacks the shelves show under the selected filter.
  const QList<TrophyStack>& stacks() const { return stacks_; }
  TrophyFilter filter() const { return filter_; }
  void setFilter(TrophyFilter filter);

  // "All 5", "League 3", "ZRL 1", "Team's own 1".
  static QString filterLabel(TrophyFilter filter, const QList<Trophy>& ordered);
  // "2 gold · 1 silver · 4 trophies".
  static QString tallyText(const TrophyTally& tally);

 private:
  void rebuildShelves();
  QColor plinthOf(const Trophy& trophy) const;

  TrophyCabinetInputs in_;
  QList<Trophy> shown_;
  QList<TrophyStack> stacks_;
  TrophyFilter filter_ = TrophyFilter::all;
  QVBoxLayout* shelvesSlot_ = nullptr;
  QList<QWidget*> chips_;
};

// The painted shelves: as many columns as the width allows (floor(W / 124)
// from 420 px, else floor(W / 88), clamped to 2..9), slots W / columns wide
// and 1.12 times that high (84..132), a plank under each row. Height follows
// width. Each slot shows its stack's first trophy, a count for stacks of
// more than three, and a plain tooltip of the stack.
class TrophyShelves : public QWidget {
  Q_OBJECT
 public:
  TrophyShelves(QList<TrophyStack> stacks, std::function<QColor(const Trophy&)> plinth, bool nameTeams,
                QWidget* parent = nullptr);

  static int columnsFor(int width);
  static QSizeF slotSizeFor(int width);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {176, heightForWidth(176)}; }
  // The stack whose slot holds `point`, else -1 (tooltips, tests).
  int slotAt(const QPoint& point) const;
  // The tooltip of one stack: label, "Team's own", placement, names, team.
  QString tipOf(int index) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF slotRect(int index) const;

  QList<TrophyStack> stacks_;
  std::function<QColor(const Trophy&)> plinth_;
  bool nameTeams_;
};

}  // namespace qor
