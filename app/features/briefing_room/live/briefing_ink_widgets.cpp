/*
 * Turns pointer input over a slide into strokes, erasures and laser segments, and supplies the
 * tool buttons and the text dialog that go with them. The layer tells taps from drags, gathers
 * points as fractions of its size and hands results to callbacks; a finished stroke shows up once
 * the owner passes a new list back through the setters. The toolbar follows the same pattern,
 * reporting a press and changing its look when it is told the new mode or colour. Text takes a
 * longer path: a tap awaits the askText callback and the stroke is built after the answer.
 */
#include "app/features/briefing_room/live/briefing_ink_widgets.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace qor {

namespace {

namespace icon {
constexpr char16_t pencil = 0xe3c9;
constexpr char16_t northEast = 0xf1e1;
constexpr char16_t circle = 0xe836;
constexpr char16_t title = 0xe264;
constexpr char16_t wandEraser = 0xe664;
constexpr char16_t highlight = 0xe25f;
constexpr char16_t undo = 0xe166;
constexpr char16_t brush = 0xf0ff;
}  // namespace icon

constexpr int kButton = 44;
constexpr int kIcon = 20;
constexpr int kSwatch = 24;
constexpr int kTextLimit = InkStroke::kMaxTextLength;

// The modes whose drag is previewed and ends in a stroke. An empty mode compares unequal to each
// of them, so a true result also means the optional may be dereferenced, which end() and
// paintEvent() rely on.
bool isShape(std::optional<InkMode> mode) {
  return mode == InkMode::pen || mode == InkMode::arrow || mode == InkMode::circle;
}

QString base36(quint64 value) { return QString::number(value, 36); }

struct ToolInfo {
  InkMode mode;
  char16_t icon;
  const char* tooltip;
};

// The order here is the order of the buttons in the toolbar.
constexpr ToolInfo kTools[] = {
    {InkMode::pen, icon::pencil, "Marker"},
    {InkMode::arrow, icon::northEast, "Arrow"},
    {InkMode::circle, icon::circle, "Circle"},
    {InkMode::text, icon::title, "Text"},
    {InkMode::eraser, icon::wandEraser, "Eraser"},
    {InkMode::laser, icon::highlight, "Laser pointer (fades)"},
};

constexpr InkColor kColors[] = {InkColor::black, InkColor::blue, InkColor::red, InkColor::green, InkColor::team};

}  // namespace

// ---------------------------------------------------------------------------
// InkLayer

InkLayer::InkLayer(QString slide, BusPalette palette, InkLayerCallbacks callbacks, QWidget* parent)
    : QWidget(parent), slide_(std::move(slide)), palette_(std::move(palette)), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("ink-") + slide_);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  // The mode is already empty at this point; the call is made for its side effect of letting mouse
  // events pass through.
  setMode(std::nullopt);
}

// The ticker is given a plain pointer to this layer, so it has to be withdrawn before the object
// goes away, even in the middle of a fade.
InkLayer::~InkLayer() { FrameTicker::instance().remove(this); }

void InkLayer::setStrokes(QList<InkStroke> strokes) {
  strokes_ = std::move(strokes);
  update();
}

