/*
 * Turns a line-up draft into a board of magnets and reports what the user does with them through
 * callbacks; the draft itself is not edited here. A setup comes in through the constructor or
 * `rebuild`, `buildContent` makes new widgets from it, and each zone keeps a builder that it runs
 * again when its lit state changes. A press on a magnet ends as a tap or as `beginDrag`, after
 * which the drag layer holds the mouse and feeds `dragMove` and `endDrag`. The hovered zone and
 * the dragged rider are shared state that the builders and `updateLit` read, so they must be set
 * or cleared before widgets are rebuilt. Layout runs in a measuring and an applying mode over the
 * same arithmetic, so that size hints and real geometry agree.
 */
#include "app/features/briefing_room/widgets/whiteboard.h"

#include "app/core/theme/qor_palette.h"
#include "app/features/briefing_room/widgets/whiteboard_route_area.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

// Room under the framed board for its drop shadow, and beside it.
constexpr int kShadowBelow = 8;
// `contentRect` and `paintEvent` both subtract these two, so the painted frame and the widgets
// inside it move together when one changes.
constexpr int kShadowSide = 3;

QLabel* boardLabel(const QString& text, const QorTextStyle& style, QWidget* parent = nullptr) {
  // Stage names and rider names come from other users: never markup.
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  style.applyTo(label);
  // Presses pass through the text to the widget beneath, so a tap on a label inside a zone still
  // counts as a tap on that zone.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// Children side by side, wrapping onto new lines when the width runs out.
class FlowRow : public QWidget {
 public:
  FlowRow(int spacing, QWidget* parent = nullptr) : QWidget(parent), spacing_(spacing) {}
  // Takes the item over as a child. A `fixedWidth` of 0 means the item's own hint decides.
  // `items_` and `widths_` run in parallel and must grow together. Reparenting hides a widget
  // until its parent is shown, so items are added before the row appears.
  void add(QWidget* item, int fixedWidth = 0) {
    item->setParent(this);
    items_ << item;
    widths_ << fixedWidth;
  }
  bool hasHeightForWidth() const override { return true; }
  // The cast is harmless because `flow` with `apply` false only adds up numbers and moves no
  // child.
  int heightForWidth(int width) const override { return const_cast<FlowRow*>(this)->flow(width, false); }
  QSize sizeHint() const override {
    int w = 0;
    // The huge width keeps the cap in `itemWidth` from biting, so this sums the natural widths
    // plus the gaps: the row on a single line.
    for (int i = 0; i < items_.size(); ++i) w += itemWidth(i, 1 << 20) + (i ? spacing_ : 0);
    return {w, heightForWidth(std::max(1, w))};
  }

 protected:
  void resizeEvent(QResizeEvent*) override { flow(width(), true); }

 private:
  // An item wider than the row is narrowed to the row instead of running past its edge.
  int itemWidth(int i, int width) const {
    return std::min(width, widths_[i] > 0 ? widths_[i] : items_[i]->sizeHint().width());
  }
  int itemHeight(int i, int w) const {
    QWidget* item = items_[i];
    return item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
  }
  // Places the items left to right and returns the height used. With a spacing of 8 and a width of
  // 100, items 60 and 50 wide do not share a line: the second would start at 68 and end at 118, so
  // it wraps below the tallest item of the first line plus 8. The `x > 0` test keeps an item as
  // wide as the row from leaving an empty line above itself. Without items the height is 0.
  int flow(int width, bool apply) {
    int x = 0, y = 0, line = 0;
    for (int i = 0; i < items_.size(); ++i) {
      const int w = itemWidth(i, std::max(1, width));
      const int h = itemHeight(i, w);
      if (x > 0 && x + w > width) {
        x = 0;
        y += line + spacing_;
        line = 0;
      }
      if (apply) items_[i]->setGeometry(x, y, w, h);
      x += w + spacing_;
      line = std::max(line, h);
    }
    return y + line;
  }

  int spacing_;
  QList<QWidget*> items_;
  QList<int> widths_;
};

// A role's chip on the role strip.
class RoleChip : public QWidget {
 public:
  RoleChip(QString text, QColor fill, int minHeight, QWidget* parent = nullptr)
      : QWidget(parent), text_(std::move(text)), fill_(fill), minHeight_(minHeight) {
    setObjectName(QStringLiteral("role-chip"));
    // The zone around the chip handles the tap, so the chip must let presses through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  const QString& text() const { return text_; }
  // The least height also serves as the least width, so a short text such as "Free" still gets a
  // chip that is large enough to touch.
  QSize sizeHint() const override {
    const QFontMetricsF m(style().font);
    return {std::max(minHeight_, int(std::ceil(m.horizontalAdvance(text_))) + 20),
            std::max(minHeight_, int(std::ceil(m.height())) + 6)};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pill follows the text and not the widget, so a tall touch target does not look like a
    // tall chip. With text 15 high in a chip 44 high, the pill is 25 high and starts 9.5 from the
    // top.
    const double h = std::min<double>(height(), std::ceil(QFontMetricsF(style().font).height()) + 10);
    const QRectF pill(0.5, (height() - h) / 2, width() - 1, h);
    QPainterPath shape;
    shape.addRoundedRect(pill, h / 2, h / 2);
    p.fillPath(shape, fill_);
    p.setFont(style().font);
    p.setPen(style().color);
    p.drawText(pill, Qt::AlignCenter, text_);
  }

 private:
  static QorTextStyle style() { return briefingBoardText(12, BusPalette::inkBlue(), 0, 700); }

  QString text_;
  QColor fill_;
  int minHeight_;
};

// The short texts of the role chips; magnets and spoken labels keep the
// full labels.
QString roleChipText(RaceRole role) {
  if (role == RaceRole::roadCaptain) return QStringLiteral("Captain");
  if (role == RaceRole::free) return QStringLiteral("Free");
  return raceRoleLabel(role);
}

// The decoration of a lit occupied place: a glow ring around its magnet.
class LitRing : public QWidget {
 public:
  LitRing(QWidget* child, BusPalette palette) : palette_(std::move(palette)), child_(child) {
    setObjectName(QStringLiteral("lit-ring"));
    child->setParent(this);
    // With this attribute on, Qt would withhold mouse events from the children too, and the magnet
    // inside the ring could not be picked up.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }
  // The ring asks for no more room than the bare magnet, so lighting a place does not shift the
  // board; `resizeEvent` takes the 3 pixels for the ring from the magnet instead.
  QSize sizeHint() const override { return child_->sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent*) override { child_->setGeometry(rect().adjusted(3, 3, -3, -3)); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette_.ink(), 2.5);
    p.setPen(pen);
    p.setBrush(qorWithOpacity(palette_.ink(), 0.10));
    // The stroke is centred on the outline, so insetting by half of the 2.5 pen keeps the whole
    // ring inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 8, 8);
  }

 private:
  BusPalette palette_;
  QWidget* child_;
};

// The bench: its label, then the riders nobody picked.
class BenchTrayView : public QWidget {
 public:
  BenchTrayView(QColor fill, double height, QWidget* parent = nullptr)
      : QWidget(parent), fill_(fill), height_(int(height)) {
    setObjectName(QStringLiteral("bench-tray"));
  }
  // Filled in by `benchTray` before the first resize. In the compact tray `flow` is set and `more`
  // stays null; in the wide tray `flow` is null and both labels are needed. A `benchSize` of 0 in
  // the wide tray means that `more` holds the message for an empty bench rather than a "+n".
  QWidget* label = nullptr;
  QList<QWidget*> magnets;
  QLabel* more = nullptr;
  FlowRow* flow = nullptr;  // the compact tray
  qsizetype benchSize = 0;
  // The narrowest bench magnet that still shows a name.
  static constexpr int kLeastMagnet = 84;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // The wide tray has a fixed height, while the compact one grows as its magnets wrap. The 12 is
    // the 6 pixel margin on both sides that `resizeEvent` applies.
    if (!flow) return height_;
    return std::max(height_, flow->heightForWidth(std::max(1, width - 12)) + 12);
  }
  QSize sizeHint() const override { return {200, height_}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (flow) {
      flow->setGeometry(6, 6, std::max(1, width() - 12), height() - 12);
      return;
    }
    // The wide tray: label, the magnets sharing the room, then "+n". A
    // narrow tray shows fewer magnets rather than nameless ones.
    int x = 6;
    label->setGeometry(x, 0, label->sizeHint().width(), height());
    x += label->width() + 6;
    if (benchSize == 0) {
      more->setGeometry(x, 0, std::max(1, width() - x), height());  // "Everyone is placed"
      return;
    }
    int count = int(magnets.size());
    auto moreText = [&](int shownCount) { return QStringLiteral("+%1").arg(benchSize - shownCount); };
    // Drops magnets until each one left gets at least `kLeastMagnet`. The "+n" takes room only
    // when riders stay hidden, so its width is worked out again for each count. For two riders
    // with 154 pixels after the label, two magnets would get (150 - 4) / 2 = 73 each, which is too
    // little; with one magnet and 24 kept for "+1", it gets 126 and the loop stops.
    while (count > 0) {
      const int moreWidth = benchSize > count ? QFontMetrics(more->font()).horizontalAdvance(moreText(count)) + 8 : 0;
      const int room = width() - x - moreWidth - 4;
      if ((room - 4 * (count - 1)) / count >= kLeastMagnet) break;
      --count;
    }
    // The text has to be set before the next line, which takes the width from the label's own
    // hint.
    more->setText(benchSize > count ? moreText(count) : QString());
    const int moreWidth = benchSize > count ? more->sizeHint().width() + 8 : 0;
    const int room = width() - x - moreWidth - 4;
    for (int i = 0; i < magnets.size(); ++i) {
      magnets[i]->setVisible(i < count);
      // This also guards the division below: when not even one magnet fits, `count` is 0, every
      // magnet is hidden and the width is not computed.
      if (i >= count) continue;
      const int w = std::max(1, (room - 4 * (count - 1)) / count);
      magnets[i]->setGeometry(x, 4, w, height() - 8);
      x += w + 4;
    }
    more->setGeometry(x + 2, 0, moreWidth, height());
    more->setVisible(benchSize > count);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    p.fillPath(shape, fill_);
  }

 private:
  QColor fill_;
  int height_;
};

// The compact board's line about the rider in hand.
class NoticeBox : public QWidget {
 public:
  NoticeBox(const QString& text, BusPalette palette, QWidget* parent = nullptr)
      : QWidget(parent), palette_(std::move(palette)) {
    setObjectName(QStringLiteral("whiteboard-in-hand"));
    label_ = boardLabel(text, briefingBoardText(12, BusPalette::inkBlue(), 0, 600), this);
    label_->setObjectName(QStringLiteral("whiteboard-in-hand-text"));
    label_->setWordWrap(true);
  }
  bool hasHeightForWidth() const override { return true; }
  // The 20 and 16 are the margins of `resizeEvent`, 10 at each side and 8 above and below. Change
  // both together or the wrapped text gets cut.
  int heightForWidth(int width) const override { return label_->heightForWidth(std::max(1, width - 20)) + 16; }

 protected:
  void resizeEvent(QResizeEvent*) override { label_->setGeometry(10, 8, width() - 20, height() - 16); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    p.fillPath(shape, qorWithOpacity(palette_.ink(), 0.08));
  }

 private:
  BusPalette palette_;
  QLabel* label_;
};

// A magnet that can be picked up: a tap hands it to the screen, a drag
// (at once, or after a long press on touch) carries it over the board.
class MagnetHandle : public QWidget {
 public:
  MagnetHandle(Whiteboard* board, QString riderId, BusPalette palette, RiderMagnetLook look, bool interactive,
               const QString& spoken)
      : board_(board), riderId_(std::move(riderId)), palette_(std::move(palette)), look_(std::move(look)),
        interactive_(interactive) {
    setAccessibleName(spoken);
    if (interactive) {
      setObjectName(QStringLiteral("magnet-") + riderId_);
      setAccessibleDescription(QStringLiteral("Double tap to pick up"));
      setCursor(Qt::OpenHandCursor);
    }
    magnet_ = new RiderMagnet(palette_, look_, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return magnet_->sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent*) override { magnet_->setGeometry(rect()); }
  void mousePressEvent(QMouseEvent* event) override {
    // An ignored press travels on to the parent widget, so a magnet that cannot be picked up does
    // not swallow it. An accepted one makes Qt send the following moves and the release here as
    // well.
    if (!interactive_ || event->button() != Qt::LeftButton) {
      event->ignore();
      return;
    }
    pressed_ = true;
    pressAt_ = event->position().toPoint();
    lastAt_ = pressAt_;
    const BoardInteraction& interaction = *board_->setup().interaction;
    // Without immediate dragging the drag starts from a timer. It reads `lastAt_` when it fires,
    // so a finger that drifted a little picks the magnet up where it is now and not where it first
    // touched.
    if (!interaction.immediateDrag)
      longPress_ = clock().singleShot(std::chrono::milliseconds(Whiteboard::kLongPressMs), [this] { start(lastAt_); });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!pressed_) return;
    lastAt_ = event->position().toPoint();
    // The travel is the sum of both axes: 3 across and 4 down count as 7. With immediate dragging,
    // reaching the slop starts the drag. Otherwise up to 12 still counts as holding still, and
    // more than that ends the press, so neither the long press nor a tap follows.
    const int travel = (lastAt_ - pressAt_).manhattanLength();
    if (board_->setup().interaction->immediateDrag) {
      if (travel >= Whiteboard::kDragSlop) start(lastAt_);
    } else if (travel > 12) {
      // A swipe, not a press: the board lets it be.
      longPress_.cancel();
      pressed_ = false;
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!pressed_) return;
    pressed_ = false;
    longPress_.cancel();
    if (!rect().contains(event->position().toPoint())) return;
    // The callback is copied out first, since it may lead to a rebuild that replaces the setup it
    // is stored in. `rebuild` deletes this handle later and not at once, so `riderId_` outlives
    // the call.
    if (const auto onTap = board_->setup().interaction->onTapMagnet) onTap(riderId_);
  }

 private:
  void start(QPoint at) {
    // Cleared before anything else, so that a release that still reaches this handle is not taken
    // for a tap.
    pressed_ = false;
    longPress_.cancel();
    // A build that replaced this magnet while the finger was down wins.
    if (!isVisible()) return;
    // The place keeps a ghost while the magnet travels. Only this copy of the look is changed;
    // `look_` stays as it was and is what the board gets for the image under the pointer.
    RiderMagnetLook ghost = look_;
    ghost.ghost = true;
    delete magnet_;
    magnet_ = new RiderMagnet(palette_, ghost, this);
    magnet_->setGeometry(rect());
    // A child added to a widget that is already visible stays hidden until it is shown explicitly.
    magnet_->show();
    // The board may build this place again under the pointer: nothing of
    // this handle is touched after the call.
    board_->beginDrag(riderId_, look_, size(), at, mapTo(board_, at));
  }

  Whiteboard* board_;
  QString riderId_;
  BusPalette palette_;
  RiderMagnetLook look_;
  bool interactive_;
  RiderMagnet* magnet_;
  bool pressed_ = false;
  QPoint pressAt_;
  QPoint lastAt_;
  TimerHandle longPress_;
};

}  // namespace

