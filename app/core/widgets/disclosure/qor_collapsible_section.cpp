/*
 * Folds a body in and out under a clickable header. A click, a change from the parent or a
 * remembered state sets open_ and then runs apply(), which builds the body if needed and sets the
 * targets of the animated height, chevron turn and opacity. Changes of the height go through
 * placeBody(), which places header, clip and body by hand and drops or hides the body once closing
 * has ended. heightForWidth() reads the same animated height, so the layout above follows the
 * movement. open_ has to be set before apply(), which derives every target from it.
 */
#include "app/core/widgets/disclosure/qor_collapsible_section.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/theme/material_icon.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace std::chrono_literals;

namespace qor {

namespace {
constexpr int kPadX = 16;
constexpr int kPadY = 12;
constexpr char16_t kExpandMore = 0xe5cf;
constexpr int kIcon = 20;
constexpr int kChevron = 24;
constexpr int kBodyLeft = 16, kBodyTop = 8, kBodyRight = 16, kBodyBottom = 16;
}  // namespace

// The header: the whole row is one button announced with its state.
class QorCollapsibleSection::Header : public QAbstractButton {
 public:
  explicit Header(QorCollapsibleSection* owner) : QAbstractButton(owner), owner_(owner) {
    setObjectName(QStringLiteral("qor-collapsible-header"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    row_ = new QHBoxLayout(this);
    // The layout holds only the optional trailing widget; title, subtitle, icon and chevron are
    // painted. The right margin of 16 + 24 keeps that widget off the chevron.
    row_->setContentsMargins(textLeft(), kPadY, kPadX + kChevron, kPadY);
    row_->addStretch(1);
    if (owner_->options_.trailing) {
      trailing_ = owner_->options_.trailing();
      if (trailing_) {
        row_->addWidget(trailing_, 0, Qt::AlignVCenter);
        row_->addSpacing(8);
      }
    }
  }

  int textLeft() const { return kPadX + (owner_->options_.leadingIcon ? kIcon + 16 : 0); }
  int trailingWidth() const { return trailing_ ? trailing_->sizeHint().width() + 8 : 0; }

  // Breaks the lines by hand so that heightFor() and paintEvent() count the same ones. Words fill
  // the first line until the next would pass the width; that word and the rest form the second
  // line. A first word too wide on its own still takes the first line, rather than leaving it
  // empty.
  QString subtitleText(int width) const {
    const QFontMetrics m(QorType::captionStyle().font);
    const int w = std::max(1, textWidth(width));
    // At most two lines, the second one elided.
    const QString text = owner_->options_.subtitle;
    QString first, rest = text;
    const QStringList words = text.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
      const QString candidate = first.isEmpty() ? words[i] : first + QLatin1Char(' ') + words[i];
      if (m.horizontalAdvance(candidate) > w && !first.isEmpty()) {
        rest = words.mid(i).join(QLatin1Char(' '));
        return first + QLatin1Char('\n') + m.elidedText(rest, Qt::ElideRight, w);
      }
      first = candidate;
    }
    return m.elidedText(first, Qt::ElideRight, w);
  }

  // What is left between the icon and the trailing widget or chevron: at width 320 with an icon
  // and nothing trailing, 320 - 52 - 0 - 16 - 24 - 8 = 220. It can go negative in a very narrow
  // header, hence the floor of 1 in subtitleText().
  int textWidth(int width) const { return width - textLeft() - trailingWidth() - kPadX - kChevron - 8; }

  int heightFor(int width) const {
    int h = QFontMetrics(QorType::bodyStyle(std::nullopt, 600).font).height();
    if (owner_->subtitleShown()) {
      const int lines = subtitleText(width).count(QLatin1Char('\n')) + 1;
      h += 2 + lines * QFontMetrics(QorType::captionStyle().font).height();
    }
    if (trailing_) h = std::max(h, trailing_->sizeHint().height());
    // A title 20 high gives 20 + 24 = 44, just the minimum; with one caption line of 15 it is 20 +
    // 2 + 15 + 24 = 61.
    return std::max(44, h + 2 * kPadY);
  }

  QSize sizeHint() const override { return {240, heightFor(240)}; }

 protected:
  // QAbstractButton handles Space itself. Return and Enter are added here and not passed on, so
  // they do not also reach a parent such as a dialog with a default button.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
      QColor ink = QorColors::primary();
      ink.setAlphaF(isDown() ? 0.12f : 0.07f);
      QPainterPath path;
      path.addRoundedRect(QRectF(rect()), 8, 8);
      p.fillPath(path, ink);
    }
    if (hasFocus()) {
      p.setPen(QPen(QorColors::primary(), 2));
      // Inset by 1, half the pen's width, so the focus ring is not cut off at the widget's edge.
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    const QFont title = QorType::bodyStyle(std::nullopt, 600).font;
    const QFont caption = QorType::captionStyle().font;
    const QFontMetrics tm(title), cm(caption);
    const QString subtitle = owner_->subtitleShown() ? subtitleText(width()) : QString();
    const int lines = subtitle.isEmpty() ? 0 : subtitle.count(QLatin1Char('\n')) + 1;
    const int block = tm.height() + (lines ? 2 + lines * cm.height() : 0);
    int y = (height() - block) / 2;
    if (owner_->options_.leadingIcon) {
      drawMaterialIcon(p, QRectF(kPadX, (height() - kIcon) / 2.0, kIcon, kIcon), *owner_->options_.leadingIcon, kIcon,
                       owner_->leadingIconColor());
    }
    const int w = textWidth(width());
    p.setFont(title);
    p.setPen(QorColors::textPrimary());
    p.drawText(QRect(textLeft(), y, w, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(owner_->options_.title, Qt::ElideRight, w));
    y += tm.height() + 2;
    if (lines) {
      p.setFont(caption);
      p.setPen(QorColors::textMuted());
      p.drawText(QRect(textLeft(), y, w, lines * cm.height()), Qt::AlignLeft | Qt::AlignTop, subtitle);
    }
    const QRectF chevron(width() - kPadX - kChevron, (height() - kChevron) / 2.0, kChevron, kChevron);
    p.save();
    // Rotation is about the painter's origin, so the origin is moved to the chevron's centre and
    // back; otherwise the icon would swing around the header's corner.
    p.translate(chevron.center());
    p.rotate(owner_->turn_.value());
    p.translate(-chevron.center());
    drawMaterialIcon(p, chevron, kExpandMore, kChevron, QorColors::textMuted());
    p.restore();
  }

 private:
  QorCollapsibleSection* owner_;
  QHBoxLayout* row_;
  QWidget* trailing_ = nullptr;
};

QorCollapsibleSection::QorCollapsibleSection(QorCollapsibleOptions options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      reveal_(this, 0.0,
              [this] {
                placeBody();
                updateGeometry();
              }),
      turn_(this, 0.0, [this] { header_->update(); }),
      fade_(this, 1.0, [this] {
        // The effect exists only while the fade runs. Afterwards it is removed, which also deletes
        // it, so a body at rest paints directly instead of through an offscreen image.
        if (!body_) return;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(body_->graphicsEffect());
        if (fade_.isAnimating()) {
          if (!effect) {
            effect = new FadeEffect(body_);
            body_->setGraphicsEffect(effect);
          }
          effect->setOpacity(fade_.value());
        } else if (effect) {
          body_->setGraphicsEffect(nullptr);
        }
      }) {
  setObjectName(QStringLiteral("qor-collapsible-section"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The header reads options_ through its owner while it is built, and apply() uses both header_
  // and clip_, so both must exist before the first apply().
  header_ = new Header(this);
  header_->setAccessibleName(options_.title);
  connect(header_, &QAbstractButton::clicked, this, [this] { toggle(); });
  clip_ = new QWidget(this);
  clip_->setObjectName(QStringLiteral("qor-collapsible-clip"));

  // The state when first shown: the parent's, else the memory's, else the default.
  if (options_.open) {
    open_ = *options_.open;
  } else if (options_.memoryId) {
    open_ = DisclosureMemory::instance().isOpen(*options_.memoryId, options_.initiallyOpen);
  } else {
    open_ = options_.initiallyOpen;
  }
  apply(false);
  if (options_.memoryId && !DisclosureMemory::instance().hasStore() && !DisclosureMemory::instance().isLoaded()) {
    startDetached(followMemory());
  }
}

QorCollapsibleSection::~QorCollapsibleSection() = default;

QAbstractButton* QorCollapsibleSection::header() const {
  return header_;
}

// Takes up the remembered state once the load has ended. The id is copied and the section watched
// by a weak pointer, because it may be deleted during the await. A state the parent has set
// meanwhile wins. A click made before the load ended is not undone, since the memory keeps such
// changes over stored values.
QCoro::Task<> QorCollapsibleSection::followMemory() {
  QPointer<QorCollapsibleSection> self(this);
  const QString id = *options_.memoryId;
  co_await DisclosureMemory::instance().load();
  if (!self || self->options_.open) co_return;
  const bool remembered = DisclosureMemory::instance().isOpen(id, self->options_.initiallyOpen);
  if (remembered != self->open_) {
    self->open_ = remembered;
    self->apply(false);
  }
}

bool QorCollapsibleSection::motion() const {
  return animate_ && qorAnimate(this);
}

QColor QorCollapsibleSection::leadingIconColor() const {
  return options_.leadingIconColor ? options_.leadingIconColor() : QorColors::textSecondary();
}

// With subtitleWhenOpen off, opening hides the subtitle, so the header's height changes with open_
// as well as the body's.
bool QorCollapsibleSection::subtitleShown() const {
  return !options_.subtitle.isEmpty() && (!open_ || options_.subtitleWhenOpen);
}

void QorCollapsibleSection::toggle() {
  open_ = !open_;
  animate_ = true;
  apply(true);
  if (options_.memoryId) DisclosureMemory::instance().setOpen(*options_.memoryId, open_);
}

// Acts only when the parent's value changes, so repeating it does not undo a click. If the parent
// said true and the user then closed the section, another true leaves it closed; false followed by
// true opens it. Nothing is written to the memory here.
void QorCollapsibleSection::setParentOpen(std::optional<bool> open) {
  const std::optional<bool> previous = options_.open;
  options_.open = open;
  if (open && open != previous && *open != open_) {
    open_ = *open;
    animate_ = true;
    apply(true);
  }
}

void QorCollapsibleSection::setSubtitle(const QString& subtitle) {
  if (options_.subtitle == subtitle) return;
  options_.subtitle = subtitle;
  header_->updateGeometry();
  header_->update();
}

void QorCollapsibleSection::apply(bool moving) {
  const bool move = moving && motion();
  header_->setAccessibleDescription(open_ ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
  if (open_) {
    // The body is built on first opening, and again after it was dropped. When reopened in the
    // middle of closing it is still there and is reused. A builder that returns null leaves the
    // section open with just its header.
    if (!body_ && options_.body) {
      if (QWidget* content = options_.body()) {
        body_ = new QWidget(clip_);
        auto* layout = new QVBoxLayout(body_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        // The body is placed by hand, so no layout above hears that its
        // content grew (a part that loads after opening): watch for it.
        body_->installEventFilter(this);
      }
    }
    if (body_) {
      body_->setObjectName(QStringLiteral("qor-collapsible-body"));
      body_->setVisible(true);
      body_->setUpdatesEnabled(true);
    }
    reveal_.setTarget(1.0, move ? 250ms : 0ms, CubicBezier::standard());
    // Only opening fades; closing just shrinks the clip over the body.
    if (move) {
      fade_.jumpTo(0.0);
      fade_.setTarget(1.0, 250ms, CubicBezier::standard());
    }
  } else {
    reveal_.setTarget(0.0, move ? 150ms : 0ms, CubicBezier::emphasizedAccelerate());
  }
  // Without motion the values go straight to their ends. For a closed section this lets
  // placeBody() below drop or hide the body in the same call.
  if (!move) {
    reveal_.jumpTo(open_ ? 1.0 : 0.0);
    fade_.jumpTo(1.0);
  }
  turn_.setTarget(open_ ? 180.0 : 0.0, move ? 250ms : 0ms,
                  open_ ? CubicBezier::standard() : CubicBezier::emphasizedAccelerate());
  if (!move) turn_.jumpTo(open_ ? 180.0 : 0.0);
  placeBody();
  header_->updateGeometry();
  header_->update();
  updateGeometry();
}

// The full height, whatever the animation shows: a body 200 high gives 8 + 200 + 16 = 224, and 0
// when none is built.
int QorCollapsibleSection::bodyHeightFor(int width) const {
  if (!body_) return 0;
  const int inner = std::max(0, width - kBodyLeft - kBodyRight);
  const int h = body_->hasHeightForWidth() ? body_->heightForWidth(inner) : body_->sizeHint().height();
  return kBodyTop + h + kBodyBottom;
}

void QorCollapsibleSection::placeBody() {
  const int headerHeight = header_->heightFor(width());
  header_->setGeometry(0, 0, width(), headerHeight);
  const int full = bodyHeightFor(width());
  const int shown = int(std::lround(full * std::clamp(reveal_.value(), 0.0, 1.0)));
  clip_->setGeometry(0, headerHeight, width(), shown);
  // The body keeps its full height while the clip cuts it off, so its content is not squeezed and
  // laid out anew with each step. Halfway through, a full height of 224 shows 112 with the body
  // still 200 high.
  if (body_) {
    body_->setGeometry(kBodyLeft, kBodyTop, std::max(0, width() - kBodyLeft - kBodyRight),
                       full - kBodyTop - kBodyBottom);
    // Closed and done moving: drop the body, or keep it built and hidden.
    if (!open_ && !reveal_.isAnimating()) {
      if (options_.keepBodyWhenClosed) {
        body_->setObjectName(QStringLiteral("qor-collapsible-body-folded"));
        body_->setVisible(false);
      } else {
        // Deletion is deferred because the call may come from inside the body, such as a button in
        // it that makes the parent close the section without motion. It leaves the clip at once,
        // and the null pointer makes apply() build a new one.
        body_->deleteLater();
        body_->setParent(nullptr);
        body_ = nullptr;
      }
    }
  }
}

bool QorCollapsibleSection::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed: the base class call lets it through, so the body's own layout
  // still handles it.
  if (watched == body_ && event->type() == QEvent::LayoutRequest) {
    placeBody();
    updateGeometry();
  }
  return QWidget::eventFilter(watched, event);
}

// Must add up the same parts with the same rounding as placeBody(), or the section would cut its
// body short or leave a gap under it.
int QorCollapsibleSection::heightForWidth(int width) const {
  const int full = bodyHeightFor(width);
  return header_->heightFor(width) + int(std::lround(full * std::clamp(reveal_.value(), 0.0, 1.0)));
}

QSize QorCollapsibleSection::sizeHint() const {
  const int w = std::max(width(), 320);
  return {w, heightForWidth(w)};
}

// Counts the header alone, without the body.
QSize QorCollapsibleSection::minimumSizeHint() const {
  return {120, header_->heightFor(120)};
}

void QorCollapsibleSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  shown_ = true;
  // Places the parts for the width the section has when shown, which may differ from the one
  // apply() saw in the constructor.
  placeBody();
}

void QorCollapsibleSection::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBody();
}

void QorCollapsibleSection::paintEvent(QPaintEvent*) {
  if (!options_.card) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset centres the 1-wide border on whole pixels, so it stays sharp and inside
  // the widget.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  p.fillPath(path, QorColors::cardBg());
  p.setPen(QPen(QorColors::cardBorder(), 1));
  p.drawPath(path);
}

}  // namespace qor
