#pragma once

#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/widgets/whiteboard_magnets.h"
#include "lib/base/clock.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace qor {

class WhiteboardRouteArea;

// What the screen lets the user do on the board. The board decides nothing:
// it hands every drop, tap and key to these callbacks, and the screen
// applies the board's rules and builds the board again.
struct BoardInteraction {
  std::function<void(const QString& riderId, const MagnetZone& zone)> onDrop;
  std::function<void(const QString& riderId)> onTapMagnet;
  std::function<void(const MagnetZone& zone)> onTapZone;
  // Arrow keys move the keyboard focus from zone to zone: the screen keeps
  // the focus and passes it back as `focusedZone`.
  std::function<void(const MagnetZone& zone)> onFocusZone;
  // Desktops drag at once; touch screens only after a 500 ms long press,
  // so a swipe over the board still scrolls.
  bool immediateDrag = true;
  // Lit like a zone under a dragged magnet.
  std::optional<MagnetZone> focusedZone;
};

// The rider a tap has taken in hand.
struct BoardMoment {
  std::optional<QString> inHand;
};

// Everything one build of the board shows; the screen makes a new one
// whenever the line-up, the rider in hand or the focus changes.
struct WhiteboardSetup {
  WhiteboardSetup(MagnetBoard board, BusPalette palette) : board(std::move(board)), palette(std::move(palette)) {}

  MagnetBoard board;
  BusPalette palette;
  QString title;     // the stage name, upper case
  QString subtitle;
  std::function<QString(const QString& riderId)> shortName;
  std::function<QString(const QString& riderId)> initials;
  // A photo address per rider; none (or no function) shows no avatar.
  std::function<std::optional<QString>(const QString& riderId)> avatarUrlOf;
  // None makes the board read-only: nothing is picked up, nothing reacts.
  std::optional<BoardInteraction> interaction;
  BoardMoment moment;
  bool inScene = false;  // the photo bus scene draws the board's frame
  bool compact = false;  // one column for narrow windows
};

// What Enter does on a focused zone, as the taps a user would make: lift a
// magnet, or tap the zone.
struct BoardKeyAction {
  std::optional<QString> tapMagnet;
  std::optional<MagnetZone> tapZone;
  bool operator==(const BoardKeyAction&) const = default;
};

class Whiteboard;

// One place a magnet can go: a drop target under the zone's key on an
// interactive board, lit while a magnet is over it or the keyboard focus is
// on it; a plain holder of its content on a read-only board.
class BoardZoneView : public QWidget {
 public:
  using Builder = std::function<QWidget*(bool lit)>;

  BoardZoneView(Whiteboard* owner, MagnetZone zone, Builder builder, const QString& key, QWidget* parent);

  const MagnetZone& zone() const { return zone_; }
  bool lit() const { return lit_; }
  bool interactive() const;
  void setLit(bool lit);
  QWidget* content() const { return content_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void build();

  QPointer<Whiteboard> owner_;
  MagnetZone zone_;
  Builder builder_;
  bool lit_ = false;
  bool pressed_ = false;
  QWidget* content_ = nullptr;
};

// The magnetic line-up board of the briefing room: header, route with its
// point chips, role chips, every starting and reserve place of the draft and
// the bench. A stateless view of its setup: `rebuild` shows a new one.
//
// Drags run inside the board: the magnet follows the pointer on the board's
// own drag layer, and the zone under it lights up.
class Whiteboard : public QWidget {
 public:
  static constexpr int kLongPressMs = 500;
  // Pointer travel that turns a press into a drag on a desktop.
  static constexpr int kDragSlop = 4;
  static constexpr double kDragTilt = -0.04;  // radians
  // The least a finger can hit: role chips and point chips of an
  // interactive board are at least this tall (and role chips this wide).
  static constexpr int kTouchTarget = 44;

  explicit Whiteboard(WhiteboardSetup setup, QWidget* parent = nullptr);
  ~Whiteboard() override;