void InkLayer::setLasers(QList<PenStroke> lasers) {
  QList<PenStroke> kept;
  kept.reserve(std::min<qsizetype>(lasers.size(), kMaxLasers));
  const auto finitePoint = [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
  // Starts at the newest kMaxLasers entries: with 300 segments and a limit of 240, i begins at 60.
  // The cut comes before the finite test, so a dropped segment is not replaced by an older one.
  for (qsizetype i = std::max<qsizetype>(0, lasers.size() - kMaxLasers); i < lasers.size(); ++i) {
    if (finitePoint(lasers[i].from) && finitePoint(lasers[i].to)) kept.append(std::move(lasers[i]));
  }
  lasers_ = std::move(kept);
  // Runs after lasers_ is replaced because it looks at the new list. Segments that have already
  // faded cost one frame: onFrame() finds nothing visible and leaves the ticker.
  maybeTick();
  update();
}

void InkLayer::setMode(std::optional<InkMode> mode) {
  // Setting the same mode again leaves a running drag alone, so an owner may repeat its state
  // freely. A real change also clears pressed_, so the moves and the release that follow from the
  // old press are ignored.
  if (mode != mode_) {
    // A drag of the old tool ends without a stroke.
    drag_.clear();
    pressed_ = panning_ = false;
  }
  mode_ = mode;
  // Without a mode the widget is invisible to the mouse, and what lies below gets the events.
  setAttribute(Qt::WA_TransparentForMouseEvents, !mode_);
  if (mode_) {
    setCursor(*mode_ == InkMode::text ? Qt::IBeamCursor : Qt::CrossCursor);
  } else {
    unsetCursor();
  }
  update();
}

void InkLayer::setColor(InkColor color) {
  color_ = color;
  update();
}

void InkLayer::setPalette(BusPalette palette) {
  palette_ = std::move(palette);
  update();
}

bool InkLayer::isTicking() const { return FrameTicker::instance().contains(this); }

void InkLayer::maybeTick() {
  // The isTicking() test keeps the layer from being added again when new segments arrive during a
  // fade.
  if (!lasers_.isEmpty() && !isTicking()) FrameTicker::instance().add(this);
}

void InkLayer::onFrame(Micros now) {
  // The repaint is requested before the check, so the frame that finds no visible segment still
  // paints once more and wipes the last trace. An emptied list ends the ticking the same way.
  update();
  const bool visible = std::any_of(lasers_.begin(), lasers_.end(), [now](const PenStroke& s) { return s.opacity(now) > 0; });
  if (!visible) FrameTicker::instance().remove(this);
}

void InkLayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  std::optional<InkPreview> preview;
  if (isShape(mode_) && !drag_.isEmpty()) preview = InkPreview{*mode_, drag_};
  // The scene holds references to members and to the local preview, so it must not outlive this
  // call. Its time comes from the same monotonic clock that laser() stamps on segments.
  const InkScene scene{strokes_, lasers_, preview, palette_, color_, clock().monotonic(), font().family()};
  paintInk(painter, QSizeF(size()), scene);
}

QPointF InkLayer::toPoint(QPointF local) const {
  // At least 1, so that a layer without a size does not divide by zero. The clamp matters when a
  // drag leaves the widget: at a width of 200, x = 250 gives 1.25 and becomes 1.0.
  const double w = std::max(1, width());
  const double h = std::max(1, height());
  return QPointF(std::clamp(local.x() / w, 0.0, 1.0), std::clamp(local.y() / h, 0.0, 1.0));
}

void InkLayer::mousePressEvent(QMouseEvent* event) {
  if (!mode_ || event->button() != Qt::LeftButton) {
    // An ignored event travels on to the parent widget, so other buttons keep working there.
    event->ignore();
    return;
  }
  pressed_ = true;
  panning_ = false;
  pressAt_ = event->position();
  event->accept();
}

void InkLayer::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPointF at = event->position();
  if (!panning_) {
    // Measured from the press, not from the last move: an offset of (2, 2) is about 2.83 px and
    // still a tap, while (3, 0) starts a drag. Once panning_ is set, returning to the start does
    // not make it a tap again.
    if (std::hypot(at.x() - pressAt_.x(), at.y() - pressAt_.y()) < kDragSlop) return;
    panning_ = true;
    // The drag begins where the button went down, so the slop distance is not missing from the
    // line. The current position follows at once through panUpdate(), which gives each new drag
    // two points.
    panStart(toPoint(pressAt_));
  }
  panUpdate(toPoint(at));
}

void InkLayer::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  // Cleared before end() or tapUp(), since both can run callbacks of the owner.
  pressed_ = false;
  if (panning_) {
    panning_ = false;
    end();
  } else {
    tapUp(toPoint(event->position()));
  }
}

void InkLayer::panStart(QPointF point) {
  // Forgets the end of the previous drag; otherwise the first laser segment would join the two
  // trails across the slide.
  lastLaser_.reset();
  if (!mode_) return;
  switch (*mode_) {
    case InkMode::eraser: erase(point); break;
    case InkMode::laser: laser(point); break;
    default:
      drag_ = {point};
      update();
      break;
  }
}