// Carries the dragged magnet over the board and takes the pointer while it
// does, whatever happens to the place the magnet came from.
class WhiteboardDragLayer : public QWidget {
 public:
  explicit WhiteboardDragLayer(Whiteboard* board) : QWidget(board), board_(board) {
    setObjectName(QStringLiteral("whiteboard-drag-layer"));
    // The layer covers the whole board during a drag, so it must paint no background of its own or
    // the board would vanish beneath it.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override { board_->dragMove(mapTo(board_, event->position().toPoint())); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    board_->endDrag(mapTo(board_, event->position().toPoint()), true);
  }
  void paintEvent(QPaintEvent*) override {
    if (board_->dragImage_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stored in device pixels, so it is divided down to logical ones: 456 pixels at a
    // ratio of 2 are 228 wide on the board.
    const QSizeF size = QSizeF(board_->dragImage_.size()) / board_->dragImage_.devicePixelRatio();
    const QPointF topLeft = QPointF(board_->dragAt_ - board_->dragOffset_);
    // The origin moves to the middle of the image before the rotation, so the magnet tilts around
    // its centre and not its corner. `kDragTilt` is in radians, while `rotate` takes degrees.
    p.translate(topLeft + QPointF(size.width() / 2, size.height() / 2));
    p.rotate(Whiteboard::kDragTilt * 180 / std::numbers::pi);
    p.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), board_->dragImage_);
  }

 private:
  Whiteboard* board_;
};

