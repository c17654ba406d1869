#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/features/next_race/views/stage_list.h"
#include "lib/base/load_ticket.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class TapTarget;

// A one-bar skeleton in place of a tile's second line.
class TileLinePlaceholder : public QWidget {
  Q_OBJECT
 public:
  explicit TileLinePlaceholder(QString label, QWidget* parent = nullptr);
};

// A tappable card of the action grid: an icon box, the title and a second
// line (a placeholder while that is not known). Without an action it is
// drawn at 55 % opacity and cannot be tapped, unless told never to dim.
class ActionTile : public QWidget {
  Q_OBJECT
 public:
  ActionTile(QString key, char16_t icon, QColor color, QString title, std::optional<QString> line,
             std::function<void()> onTap, bool neverDim = false, QWidget* parent = nullptr);
  // Replaces the second line.
  void setLine(std::optional<QString> line);
  void setAction(std::function<void()> onTap);
  std::optional<QString> line() const { return line_; }
  bool isTappable() const;
  bool isDimmed() const { return dimmed_; }
  // Taps the tile (as a pointer does; nothing without an action).
  void press();

 private:
  void showLine();
  void showDim();

  QString title_;
  std::optional<QString> line_;
  TapTarget* target_ = nullptr;
  QWidget* lineSlot_ = nullptr;
  bool neverDim_ = false;
  bool dimmed_ = false;
};

// "Last Result": the signed-in rider's latest league stage result, read
// once when the tile is made ("1st — Coast Road" or "No race results yet"),
// and again only when another user signs in (nothing of the previous
// user's result stays; an older read never lands on the newer user).
class LastResultTile : public ActionTile {
  Q_OBJECT
 public:
  explicit LastResultTile(std::function<void()> onTap, QWidget* parent = nullptr);
  bool isLoaded() const { return loaded_; }
  const std::optional<QString>& positionText() const { return position_; }
  const std::optional<QString>& stageName() const { return stageName_; }

 private:
  static QCoro::Task<> load(QPointer<LastResultTile> self, QString riderId, LoadTicket ticket);
  void start();
  void settle(std::optional<QString> position, std::optional<QString> stageName);

  LoadTickets loads_;
  std::optional<QString> riderId_;

  std::optional<QString> position_;
  std::optional<QString> stageName_;
  bool loaded_ = false;
};

// The four quick actions into the next stage's page (briefing, race plan,
// last result, profile) in one line when wide, two lines of two when
// compact, and "Open race day" under them when there is a next stage.
class ActionGrid : public QWidget {
  Q_OBJECT
 public:
  // `lastResult` is the overview's own tile, which outlives the grid's
  // rebuilds so that it loads once; the grid makes one when given none.
  ActionGrid(bool wide, bool loading, std::optional<Stage> nextStage, std::optional<Stage> lastCompleted,
             OpenStage open, LastResultTile* lastResult = nullptr, QWidget* parent = nullptr);

  // The profile tile's second line: none while loading.
  static std::optional<QString> profileLine(bool wide, bool loading, const std::optional<Stage>& nextStage);
};

}  // namespace qor
