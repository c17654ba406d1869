/*
 * Shows the current slide of a briefing room's deck, as an interactive whiteboard or a rendered
 * slide, with its ink in a layer above. Each change notice from the room state runs sync(), which
 * compares a signature of what should be visible with the one last built; a difference makes
 * rebuild() refresh or replace the content, and syncInk() follows either way. place() gives
 * content and ink the same rectangle, so strokes stay aligned with the slide. Horizontal mouse
 * drags are passed to the room's swipe handling.
 */
#include "app/core/widgets/motion/qor_cross_fade.h"
#include "app/features/briefing_room/live/briefing_ink_widgets.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/room/briefing_room_state.h"
#include "app/features/briefing_room/room/briefing_room_views.h"
#include "app/features/briefing_room/widgets/briefing_slide_view.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "lib/base/clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

// A slide is laid out on the board in this aspect (width : height).
constexpr double kSlideAspect = 768.0 / 644.0;

// A change of slide: the incoming slide eases in, sliding from 6 % of its
// width off its place on the side the deck moved to, over the outgoing one,
// which eases out that way.
constexpr double kSlideShift = 0.06;
QorCrossFade::Style slideChangeStyle() {
  return {std::chrono::milliseconds(250), CubicBezier::emphasizedDecelerate(), CubicBezier::emphasizedAccelerate(),
          false};
}

QString paletteKey(const BusPalette& palette) { return palette.team().name(QColor::HexArgb); }

}  // namespace

BriefingBoardSurface::BriefingBoardSurface(BriefingRoomScreenState* state, Options options, QWidget* parent)
    : QWidget(parent),
      state_(state),
      options_(options),
      page_(new QWidget(this)),
      fade_(std::make_unique<QorCrossFade>(this, slideChangeStyle())) {
  setObjectName(QStringLiteral("briefing-board-surface"));
  // The slide and its ink, which change together.
  page_->setObjectName(QStringLiteral("briefing-board-page"));
  if (state_) connect(state_, &Notifier::changed, this, [this] { sync(); });
  sync();
}

BriefingBoardSurface::~BriefingBoardSurface() = default;

// Empty while the state, its data or its board is missing. The draft's fingerprint is added before
// the split by kind, so a line-up edit rebuilds other slides as well as the whiteboard. The
// board's address is included so that a replaced board counts as a change even when its draft is
// equal.
QString BriefingBoardSurface::signature() const {
  if (!state_ || !state_->data() || !state_->board()) return QString();
  const BriefingRoomScreenState& s = *state_;
  const BriefingSlide slide = s.currentSlide();
  QString out = slide.id + QLatin1Char('|') + paletteKey(s.palette()) + QLatin1Char('|') +
                QString::number(quintptr(s.board()), 16) + QLatin1Char('|') + s.board()->model().draft().fingerprint();
  if (slide.kind == SlideKind::board) {
    out += QLatin1Char('|') + s.armedId().value_or(QString()) + QLatin1Char('|') + QString::number(s.cursor()) +
           (s.data()->editable ? QStringLiteral("|e") : QStringLiteral("|r")) +
           (s.replay() ? QStringLiteral("|replay") : QString());
  } else {
    // A slide shows the deck's position and its own texts, and the facts the room loaded.
    out += QLatin1Char('|') + QString::number(s.deck().current()) + QLatin1Char('|') +
           QString::number(s.deck().shown().size()) + QLatin1Char('|') + slide.title.value_or(QString()) +
           QLatin1Char('|') + slide.note.value_or(QString()) + QLatin1Char('|') +
           QString::number(quintptr(&s.extras()), 16) + QString::number(s.extras().startlist.size());
  }
  return out;
}

void BriefingBoardSurface::sync() {
  if (!state_) return;
  // built_ keeps its old value here, so the sync after the drag still finds the difference;
  // rebuilding now would rework the board in the middle of the gesture.
  if (auto* board = dynamic_cast<Whiteboard*>(content_.data()); board && board->dragging()) {
    // The drag ends with a drop, which notifies again.
    syncInk();
    return;
  }
  const QString now = signature();
  if (now != built_) rebuild();
  syncInk();
}