// ---- zones -----------------------------------------------------------------

BoardZoneView::BoardZoneView(Whiteboard* owner, MagnetZone zone, Builder builder, const QString& key,
                             QWidget* parent)
    : QWidget(parent), owner_(owner), zone_(std::move(zone)), builder_(std::move(builder)) {
  if (interactive()) {
    setObjectName(key);
    setAccessibleName(toString(zone_));
  }
  setProperty("lit", false);
  // The builder runs here for the first time, before the view is in the board's list, so whatever
  // it reads from the board must already be set.
  build();
}

bool BoardZoneView::interactive() const {
  return owner_ && owner_->interactive();
}

void BoardZoneView::setLit(bool lit) {
  // A read-only board never lights anything.
  lit = lit && interactive();
  // A change of light rebuilds the content, so an unchanged state returns early. `updateLit` can
  // therefore go over the whole board and only the zones that changed do any work.
  if (lit == lit_) return;
  lit_ = lit;
  setProperty("lit", lit);
  build();
}

void BoardZoneView::build() {
  if (content_) {
    // Deleted later: the content may hold the magnet whose event is running.
    content_->hide();
    content_->deleteLater();
  }
  // Builders return a widget without regard to this view, so it is adopted, sized and shown here.
  // The `show` is needed because reparenting hides a widget, and the view itself may already be
  // visible.
  content_ = builder_(lit_);
  content_->setParent(this);
  content_->setGeometry(rect());
  content_->show();
  updateGeometry();
}