void InkLayer::panUpdate(QPointF point) {
  if (!mode_) return;
  switch (*mode_) {
    case InkMode::eraser: erase(point); break;
    case InkMode::laser: laser(point); break;
    default:
      // A pen line is simplified once at the end; the drag keeps raw points,
      // but never more than a long drag needs.
      if (drag_.size() < 4096) drag_.append(point);
      // Text has no drag preview, so there is nothing to repaint.
      if (mode_ != InkMode::text) update();
      break;
  }
}

void InkLayer::end() {
  // The points are copied and the drag emptied before a callback can run, so code called from
  // emitStroke() sees no drag in progress. A text drag stops at the isShape() test and makes no
  // stroke.
  const QList<QPointF> points = drag_;
  drag_.clear();
  update();
  if (points.isEmpty() || !isShape(mode_)) return;
  const InkColor color = color_;
  if (*mode_ == InkMode::pen) {
    if (points.size() >= 2) emitStroke(penStroke(nextId(), color, points));
    return;
  }
  // An arrow or circle uses just the two ends of the drag; the points between them are dropped.
  // The length is in fractions, so on a layer 1000 px wide a horizontal drag needs more than 10
  // px.
  const QPointF a = points.first();
  const QPointF b = points.last();
  if (std::hypot(b.x() - a.x(), b.y() - a.y()) <= kMinShapeLength) return;
  InkStroke stroke;
  stroke.id = nextId();
  stroke.tool = *mode_ == InkMode::arrow ? InkTool::arrow : InkTool::circle;
  stroke.color = color;
  stroke.points = {a, b};
  emitStroke(stroke);
}

// The release position counts, not the press. A tap with the pen, arrow, circle or laser does
// nothing.
void InkLayer::tapUp(QPointF point) {
  if (mode_ == InkMode::eraser) {
    erase(point);
  } else if (mode_ == InkMode::text) {
    tapText(QPointer<InkLayer>(this), point);
  }
}

// Reports all strokes under the point in one call and leaves strokes_ untouched. The same id is
// therefore reported again on the next move over it until the owner passes a list without it.
void InkLayer::erase(QPointF point) {
  QSet<QString> hit;
  for (const InkStroke& stroke : strokes_) {
    if (stroke.hit(point)) hit.insert(stroke.id);
  }
  if (!hit.isEmpty() && callbacks_.onErase) callbacks_.onErase(hit);
}

void InkLayer::laser(QPointF point) {
  const Micros now = clock().monotonic();
  const std::optional<QPointF> previous = lastLaser_;
  // Moves on even when the segment is held back below, so a segment spans one movement and not the
  // whole interval. With a segment sent at 0 ms and moves at 20, 40 and 60 ms, the next one goes
  // out at 60 and runs from the 40 ms point to the 60 ms point.
  lastLaser_ = point;
  if (!previous) return;
  // The time of the last segment survives from one drag to the next, so quick short drags share
  // the same limit.
  if (lastSegmentAt_ && now - *lastSegmentAt_ < kLaserInterval) return;
  lastSegmentAt_ = now;
  if (!callbacks_.onLaser) return;
  PenStroke segment;
  segment.id = nextId();
  segment.kind = PenKind::trail;
  segment.from = *previous;
  segment.to = point;
  segment.at = now;
  segment.slide = slide_;
  callbacks_.onLaser(segment);
}

QString InkLayer::nextId() {
  // Wall-clock microseconds in base 36, then a counter that tells apart ids made in the same
  // microsecond: 1296 µs with the counter at 0 gives "k1000". A time before the epoch is raised to
  // 0, as the unsigned cast would turn it into a huge number.
  const auto micros = std::chrono::duration_cast<Micros>(qor::now().time_since_epoch()).count();
  return QStringLiteral("k") + base36(quint64(std::max<qint64>(0, micros))) + QString::number(counter_++);
}

void InkLayer::emitStroke(const InkStroke& stroke) {
  if (callbacks_.onStroke) callbacks_.onStroke(stroke);
}