void BriefingBoardSurface::rebuild() {
  // Recorded before the guard: when the data or board goes away, the empty signature is stored and
  // the old content stays up, and the first full signature after that differs and rebuilds.
  built_ = signature();
  if (!state_ || !state_->data() || !state_->board()) return;
  BriefingRoomScreenState& s = *state_;
  const BriefingSlide slide = s.currentSlide();
  const bool newSlide = slide.id != slideId_;
  // Has to run before the content is swapped below, while the outgoing slide is still in place;
  // the very first slide has nothing to capture.
  if (newSlide && content_) fade_->capture(this);
  slideId_ = slide.id;
  const BusPalette palette = s.palette();
  QWidget* next = nullptr;
  if (slide.kind == SlideKind::board) {
    briefingroom::WhiteboardLook look;
    look.compact = options_.compactBoard;
    look.inScene = options_.inScene;
    look.immediateDrag = options_.desktop;
    if (auto* board = dynamic_cast<Whiteboard*>(content_.data()); board && !newSlide) {
      // The same board slide: the view is rebuilt in place, keeping its focus.
      board->rebuild(briefingroom::whiteboardSetup(s, palette, look));
      next = board;
    } else {
      next = briefingroom::whiteboard(s, palette, look, page_);
    }
  } else {
    const QList<BriefingSlide> shown = s.deck().shown();
    next = new BriefingSlideWidget(BriefingSlideView(slide, *s.data(), s.extras(), *s.board(), palette,
                                                     s.deck().current(), int(shown.size()), true),
                                   page_);
  }
  if (boardMeasure_) boardMeasure_->deleteLater();
  boardMeasure_ = nullptr;
  // In the compact column a slide's surface must be as high as the whiteboard would be, so a
  // hidden whiteboard is built just to be asked for its height. Each rebuild makes a new one, so
  // that height follows the current line-up.
  if (options_.compactBoard && slide.kind != SlideKind::board) {
    briefingroom::WhiteboardLook look;
    look.compact = true;
    look.inScene = options_.inScene;
    look.immediateDrag = options_.desktop;
    boardMeasure_ = briefingroom::whiteboard(s, palette, look, this);
    boardMeasure_->hide();
  }
  if (next != content_) {
    // deleteLater() waits for the event loop, so an old widget whose own handler led here is not
    // destroyed while that handler is still running.
    if (content_) content_->deleteLater();
    content_ = next;
    content_->setParent(page_);
    content_->show();
  }
  // New content is stacked on top of its siblings, so the ink has to be lifted above it again.
  if (ink_) ink_->raise();
  place();
  if (newSlide) fade_->start(page_, kSlideShift * s.slideDirection());
  updateGeometry();
  update();
}