int BoardZoneView::heightForWidth(int width) const {
  return content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
}

QSize BoardZoneView::sizeHint() const {
  return content_->sizeHint();
}

void BoardZoneView::resizeEvent(QResizeEvent*) {
  content_->setGeometry(rect());
}

// Reached when the content lets the press through or ignores it, as with an empty place or a role
// chip. A magnet that can be picked up accepts the press itself, so tapping an occupied place
// reports the rider and not the zone.
void BoardZoneView::mousePressEvent(QMouseEvent* event) {
  if (!interactive() || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  pressed_ = true;
}

void BoardZoneView::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  if (!rect().contains(event->position().toPoint())) return;
  if (const auto onTap = owner_->setup().interaction->onTapZone) onTap(zone_);
}

// ---- the board ---------------------------------------------------------------

Whiteboard::Whiteboard(WhiteboardSetup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("whiteboard"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The layer must exist before `buildContent`, which raises it above the new content.
  dragLayer_ = new WhiteboardDragLayer(this);
  buildContent();
}

Whiteboard::~Whiteboard() {
  // A board destroyed in the middle of a drag gives the mouse back first.
  if (dragging_) dragLayer_->releaseMouse();
}

void Whiteboard::rebuild(WhiteboardSetup setup) {
  // A running drag is cancelled while the old setup is still in place. Nothing is dropped, and
  // `endDrag` leaves the building to the call below.
  if (dragging_) endDrag(dragAt_, false);
  setup_ = std::move(setup);
  buildContent();
}

bool Whiteboard::focused(const MagnetZone& zone) const {
  return setup_.interaction && setup_.interaction->focusedZone == zone;
}

QList<BoardKeyPoint> Whiteboard::pointsOf(const QString& riderId) const {
  QList<BoardKeyPoint> points;
  // Point ids that the route does not know are skipped, so the result can be shorter than the
  // board's own list.
  for (const QString& id : setup_.board.pointsOf(riderId))
    if (const std::optional<BoardKeyPoint> point = setup_.board.route().point(id)) points << *point;
  return points;
}

// Moves through the board's zones in a circle. With no current zone, or one that is no longer on
// the board, a forward step starts at the first zone and a backward step at the last. A board
// without zones gives the bench.
MagnetZone Whiteboard::stepFocus(const MagnetBoard& board, const std::optional<MagnetZone>& current, int step) {
  const QList<MagnetZone> zones = board.zones();
  if (zones.isEmpty()) return BenchZone{};
  const qsizetype at = current ? zones.indexOf(*current) : -1;
  if (at < 0) return step >= 0 ? zones.front() : zones.back();
  const qsizetype n = zones.size();
  // The remainder of a negative number is negative in C++, hence the added `n`. With 5 zones,
  // stepping back from 0 gives (-1 + 5) % 5 = 4, and stepping on from 4 gives 0.
  return zones[((at + step) % n + n) % n];
}

// Decides what Enter does, as a tap on a magnet, a tap on a zone or nothing. On the bench, a held
// rider who has a place elsewhere leads to a tap on the bench; otherwise Enter goes on to the next
// bench rider, or does nothing when there is none. On other zones a held rider leads to a tap on
// the zone, and an empty hand picks up the magnet lying there.
BoardKeyAction Whiteboard::enterAction(const MagnetBoard& board, const MagnetZone& focused,
                                       const BoardMoment& moment) {
  const QStringList bench = board.benchRiders();
  if (std::holds_alternative<BenchZone>(focused)) {
    if (moment.inHand && !bench.contains(*moment.inHand)) return {std::nullopt, focused};
    if (const std::optional<QString> next = board.benchRiderAfter(moment.inHand)) return {*next, std::nullopt};
    return {};
  }
  if (moment.inHand) return {std::nullopt, focused};
  const LineupDraft& draft = board.model().draft();
  // Places count from 1 and the list from 0. A place beyond the riders chosen so far, such as
  // place 3 with two starters, fails the range test and ends in the zone tap at the bottom.
  if (const auto* starter = std::get_if<StarterZone>(&focused); starter && starter->place >= 1 &&
                                                                starter->place <= draft.starters.size())
    return {draft.starters[starter->place - 1].riderId(), std::nullopt};
  if (const auto* reserve = std::get_if<ReserveZone>(&focused); reserve && reserve->place >= 1 &&
                                                                reserve->place <= draft.reserves.size())
    return {draft.reserves[reserve->place - 1].riderId(), std::nullopt};
  return {std::nullopt, focused};
}

std::optional<MagnetZone> Whiteboard::hoveredZone() const {
  return hovered_;
}

// The list holds guarded pointers, so a view that has been deleted drops out here instead of being
// used.
QList<BoardZoneView*> Whiteboard::zoneViews() const {
  QList<BoardZoneView*> out;
  for (const QPointer<BoardZoneView>& z : zones_)
    if (z) out << z;
  return out;
}

// Zones that are to light up or receive drops must be made through here, because this is where
// they join `zones_`. The order of the calls matters: where zones overlap, `dragMove` prefers the
// one made last.
BoardZoneView* Whiteboard::zone(const MagnetZone& zone, BoardZoneView::Builder builder, const QString& key,
                                QWidget* parent) {
  auto* view = new BoardZoneView(this, zone, std::move(builder), key, parent);
  zones_ << view;
  return view;
}

QWidget* Whiteboard::magnet(const LineupPick& pick, const std::optional<QString>& placeLabel, double height,
                            QWidget* parent) {
  const QString& id = pick.riderId();
  RiderMagnetLook look;
  look.name = setup_.shortName ? setup_.shortName(id) : pick.rider.name;
  look.photoUrl = setup_.avatarUrlOf ? setup_.avatarUrlOf(id) : std::nullopt;
  look.fullName = pick.rider.name;
  look.slotLabel = placeLabel;
  look.role = pick.role;
  look.keyPoints = pointsOf(id);
  look.height = height;
  look.lit = setup_.moment.inHand == id;
  // A place can be built again during a drag, when its light changes. Reading `dragging_` here
  // keeps the source a ghost in that case.
  look.ghost = dragging_ == id;
  return grab(id, std::move(look), placeLabel, pick.role, parent);
}

QWidget* Whiteboard::grab(const QString& riderId, RiderMagnetLook look, const std::optional<QString>& placeLabel,
                          std::optional<RaceRole> role, QWidget* parent) {
  // The spoken label is made first because the next line moves the look away.
  const QString spoken = magnetSpokenLabel(look.name, placeLabel, role, look.keyPoints);
  auto* handle = new MagnetHandle(this, riderId, setup_.palette, std::move(look), interactive(), spoken);
  if (parent) handle->setParent(parent);
  return handle;
}

QWidget* Whiteboard::header(QWidget* parent) {
  auto* row = new FlowRow(8, parent);
  row->setObjectName(QStringLiteral("whiteboard-header"));
  auto* title = boardLabel(setup_.title, briefingBoardText(14, BusPalette::inkBlue(), 0.6, 800));
  title->setObjectName(QStringLiteral("whiteboard-title"));
  row->add(title);
  auto* subtitle = boardLabel(setup_.subtitle, briefingBoardText(12, BusPalette::inkMuted()));
  subtitle->setObjectName(QStringLiteral("whiteboard-subtitle"));
  row->add(subtitle);
  if (setup_.board.route().approximate) {
    auto* approximate =
        boardLabel(QStringLiteral("\u00b7 approximate profile"), briefingBoardText(12, BusPalette::inkMuted()));
    approximate->setObjectName(QStringLiteral("whiteboard-approximate"));
    row->add(approximate);
  }
  return row;
}

QWidget* Whiteboard::roleStrip(QWidget* parent) {
  auto* row = new FlowRow(4, parent);
  row->setObjectName(QStringLiteral("whiteboard-roles"));
  auto* label = boardLabel(QStringLiteral("ROLES"), briefingBoardText(12, BusPalette::inkMuted(), 1, 800));
  // `FlowRow` aligns items at the top, so the label takes the chips' touch height and centres its
  // text to sit level with them.
  label->setMinimumHeight(interactive() ? kTouchTarget : 20);
  label->setAlignment(Qt::AlignVCenter);
  row->add(label);
  const bool inHand = setup_.moment.inHand.has_value();
  const int minHeight = interactive() ? kTouchTarget : 0;
  const QColor ink = setup_.palette.ink();
  for (const RaceRole role : {RaceRole::leader, RaceRole::sprinter, RaceRole::climber, RaceRole::rouleur,
                              RaceRole::domestique, RaceRole::breakaway, RaceRole::free, RaceRole::roadCaptain}) {
    // The builder captures values, not the board, so a chip's look is fixed when the strip is
    // built. That holds because a new setup builds the strip again.
    row->add(zone(
        RoleZone{role},
        [role, inHand, minHeight, ink](bool lit) -> QWidget* {
          // Three strengths: strongest under the pointer or the focus, faint on the whole strip
          // while a rider is in hand, and the plain shade otherwise.
          const QColor fill = lit ? qorWithOpacity(ink, 0.22) : inHand ? qorWithOpacity(ink, 0.10) : BusPalette::boardShade();
          return new RoleChip(roleChipText(role), fill, minHeight);
        },
        QStringLiteral("zone-role-") + raceRoleKey(role), nullptr));
  }
  return row;
}

QWidget* Whiteboard::starterCell(qint64 place, double height, QWidget* parent) {
  return zone(
      StarterZone{place},
      [this, place, height](bool lit) -> QWidget* {
        const LineupDraft& draft = setup_.board.model().draft();
        const QString label = QString::number(place);
        // Starters fill the places from 1 without gaps, so a place no greater than the number of
        // starters is occupied. A lit one gets the ring around its magnet.
        if (place <= draft.starters.size()) {
          QWidget* m = magnet(draft.starters[place - 1], label, height, nullptr);
          return lit ? new LitRing(m, setup_.palette) : m;
        }
        if (lit) return new EmptySlot(label, height, setup_.palette, true, QStringLiteral("Drop here"));
        // Only the first free place invites a tap. With three starters chosen and a rider in hand,
        // place 4 shows the text and place 5 stays plain.
        if (setup_.moment.inHand && place == draft.starters.size() + 1)
          return new EmptySlot(label, height, setup_.palette, true, QStringLiteral("Tap to place here"));
        return new EmptySlot(label, height, setup_.palette, false, std::nullopt);
      },
      QStringLiteral("zone-starter-%1").arg(place), parent);
}

QWidget* Whiteboard::reserveCell(qint64 place, double height, QWidget* parent) {
  return zone(
      ReserveZone{place},
      [this, place, height](bool lit) -> QWidget* {
        const LineupDraft& draft = setup_.board.model().draft();
        const QString label = QStringLiteral("R%1").arg(place);
        if (place <= draft.reserves.size()) {
          QWidget* m = magnet(draft.reserves[place - 1], label, height, nullptr);
          return lit ? new LitRing(m, setup_.palette) : m;
        }
        // Unlike the starters, a free reserve place shows no invitation for a rider in hand, only
        // the drop text when lit.
        return new EmptySlot(label, height, setup_.palette, lit,
                             lit ? std::optional(QStringLiteral("Drop here")) : std::nullopt);
      },
      QStringLiteral("zone-reserve-%1").arg(place), parent);
}

QWidget* Whiteboard::benchTray(double height, QWidget* parent) {
  return zone(
      BenchZone{},
      [this, height](bool lit) -> QWidget* {
        auto* tray = new BenchTrayView(lit ? qorWithOpacity(setup_.palette.ink(), 0.14) : BusPalette::boardShade(), height);
        const QorTextStyle labelStyle = briefingBoardText(12, BusPalette::inkMuted(), 1, 800);
        QStringList riders = setup_.board.benchRiders();
        auto benchMagnet = [&](const QString& id) {
          RiderMagnetLook look;
          look.name = setup_.shortName ? setup_.shortName(id) : id;
          // The 8 matches the 4 pixels that the wide tray leaves above and below its magnets.
          look.height = height - 8;
          look.lit = setup_.moment.inHand == id;
          look.ghost = dragging_ == id;
          return grab(id, std::move(look), std::nullopt, std::nullopt, tray);
        };
        if (setup_.compact) {
          tray->flow = new FlowRow(4, tray);
          tray->label = boardLabel(QStringLiteral("BENCH"), labelStyle);
          tray->label->setMinimumHeight(int(height) - 12);
          tray->flow->add(tray->label);
          if (riders.isEmpty())
            tray->flow->add(boardLabel(QStringLiteral("Everyone is placed"), briefingBoardText(12, BusPalette::inkMuted())));
          for (const QString& id : riders) {
            QWidget* m = benchMagnet(id);
            tray->magnets << m;
            tray->flow->add(m, 132);
          }
          return tray;
        }
        tray->label = boardLabel(QStringLiteral("BENCH"), labelStyle, tray);
        if (riders.isEmpty()) {
          tray->more = boardLabel(QStringLiteral("Everyone is placed"), briefingBoardText(12, BusPalette::inkMuted()), tray);
          return tray;
        }
        // The rider in hand is shown first, so a keyboard walking the whole
        // bench always sees whom it holds.
        if (setup_.moment.inHand && riders.indexOf(*setup_.moment.inHand) >= 2) {
          riders.removeOne(*setup_.moment.inHand);
          riders.prepend(*setup_.moment.inHand);
        }
        // The whole bench is counted, not just the magnets made, so that "+n" covers the riders
        // without a magnet as well as those hidden for lack of room.
        tray->benchSize = riders.size();
        for (int i = 0; i < std::min<qsizetype>(2, riders.size()); ++i) tray->magnets << benchMagnet(riders[i]);
        tray->more = boardLabel(QString(), briefingBoardText(12, BusPalette::inkMuted(), 0, 800), tray);
        tray->more->setObjectName(QStringLiteral("bench-more"));
        return tray;
      },
      QStringLiteral("zone-bench"), parent);
}

// Replaces everything on the board except the drag layer. It can run inside an event of one of the
// old widgets, for instance when a drag ends, so the old content is hidden at once and deleted
// later.
void Whiteboard::buildContent() {
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  // Emptied before new zones are made, so the old, hidden views no longer light up or catch a
  // drop.
  zones_.clear();
  starterCells_.clear();
  reserveCells_.clear();
  notice_ = startersHeading_ = reservesHeading_ = nullptr;
  setFocusPolicy(interactive() ? Qt::StrongFocus : Qt::NoFocus);

  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("whiteboard-content"));
  header_ = header(content_);
  route_ = std::make_unique<WhiteboardRouteArea>(*this, content_);
  const bool compact = setup_.compact;
  if (compact && setup_.moment.inHand) {
    const QString name = setup_.shortName ? setup_.shortName(*setup_.moment.inHand) : *setup_.moment.inHand;
    notice_ = new NoticeBox(name + QStringLiteral(" is in your hand. Tap a slot, a role or a route point."),
                            setup_.palette, content_);
  }
  roles_ = roleStrip(content_);
  if (compact) {
    const QorTextStyle heading = briefingBoardText(12, BusPalette::inkMuted(), 1, 800);
    startersHeading_ = boardLabel(QStringLiteral("STARTERS"), heading, content_);
    reservesHeading_ = boardLabel(QStringLiteral("RESERVES"), heading, content_);
  }
  const LineupDraft& draft = setup_.board.model().draft();
  const double cell = compact ? 48 : 52;
  // Place `n` lands at index `n - 1`, which `layoutWide` relies on when it turns place numbers
  // back into cells.
  for (qint64 n = 1; n <= draft.starterPlaces; ++n) starterCells_ << starterCell(n, cell, content_);
  for (qint64 n = 1; n <= draft.reservePlaces; ++n) reserveCells_ << reserveCell(n, cell, content_);
  bench_ = benchTray(compact ? 56 : 52, content_);
  // Zones are built unlit, so the focused one has to be lit again after each build.
  updateLit();
  content_->setGeometry(contentRect(size()));
  layoutContent(content_->width(), true, content_->height());
  content_->show();
  // The new content was added after the drag layer and would lie on top of it.
  dragLayer_->raise();
  updateGeometry();
  update();
}

