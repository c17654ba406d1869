#pragma once

#include "app/core/honours/trophy_stacks.h"
#include "app/core/honours/views/trophy_painter.h"
#include "app/core/honours/views/trophy_tap_area.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace qor {

// What every shelf and slot of one cabinet shares.
struct TrophyShelfContext {
  std::function<QColor(const Trophy&)> plinthFor;
  QHash<QString, QStringList> winners;  // trophy id to engraved names
  bool riderView = false;               // each single trophy names its team
  // The shine of a column, shared by that column on every shelf.
  std::function<TrophyShine*(int column)> shineFor;
  TrophyShine* glint = nullptr;  // the shine of the slots holding a fresh trophy
  QSet<QString> fresh;           // trophies new on this device
  std::function<void(const TrophyStack&)> onOpen;
};

// One slot of a shelf ("trophy-slot-<stack id>"): the first trophy's art
// with the stack count behind it, its category badge, "×n" for a stack
// ("trophy-count-<stack id>"), "NEW" for a fresh trophy
// ("trophy-new-<trophy id>"), the label, the names and team
// ("trophy-sub-<stack id>") and the season or the "Team's own" tag. One
// button: a tap opens the stack.
class TrophySlot : public TrophyTapArea {
  Q_OBJECT
 public:
  TrophySlot(TrophyStack stack, QSizeF slot, const TrophyShelfContext& context, int column, QWidget* parent = nullptr);

  // The sub-line: the names of a one-trophy stack, then the team in a rider's cabinet.
  static QString subLine(const TrophyStack& stack, const TrophyShelfContext& context);
  // The tooltip: the label, then the season and (one trophy, not the team's own) the placement.
  static QString tipText(const TrophyStack& stack);
  // What assistive technology reads for the slot.
  static QString spokenLabel(const TrophyStack& stack, const TrophyShelfContext& context);
  // The height the slot takes at that slot size.
  static int heightFor(const TrophyStack& stack, QSizeF slot, const TrophyShelfContext& context);

  const TrophyStack& stack() const { return stack_; }
  bool isFresh() const { return fresh_; }
  // The shine notifier its art follows.
  TrophyShine* shine() const { return shine_; }

 private:
  TrophyStack stack_;
  bool fresh_ = false;
  TrophyShine* shine_ = nullptr;
};

// The shelves of a cabinet ("trophy-cabinet-shelves"): rows of `columns`
// slots ("trophy-shelf-<i>"), each over a faint top light with a plank under
// its art. Columns follow the width: floor(W / 124) from 420 px, else
// floor(W / 88), 2..9; slots W / columns wide and 1.12 times that high
// (84..132) for the art. Height follows width.
class TrophyShelves : public QWidget {
  Q_OBJECT
 public:
  TrophyShelves(QList<TrophyStack> stacks, TrophyShelfContext context, QWidget* parent = nullptr);
  TrophyShelves(QList<TrophyStack> stacks, std::function<QColor(const Trophy&)> plinth, bool nameTeams,
                QWidget* parent = nullptr);

  static int columnsFor(int width);
  static QSizeF slotSizeFor(int width);
  int columns() const { return columns_; }
  const QList<TrophyStack>& stacks() const { return stacks_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {176, heightForWidth(176)}; }
  // The stack whose slot holds `point`, else -1.
  int slotAt(const QPoint& point) const;
  QString tipOf(int index) const;

 Q_SIGNALS:
  void columnsChanged(int columns);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutShelves();

  QList<TrophyStack> stacks_;
  TrophyShelfContext context_;
  int columns_ = 1;
  int laidWidth_ = -1;
  QList<QWidget*> shelves_;
};

// The glass case around the shelves or the empty cabinet's ghosts: a
// rounded frame with its gradient, shadow and a faint sheen over the content.
class TrophyCase : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyCase(QWidget* content, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* sheen_;
};

// Paints a shelf plank into `rect`.
void paintTrophyPlank(QPainter& p, const QRectF& rect);

// The empty cabinet's case: three greyed sample trophies on a plank.
class TrophyGhostShelf : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyGhostShelf(QColor color, QWidget* parent = nullptr);
  static QList<Trophy> ghosts();
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {400, heightForWidth(400)}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

}  // namespace qor