// Static, with a guarded pointer, because the layer can be deleted while the user is still typing.
// Both parameters are taken by value so that they live in the coroutine across the wait.
QCoro::Task<> InkLayer::tapText(QPointer<InkLayer> layer, QPointF point) {
  if (!layer || !layer->callbacks_.askText) co_return;
  std::optional<QString> answer;
  try {
    auto asked = layer->callbacks_.askText();
    answer = co_await std::move(asked);
  } catch (const std::exception& error) {
    // A failed dialog is logged and then treated like a cancelled one, since answer stays empty.
    qWarning("[Ink] text dialog failed: %s", error.what());
  }
  // The layer must be tested again after the wait, before any member is used.
  if (!layer || !answer) co_return;
  // Trimmed first, so outer spaces do not use up the limit, and an answer of spaces alone makes no
  // stroke.
  const QString words = firstGraphemes(answer->trimmed(), kTextLimit);
  if (words.isEmpty()) co_return;
  InkStroke stroke;
  stroke.id = layer->nextId();
  stroke.tool = InkTool::text;
  // The colour is read after the answer, so a change made during the dialog applies to this text.
  stroke.color = layer->color_;
  stroke.points = {point};
  stroke.text = words;
  layer->emitStroke(stroke);
}

// ---------------------------------------------------------------------------
// InkToolbar

namespace {

// The face of a tool button: the icon on a rounded tile, live red while selected.
class InkToolFace : public QWidget {
 public:
  explicit InkToolFace(char16_t icon) : icon_(icon) {
    setFixedSize(kButton, kButton);
    // Lets presses reach the tap target around the face.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
  }
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(selected_ ? qorWithOpacity(BusPalette::live(), 0.85) : qorWithOpacity(Qt::black, 0.45));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    const QRectF box((width() - kIcon) / 2.0, (height() - kIcon) / 2.0, kIcon, kIcon);
    drawMaterialIcon(p, box, icon_, kIcon, BusPalette::text());
  }

 private:
  char16_t icon_;
  bool selected_ = false;
};

// A marker colour: a filled 24 px dot in a ring (3 px in the text colour when
// selected, else 1 px of white at 35 %).
class InkSwatchFace : public QWidget {
 public:
  InkSwatchFace() {
    // The 8 px leave room for the ring: the dot has a radius of 12 and the wide ring adds 3, which
    // makes 15 of the 16 px available on each side.
    setFixedSize(kSwatch + 8, kSwatch + 8);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setLook(const QColor& color, bool selected) {
    color_ = color;
    selected_ = selected;
    update();
  }
  bool isSelected() const { return selected_; }
  const QColor& color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const double r = kSwatch / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(c, r, r);
    const double ring = selected_ ? 3 : 1;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(selected_ ? BusPalette::text() : qorWithOpacity(Qt::white, 0.35), ring));
    // A pen is centred on its path, so half its width is added to the radius to keep the ring off
    // the dot: with 3 px the path lies at 13.5 and the ring covers 12 to 15.
    p.drawEllipse(c, r + ring / 2, r + ring / 2);
  }

 private:
  QColor color_;
  bool selected_ = false;
};

}  // namespace

InkToolbar::InkToolbar(std::optional<InkMode> mode, InkColor color, BusPalette palette, Actions actions,
                       QWidget* parent)
    : QWidget(parent), mode_(mode), color_(color), palette_(std::move(palette)), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("ink-toolbar"));
  for (const ToolInfo& tool : kTools) {
    const InkMode m = tool.mode;
    auto* target = new TapTarget(
        new InkToolFace(tool.icon),
        [this, m] {
          // Compares with mode_ at the time of the press, so the button switches off a tool chosen
          // by any route.
          if (actions_.onMode) actions_.onMode(mode_ == m ? std::nullopt : std::optional<InkMode>(m));
        },
        QString::fromLatin1(tool.tooltip), {}, 10, this);
    target->setObjectName(QStringLiteral("ink-") + inkModeName(m));
    tools_.append({m, target});
    // items_ fixes the order in the row: tools, colours, undo, wipe.
    items_.append(target);
  }
  for (InkColor c : kColors) {
    auto* target = new TapTarget(
        new InkSwatchFace,
        [this, c] {
          if (actions_.onColor) actions_.onColor(c);
        },
        {}, QStringLiteral("Marker colour ") + inkColorName(c), kButton / 2.0, this);
    target->setObjectName(QStringLiteral("ink-color-") + inkColorName(c));
    target->setFixedSize(kButton, kButton);
    swatches_.append({c, target});
    items_.append(target);
  }
  auto* undo = TapTarget::icon(
      icon::undo,
      [this] {
        if (actions_.onUndo) actions_.onUndo();
      },
      QStringLiteral("Undo the last stroke"), BusPalette::text(), QStringLiteral("ink-undo"), kIcon, this);
  auto* clear = TapTarget::icon(
      icon::brush,
      [this] {
        if (actions_.onClear) actions_.onClear();
      },
      QStringLiteral("Wipe this slide"), BusPalette::text(), QStringLiteral("ink-clear"), kIcon, this);
  items_.append(undo);
  items_.append(clear);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Tells a surrounding layout to ask heightForWidth(), which it needs to give wrapped lines their
  // room.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  refresh();
}