  const WhiteboardSetup& setup() const { return setup_; }
  // Shows a new build; safe to call from inside one of the board's callbacks.
  void rebuild(WhiteboardSetup setup);

  bool interactive() const { return setup_.interaction.has_value(); }
  // The interaction's focused zone is this one (never without an interaction).
  bool focused(const MagnetZone& zone) const;
  // The rider's route points in instruction order, those the route knows.
  QList<BoardKeyPoint> pointsOf(const QString& riderId) const;

  // The wide layout's starting and reserve places sit in rows of these.
  static constexpr int kStartersPerRow = 3;
  static constexpr int kReservesPerRow = 2;

  // The next zone for an arrow key: every place of the draft, the roles,
  // the route points and the bench, round and round.
  static MagnetZone stepFocus(const MagnetBoard& board, const std::optional<MagnetZone>& current, int step);
  // Enter on a focused zone: on the bench it lifts the bench rider after the
  // one in hand (so every bench rider can be reached), unless a rider from a
  // place is in hand, who then goes to the bench; elsewhere a rider in hand
  // goes to the zone and a free hand lifts the place's rider.
  static BoardKeyAction enterAction(const MagnetBoard& board, const MagnetZone& focused, const BoardMoment& moment);

  // The rider being dragged and the zone under it.
  const std::optional<QString>& dragging() const { return dragging_; }
  std::optional<MagnetZone> hoveredZone() const;
  QList<BoardZoneView*> zoneViews() const;

  // The layout's height for a width (the frame included).
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {240, 200}; }

  // The pieces of a build, for the layouts and the route area.
  BoardZoneView* zone(const MagnetZone& zone, BoardZoneView::Builder builder, const QString& key, QWidget* parent);
  QWidget* magnet(const LineupPick& pick, const std::optional<QString>& placeLabel, double height, QWidget* parent);
  QWidget* grab(const QString& riderId, RiderMagnetLook look, const std::optional<QString>& placeLabel,
                std::optional<RaceRole> role, QWidget* parent);

  // Called by a magnet that starts to move: `at` is the pointer on the board.
  void beginDrag(const QString& riderId, RiderMagnetLook look, QSize sourceSize, QPoint grabOffset, QPoint at);
  void dragMove(QPoint at);
  void endDrag(QPoint at, bool drop);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class WhiteboardDragLayer;

  void buildContent();
  QRect contentRect(QSize size) const;
  int inset() const;
  // Lays out for `width`; the wide board fits its rows into `maxHeight`.
  int layoutContent(int width, bool apply, int maxHeight = std::numeric_limits<int>::max());
  int layoutWide(int width, bool apply, int maxHeight);
  int layoutCompact(int width, bool apply);
  void updateLit();

  QWidget* header(QWidget* parent);
  QWidget* roleStrip(QWidget* parent);
  QWidget* starterCell(qint64 place, double height, QWidget* parent);
  QWidget* reserveCell(qint64 place, double height, QWidget* parent);
  QWidget* benchTray(double height, QWidget* parent);

  WhiteboardSetup setup_;
  QWidget* content_ = nullptr;
  QWidget* dragLayer_ = nullptr;
  std::unique_ptr<WhiteboardRouteArea> route_;
  // The layout's parts, placed by the layouts.
  QWidget* header_ = nullptr;
  QWidget* roles_ = nullptr;
  QWidget* notice_ = nullptr;
  QWidget* startersHeading_ = nullptr;
  QWidget* reservesHeading_ = nullptr;
  QList<QWidget*> starterCells_;
  QList<QWidget*> reserveCells_;
  QWidget* bench_ = nullptr;
  QList<QPointer<BoardZoneView>> zones_;

  std::optional<QString> dragging_;
  std::optional<MagnetZone> hovered_;
  QPixmap dragImage_;
  QPoint dragOffset_;
  QPoint dragAt_;
};

}  // namespace qor
