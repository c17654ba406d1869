#pragma once

#include "app/core/honours/trophy.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace qor {

// What a cabinet is given: the trophies and how to stand them, and what an
// empty cabinet says and offers.
struct TrophyCabinetInputs {
  QList<Trophy> trophies;
  QColor plinth;
  QHash<QString, QStringList> winners;  // trophy id to engraved rider names
  bool riderCabinet = false;            // each slot names its trophy's team
  std::optional<QString> teamName;
  QString emptyText;
  QWidget* emptyAction = nullptr;  // shown under an empty cabinet; the view takes it
  std::optional<QString> autoLine;
  std::optional<QString> teamId;
};

// A team's (or a rider's) trophies on flat shelves in cabinet order: each
// trophy on a plinth in the team colour, with its title, its placement and
// season, and the riders engraved on it. An empty cabinet shows its empty
// line ("trophy-cabinet-empty"), the automatic-honours line
// ("trophy-cabinet-auto-line") and the empty action.
class TrophyCabinetView : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyCabinetView(TrophyCabinetInputs inputs, QWidget* parent = nullptr);

  // The trophies on the shelves, named and in cabinet order.
  const QList<Trophy>& shown() const { return shown_; }

 private:
  QList<Trophy> shown_;
};

// The painted shelves: tiles of about 150 px in as many columns as fit, a
// shelf board under each row. Height follows width.
class TrophyShelves : public QWidget {
  Q_OBJECT
 public:
  TrophyShelves(QList<Trophy> trophies, QColor plinth, bool nameTeams, QWidget* parent = nullptr);

  static constexpr int kTileWidth = 150;
  static constexpr int kTileHeight = 148;
  int columnsFor(int width) const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {kTileWidth, heightForWidth(kTileWidth)}; }
  // The tile that holds `point`, else -1 (tooltips, tests).
  int tileAt(const QPoint& point) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF tileRect(int index, int columns, qreal tileWidth) const;
  QString detailLine(const Trophy& t) const;

  QList<Trophy> trophies_;
  QColor plinth_;
  bool nameTeams_;
};

}  // namespace qor