void InkToolbar::setMode(std::optional<InkMode> mode) {
  // Does not call onMode, so an owner can answer that callback with this setter without a loop.
  mode_ = mode;
  refresh();
}

void InkToolbar::setColor(InkColor color) {
  color_ = color;
  refresh();
}

void InkToolbar::setPalette(BusPalette palette) {
  palette_ = std::move(palette);
  refresh();
}

void InkToolbar::refresh() {
  for (const auto& [m, target] : tools_) {
    // The unchecked casts here and below hold because the constructor puts an InkToolFace into
    // each entry of tools_ and an InkSwatchFace into each entry of swatches_. Another kind of face
    // needs its own list.
    static_cast<InkToolFace*>(target->child())->setSelected(mode_ == m);
  }
  for (const auto& [c, target] : swatches_) {
    const bool selected = color_ == c;
    static_cast<InkSwatchFace*>(target->child())->setLook(inkColor(c, palette_), selected);
    target->setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
  }
}

// Asks the face itself rather than mode_, so it tells what is really drawn.
bool InkToolbar::isShownSelected(InkMode mode) const {
  for (const auto& [m, target] : tools_) {
    if (m == mode) return static_cast<const InkToolFace*>(target->child())->isSelected();
  }
  return false;
}

bool InkToolbar::isShownSelected(InkColor color) const {
  for (const auto& [c, target] : swatches_) {
    if (c == color) return static_cast<const InkSwatchFace*>(target->child())->isSelected();
  }
  return false;
}

QColor InkToolbar::swatchColor(InkColor color) const {
  for (const auto& [c, target] : swatches_) {
    if (c == color) return static_cast<const InkSwatchFace*>(target->child())->color();
  }
  // An invalid QColor, for a colour without a swatch.
  return {};
}

// Lines of items left to right, each line centred, kGap between items and lines.
int InkToolbar::arrange(int width, bool apply) const {
  // Measures, and with apply also places, the items; returns the total height, 0 without items.
  // Sharing one loop keeps heightForWidth() and the real layout in agreement.
  int y = 0;
  qsizetype start = 0;
  while (start < items_.size()) {
    int lineWidth = 0;
    int lineHeight = 0;
    qsizetype end = start;
    while (end < items_.size()) {
      const QSize s = items_[end]->sizeHint().expandedTo(items_[end]->minimumSize());
      const int next = lineWidth + (end > start ? kGap : 0) + s.width();
      // The first item of a line is accepted even if it is too wide, or the outer loop would never
      // advance. At width 100 with items of 44, two take 44 + 4 + 44 = 92; a third would need 140
      // and starts a new line.
      if (end > start && next > width) break;
      lineWidth = next;
      lineHeight = std::max(lineHeight, s.height());
      ++end;
    }
    if (apply) {
      // In that example the line starts at (100 - 92) / 2 = 4. A line wider than the toolbar
      // starts at 0 instead of a negative x.
      int x = std::max(0, (width - lineWidth) / 2);
      for (qsizetype i = start; i < end; ++i) {
        const QSize s = items_[i]->sizeHint().expandedTo(items_[i]->minimumSize());
        items_[i]->setGeometry(x, y + (lineHeight - s.height()) / 2, s.width(), s.height());
        x += s.width() + kGap;
      }
    }
    y += lineHeight;
    start = end;
    if (start < items_.size()) y += kGap;
  }
  return y;
}