// The distance from the board's edge to the content: rim plus padding, so 5 + 16 = 21 for the wide
// board and 3 + 12 = 15 for the compact one. The rim widths must match those in `paintEvent`. In a
// scene no frame is painted, so only the padding remains.
int Whiteboard::inset() const {
  if (setup_.inScene) return 16;
  return (setup_.compact ? 3 : 5) + (setup_.compact ? 12 : 16);
}

QRect Whiteboard::contentRect(QSize size) const {
  const int m = inset();
  if (setup_.inScene) return QRect(QPoint(0, 0), size).adjusted(m, m, -m, -m);
  return QRect(QPoint(0, 0), size).adjusted(kShadowSide + m, m, -(kShadowSide + m), -(kShadowBelow + m));
}

int Whiteboard::heightForWidth(int width) const {
  // The tall trial rectangle only serves to find what frame and shadow take from the height. For
  // the wide framed board that is 21 above and 29 below, so 50 is added to the content's height.
  const QRect inner = contentRect(QSize(width, 10000));
  const int h = const_cast<Whiteboard*>(this)->layoutContent(std::max(1, inner.width()), false);
  return h + (10000 - inner.height());
}

QSize Whiteboard::sizeHint() const {
  const int w = setup_.compact ? 360 : 900;
  return {w, heightForWidth(w)};
}