void BriefingBoardSurface::syncInk() {
  if (!state_) return;
  BriefingRoomScreenState& s = *state_;
  BriefingLiveController* live = s.live();
  // Reads by slideId_, the slide on display, not the state's current one: during a drag sync()
  // skips the rebuild and the two can differ.
  const QList<InkStroke> strokes = s.inkOf(slideId_);
  QList<PenStroke> lasers;
  if (live) {
    for (const PenStroke& mark : live->live().strokes()) {
      if (mark.slide == slideId_) lasers.append(mark);
    }
  }
  const std::optional<InkMode> tool =
      live && live->canEdit() && !s.replay() ? s.inkMode() : std::optional<InkMode>();
  if (!tool && strokes.isEmpty() && lasers.isEmpty()) {
    if (ink_) {
      ink_->deleteLater();
      ink_ = nullptr;
    }
    return;
  }
  // A layer belongs to one slide. Its callbacks hold that slide's id by value, so a stroke
  // finished after the deck has moved on is still added to the slide it was drawn on.
  if (!ink_ || ink_->slide() != slideId_) {
    if (ink_) ink_->deleteLater();
    // The state or its live session may be gone when a callback runs, so the stroke, erase and
    // laser callbacks check both at that moment.
    QPointer<BriefingRoomScreenState> self(&s);
    const QString slide = slideId_;
    InkLayerCallbacks callbacks;
    callbacks.onStroke = [self, slide](const InkStroke& stroke) {
      if (self && self->live()) self->live()->addInk(slide, stroke);
    };
    callbacks.onErase = [self, slide](const QSet<QString>& ids) {
      if (self && self->live()) self->live()->eraseInk(slide, ids);
    };
    if (live) {
      callbacks.onLaser = [self](const PenStroke& segment) {
        if (self && self->live()) self->live()->laser(segment);
      };
    }
    QPointer<QWidget> host(this);
    callbacks.askText = [host]() -> QCoro::Task<std::optional<QString>> {
      if (!host) co_return std::nullopt;
      co_return co_await showInkTextDialog(host);
    };
    ink_ = new InkLayer(slideId_, s.palette(), std::move(callbacks), page_);
    ink_->show();
    place();
  }
  ink_->raise();
  ink_->setPalette(s.palette());
  ink_->setStrokes(strokes);
  ink_->setLasers(lasers);
  ink_->setMode(tool);
  ink_->setColor(s.inkColor());
}

bool BriefingBoardSurface::hasHeightForWidth() const { return true; }

// Width 768 gives 644 and width 644 gives 540. In the compact column the whiteboard's own height
// counts, or for another slide the larger of the slide's height and the hidden board's.
int BriefingBoardSurface::heightForWidth(int width) const {
  const int slide = int(std::round(width / kSlideAspect));
  if (!options_.compactBoard) return slide;
  if (auto* board = dynamic_cast<Whiteboard*>(content_.data())) return board->heightForWidth(width);
  // A slide in the column lies on a board as high as the whiteboard's.
  return boardMeasure_ ? std::max(slide, boardMeasure_->heightForWidth(width)) : slide;
}

QSize BriefingBoardSurface::sizeHint() const { return {644, heightForWidth(644)}; }

void BriefingBoardSurface::place() {
  page_->setGeometry(rect());
  // For a compact slide, a surface of 384 by 500 gives a box of 384 by 322, leaving 178 pixels
  // below. min() keeps the box inside a surface shorter than the slide.
  QRect box = page_->rect();
  // In the column a slide keeps its own shape at the top of the board's
  // height, the rest staying white; its ink lies on the slide, as everyone's does.
  if (options_.compactBoard && content_ && !dynamic_cast<Whiteboard*>(content_.data()))
    box.setHeight(std::min(height(), int(std::round(width() / kSlideAspect))));
  if (content_) content_->setGeometry(box);
  if (ink_) ink_->setGeometry(box);
}

void BriefingBoardSurface::resizeEvent(QResizeEvent*) { place(); }

void BriefingBoardSurface::paintEvent(QPaintEvent*) {
  if (options_.inScene || slideId_.isEmpty() || dynamic_cast<Whiteboard*>(content_.data())) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 8, 8);
  p.fillPath(shape, BusPalette::boardWhite());
}

void BriefingBoardSurface::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  pressAt_ = event->position();
  pressTime_ = clock().monotonic().count();
  event->accept();
}

void BriefingBoardSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || !state_) return;
  pressed_ = false;
  // The clock counts microseconds, and the floor of 1 avoids dividing by zero. A drag of 120
  // pixels in 200,000 microseconds gives 0.2 seconds and a speed of 600 pixels per second,
  // negative towards the left.
  const double seconds = std::max<double>(1, double(clock().monotonic().count() - pressTime_)) / 1e6;
  const double dx = event->position().x() - pressAt_.x();
  if (std::abs(dx) < std::abs(event->position().y() - pressAt_.y())) return;
  if (briefingroom::swipesSlides(*state_)) briefingroom::swipe(*state_, dx / seconds);
}

}  // namespace qor