int InkToolbar::heightForWidth(int width) const { return arrange(width, false); }

QSize InkToolbar::sizeHint() const {
  int w = 0;
  // The width of all items on a single line. The loop adds one gap too many, which is taken off
  // below.
  for (QWidget* item : items_) w += item->sizeHint().expandedTo(item->minimumSize()).width() + kGap;
  w = std::max(0, w - kGap);
  return QSize(w, arrange(w, false));
}

// One button wide, so a narrow parent can shrink the row and make it wrap.
QSize InkToolbar::minimumSizeHint() const { return QSize(kButton, kButton); }

// The children sit in no layout; this is where they get their geometry.
void InkToolbar::resizeEvent(QResizeEvent*) { arrange(width(), true); }

// ---------------------------------------------------------------------------
// The text dialog

namespace {

// The content of the text dialog. It answers by closing its modal with the field's text, or
// without a value on Cancel.
class InkTextDialog : public QWidget {
 public:
  explicit InkTextDialog(QorModal& modal) {
    using namespace ui;
    setObjectName(QStringLiteral("ink-text-dialog"));
    setMinimumWidth(320);
    setMaximumWidth(440);
    auto* title = new QLabel(QStringLiteral("Write on the board"));
    title->setObjectName(QStringLiteral("ink-text-title"));
    QorType::titleStyle(QorColors::textPrimary()).applyTo(title);
    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("ink-text-field"));
    counter_ = new QLabel;
    counter_->setObjectName(QStringLiteral("ink-text-counter"));
    counter_->setAlignment(Qt::AlignRight);
    QorType::captionStyle(QorColors::textSecondary()).applyTo(counter_);
    auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("ink-text-cancel"), QorButtonKind::text);
    auto* write = qorButton(QStringLiteral("Write"), QStringLiteral("ink-text-ok"), QorButtonKind::filled);
    // The handlers can fire while the modal is closing or after it is gone, so they test both; a
    // second Enter then does nothing.
    QPointer<QorModal> layer(&modal);
    connect(cancel, &QPushButton::clicked, this, [layer] {
      if (layer && !layer->isClosing()) layer->close();
    });
    const auto answer = [this, layer] {
      if (layer && !layer->isClosing()) layer->close(QVariant(field_->text()));
    };
    connect(write, &QPushButton::clicked, this, answer);
    connect(field_, &QLineEdit::returnPressed, this, answer);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { limit(text); });
    Column{padding(QorSpace::s24), gap(QorSpace::s12), title, field_, counter_, Space{QorSpace::s4},
           new QorDialogActions({cancel, write})}
        .into(this);
    // Shows the counter at 0 before anything is typed.
    limit(QString());
    // Focus given to the dialog lands in the field.
    setFocusProxy(field_);
  }

 private:
  // At most 60 characters a reader sees: typing past the limit is refused,
  // a longer paste keeps its first 60.
  void limit(const QString& text) {
    if (graphemeCount(text) > kTextLimit) {
      // Read before setText(), which moves the cursor to the end.
      const int cursor = field_->cursorPosition();
      // A full field takes nothing more; a paste into a shorter one keeps what fits.
      const QString kept = graphemeCount(accepted_) >= kTextLimit ? accepted_ : firstGraphemes(text, kTextLimit);
      // Emits textChanged at once and so re-enters limit() with a text that fits; that inner call
      // updates accepted_ and the counter. With 58 characters and a paste of 5, the first 60 of
      // the 63 stay, so a paste in the middle pushes out the old end.
      field_->setText(kept);
      // Capped because the kept text can be shorter than the old cursor position.
      field_->setCursorPosition(std::min<int>(cursor, int(kept.size())));
      return;
    }
    accepted_ = text;
    counter_->setText(QString::number(graphemeCount(text)) + QStringLiteral(" / ") + QString::number(kTextLimit));
  }

  QLineEdit* field_ = nullptr;
  QLabel* counter_ = nullptr;
  QString accepted_;
};

}  // namespace

QCoro::Task<std::optional<QString>> showInkTextDialog(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* { return new InkTextDialog(modal); };
  auto shown = showQorDialog<QString>(context, std::move(builder));
  co_return co_await std::move(shown);
}

}  // namespace qor