// Measures with `apply` false and places the widgets with it true; both return the height needed.
// Only the wide layout heeds `maxHeight`, the compact one takes the height it needs.
int Whiteboard::layoutContent(int width, bool apply, int maxHeight) {
  return setup_.compact ? layoutCompact(width, apply) : layoutWide(width, apply, maxHeight);
}

int Whiteboard::layoutWide(int width, bool apply, int maxHeight) {
  const int W = width;
  const double column = (W - 16) / 3.0;
  // Starts are rounded and widths rounded down, so columns neither overlap nor pass the right
  // edge. For a width of 852 a column is 278.67: the cells start at 0, 287 and 573 and are 278
  // wide.
  auto left = [&](int c) { return int(std::lround(c * (column + 8))); };
  const int cw = int(std::floor(column));
  const int rolesHeight = roles_->heightForWidth(W);
  const QList<QList<qint64>> starterRows = setup_.board.starterRows(kStartersPerRow);
  const QList<QList<qint64>> reserveRows = setup_.board.reserveRows(kReservesPerRow);
  // At least one reserve row is counted even without reserves, because the bench stands in that
  // row.
  const int rows = int(starterRows.size()) + std::max<int>(1, int(reserveRows.size()));
  // Every place of the draft, three starters and two reserves a row: the
  // board grows with the draft, and where its height is fixed (a screen of
  // the bus) the route drawing and then the rows shrink so every place shows.
  int routeHeight = 210;
  int pitch = 60;
  // The total height for the current route height and pitch, evaluated again after each cut. It
  // must follow the same sums as the placing code below, or the shrunken rows would miss the
  // height asked for.
  auto natural = [&] { return std::max(40 + routeHeight + 46, 40 + routeHeight + rolesHeight + 2) + rows * pitch + 2 - 8; };
  // The route gives way first, down to 120, then the rows, down to a pitch of 40. With three rows
  // and roles of one line the natural height is 470. For a limit of 350 the route drops to 120,
  // which leaves 380; the missing 30 are spread over the rows, rounded up, so the pitch becomes 50
  // and the height 350. Once both floors are reached the result stays above the limit.
  if (natural() > maxHeight) routeHeight = std::max(120, routeHeight - (natural() - maxHeight));
  if (natural() > maxHeight && rows > 0) pitch = std::max(40, pitch - (natural() - maxHeight + rows - 1) / rows);
  const int cell = pitch - 8;
  const int rolesTop = 40 + routeHeight;
  if (apply) {
    header_->setGeometry(0, 0, W, header_->heightForWidth(W));
    route_->place(QPoint(0, 30), W, routeHeight);
    roles_->setGeometry(0, rolesTop, W, rolesHeight);
  }
  int top = std::max(rolesTop + 46, rolesTop + rolesHeight + 2);
  for (const QList<qint64>& row : starterRows) {
    for (int c = 0; c < row.size(); ++c)
      if (apply && row[c] - 1 < starterCells_.size()) starterCells_[row[c] - 1]->setGeometry(left(c), top, cw, cell);
    top += pitch;
  }
  top += 2;
  // The bench takes the third column beside the first row of reserves, so it is placed before
  // `top` moves on.
  if (apply) bench_->setGeometry(left(2), top, cw, cell);
  for (const QList<qint64>& row : reserveRows) {
    for (int c = 0; c < row.size(); ++c)
      if (apply && row[c] - 1 < reserveCells_.size()) reserveCells_[row[c] - 1]->setGeometry(left(c), top, cw, cell);
    top += pitch;
  }
  if (reserveRows.isEmpty()) top += pitch;
  // The last pitch includes the gap of 8 to a next row that does not exist.
  return top - 8;
}

int Whiteboard::layoutCompact(int width, bool apply) {
  const int W = width;
  int y = 0;
  // Moves `y` on whether or not the widget is placed, so measuring and placing give the same
  // height.
  auto put = [&](QWidget* w, int h) {
    if (apply) w->setGeometry(0, y, W, h);
    y += h;
  };
  put(header_, header_->heightForWidth(W));
  y += 8;
  if (apply) route_->place(QPoint(0, y), W, 236);
  y += 236 + 16;
  // The notice exists only while a rider is in hand; without it, neither its height nor its gap is
  // counted.
  if (notice_) {
    put(notice_, notice_->heightForWidth(W));
    y += 8;
  }
  put(roles_, roles_->heightForWidth(W));
  y += 16;
  put(startersHeading_, startersHeading_->sizeHint().height());
  y += 6;
  for (int i = 0; i < starterCells_.size(); ++i) {
    if (i) y += 6;
    put(starterCells_[i], 48);
  }
  y += 8;
  put(reservesHeading_, reservesHeading_->sizeHint().height());
  y += 6;
  for (int i = 0; i < reserveCells_.size(); ++i) {
    if (i) y += 6;
    put(reserveCells_[i], 48);
  }
  y += 8;
  put(bench_, std::max(56, bench_->heightForWidth(W)));
  return y;
}

void Whiteboard::updateLit() {
  // Hover and focus light a zone alike, so a focused zone stays lit when the pointer leaves it.
  for (BoardZoneView* z : zoneViews()) z->setLit(hovered_ == z->zone() || focused(z->zone()));
}

void Whiteboard::beginDrag(const QString& riderId, RiderMagnetLook look, QSize sourceSize, QPoint grabOffset,
                           QPoint at) {
  // One drag at a time: a second start while a magnet is in the air is ignored.
  if (dragging_ || !interactive()) return;
  dragging_ = riderId;
  // The copy under the pointer: lifted, not lit, as wide as its place.
  look.lift = 1;
  look.lit = false;
  look.ghost = false;
  look.fullName.reset();
  const int w = sourceSize.width() > 0 ? sourceSize.width() : 180;
  const int h = int(look.height);
  // Room around the copy for its shadow, which reaches 11 + 10 = 21 below the magnet. A deeper
  // shadow needs a larger pad or it gets cut off.
  constexpr int kPad = 24;
  const qreal ratio = devicePixelRatioF();
  dragImage_ = QPixmap(QSize(w + 2 * kPad, h + 2 * kPad) * ratio);
  dragImage_.setDevicePixelRatio(ratio);
  dragImage_.fill(Qt::transparent);
  {
    QPainter p(&dragImage_);
    p.setRenderHint(QPainter::Antialiasing);
    // A deep shadow: opacity 0.32, 11 px down, about 20 px of blur.
    for (int i = 10; i >= 1; --i) {
      // Ten nested shapes of low alpha stand in for a blur: they add up under the magnet and thin
      // out towards the edge, where only the largest one reaches.
      QPainterPath shadow;
      shadow.addRoundedRect(QRectF(kPad - i, kPad + 11 - i, w + 2 * i, h + 2 * i), 6 + i, 6 + i);
      p.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.32 / 10)));
    }
    RiderMagnet copy(setup_.palette, look);
    copy.resize(w, h);
    // Drawing the children without the window background keeps the area around the magnet's shape
    // transparent, so the shadow shows there.
    copy.render(&p, QPoint(kPad, kPad), QRegion(), QWidget::DrawChildren);
  }
  // The pad is added so that the point that was grabbed stays under the pointer. A magnet picked
  // up at (30, 20) gives an offset of (54, 44) into the padded image.
  dragOffset_ = grabOffset + QPoint(kPad, kPad);
  dragLayer_->setGeometry(rect());
  dragLayer_->show();
  dragLayer_->raise();
  // Qt lets only visible widgets grab the mouse, so the layer is shown first.
  dragLayer_->grabMouse();
  dragMove(at);
}

void Whiteboard::dragMove(QPoint at) {
  if (!dragging_) return;
  dragAt_ = at;
  std::optional<MagnetZone> over;
  const QList<BoardZoneView*> views = zoneViews();
  // Searches from the newest zone back, so that of overlapping zones the one made last wins.
  // Positions are mapped to the board because the zones have different parents, and hidden zones
  // are passed over.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    BoardZoneView* z = *it;
    if (!z->isVisible()) continue;
    if (QRect(z->mapTo(this, QPoint(0, 0)), z->size()).contains(at)) {
      over = z->zone();
      break;
    }
  }
  if (over != hovered_) {
    hovered_ = over;
    updateLit();
  }
  dragLayer_->update();
}

void Whiteboard::endDrag(QPoint at, bool drop) {
  if (!dragging_) return;
  // Finds the zone at the release point itself, as the last move may have been somewhere else.
  dragMove(at);
  // Rider and target are copied before the state is cleared, and the state is cleared before the
  // build below; otherwise the new magnets would still show the ghost and the lit zone.
  const QString riderId = *dragging_;
  const std::optional<MagnetZone> target = hovered_;
  dragLayer_->releaseMouse();
  dragLayer_->hide();
  dragging_.reset();
  hovered_.reset();
  dragImage_ = QPixmap();
  // Without a drop the caller has to build the content, as `rebuild` and the Escape key do; until
  // then the source place still shows its ghost.
  if (!drop) return;
  // The magnet goes back to its place until the screen builds the board again.
  buildContent();
  // A release outside the zones has no target, and the magnet is simply back in its place. The
  // callback is copied and called last because it may rebuild the board and replace the setup.
  if (target && setup_.interaction && setup_.interaction->onDrop) {
    const auto onDrop = setup_.interaction->onDrop;
    onDrop(riderId, *target);
  }
}

void Whiteboard::resizeEvent(QResizeEvent*) {
  content_->setGeometry(contentRect(size()));
  // Passing the real height lets the wide layout shrink the route and the rows to what there is.
  layoutContent(content_->width(), true, content_->height());
  dragLayer_->setGeometry(rect());
}

void Whiteboard::keyPressEvent(QKeyEvent* event) {
  if (!setup_.interaction) {
    QWidget::keyPressEvent(event);
    return;
  }
  // A copy, because the callbacks below may replace the setup while this function is still
  // running.
  const BoardInteraction interaction = *setup_.interaction;
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up: {
      const int step = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down ? 1 : -1;
      if (interaction.onFocusZone) interaction.onFocusZone(stepFocus(setup_.board, interaction.focusedZone, step));
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      // Without a focused zone the key is not used here and goes on to the base class, as do keys
      // that the switch does not handle.
      if (!interaction.focusedZone) break;
      const BoardKeyAction action = enterAction(setup_.board, *interaction.focusedZone, setup_.moment);
      if (action.tapMagnet && interaction.onTapMagnet) interaction.onTapMagnet(*action.tapMagnet);
      else if (action.tapZone && interaction.onTapZone) interaction.onTapZone(*action.tapZone);
      return;
    }
    case Qt::Key_Escape:
      if (dragging_) {
        endDrag(dragAt_, false);
        // A cancelled drag does not build anything itself, so this turns the ghost back into a
        // magnet.
        buildContent();
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void Whiteboard::paintEvent(QPaintEvent*) {
  if (setup_.inScene) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF board = QRectF(rect()).adjusted(kShadowSide, 0, -kShadowSide, -kShadowBelow);
  // A deep drop shadow under the board.
  for (int i = 6; i >= 1; --i) {
    QPainterPath shadow;
    // The largest layer reaches 3 pixels to each side and 6 down, which fits the room kept by
    // `kShadowSide` and `kShadowBelow`. A wider shadow needs larger constants.
    shadow.addRoundedRect(board.adjusted(-i / 2.0, i, i / 2.0, i), 6 + i, 6 + i);
    p.fillPath(shadow, QColor(0, 0, 0, 14));
  }
  const double rim = setup_.compact ? 3 : 5;
  QPainterPath frame;
  frame.addRoundedRect(board, 6, 6);
  p.fillPath(frame, BusPalette::metal());
  QLinearGradient face(board.topLeft(), board.bottomLeft());
  face.setColorAt(0, BusPalette::magnetFace());
  face.setColorAt(0.6, BusPalette::boardWhite());
  face.setColorAt(1, BusPalette::boardShade());
  QPainterPath inner;
  // The inner corners are tighter than the frame's radius of 6, so the rim follows the curve: 3.5
  // for the wide board and 4.5 for the compact one, with 1 as the least.
  inner.addRoundedRect(board.adjusted(rim, rim, -rim, -rim), std::max(1.0, 6 - rim / 2), std::max(1.0, 6 - rim / 2));
  p.fillPath(inner, face);
}

}  // namespace qor
