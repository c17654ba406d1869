/*
 * Builds the card as one row of leading view, text column and trailing button, and paints the
 * rounded ground behind it. The callbacks present in the options decide which buttons exist and
 * where the action goes. The fade is set up in the first showEvent(), not in the constructor, so
 * skipEntrance() has an effect only before that. Until then fade_ is null, which the animation
 * callback checks for.
 */
#include "app/core/feedback/qor_quiet_note.h"

#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace std::chrono_literals;

namespace qor {

namespace {

// The information-outline glyph in the muted text colour.
class NoteIcon : public QWidget {
 public:
  explicit NoteIcon(QWidget* parent) : QWidget(parent) {
    setFixedSize(QorSize::iconLg, QorSize::iconLg);
    setAccessibleName(QString());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), materialicon::infoOutline, QorSize::iconLg, QorColors::textMuted(), true);
  }
};

QPushButton* actionButton(const QString& label, QorButtonKind kind, std::function<void()> onAction, QWidget* parent) {
  auto* button = new QPushButton(label, parent);
  button->setObjectName(QStringLiteral("quiet-note-action"));
  qorSetButtonKind(button, kind);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // The button is the context of the connection, so the callback is dropped with it. Calling an
  // empty std::function throws, hence the test.
  QObject::connect(button, &QPushButton::clicked, button, [onAction = std::move(onAction)] {
    if (onAction) onAction();
  });
  return button;
}

}  // namespace

QorQuietNote::QorQuietNote(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), fadeIn_(this, [this] {
        if (fade_) fade_->setOpacity(fadeIn_.progress());
      }) {
  using namespace ui;
  setObjectName(QStringLiteral("quiet-note"));
  setAccessibleName(options_.title + QStringLiteral(". ") + options_.body);

  QWidget* leading = options_.leading ? options_.leading : new NoteIcon(this);
  // A leading view passed in by the caller becomes a child of the note here, so Qt deletes it
  // together with the note.
  leading->setParent(this);
  QLabel* title = qorPlainLabel(options_.title, QorType::bodyStyle(QorColors::textPrimary(), 700));
  QLabel* body = qorPlainLabel(options_.body, QorType::bodyStyle(QorColors::textSecondary()));

  // Both parts are needed: a label without a callback, or a callback without a label, makes no
  // button.
  const bool hasAction = options_.actionLabel && options_.onAction;
  const bool hasClose = static_cast<bool>(options_.onClose);
  QWidget* below = nullptr;
  QWidget* end = nullptr;
  if (hasClose) {
    if (hasAction) below = actionButton(*options_.actionLabel, QorButtonKind::outlined, options_.onAction, this);
    auto* close =
        new QorIconButton(materialicon::close, QorSize::iconMd, QorColors::textMuted(), QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("quiet-note-close"));
    connect(close, &QAbstractButton::clicked, this, [this] {
      if (options_.onClose) options_.onClose();
    });
    end = close;
  } else if (hasAction) {
    end = actionButton(*options_.actionLabel, QorButtonKind::text, options_.onAction, this);
  }

  std::vector<Item> texts{title, Space{QorSpace::s4}, body};
  if (below) texts.insert(texts.end(), {Space{QorSpace::s4}, align(below, Qt::AlignLeft)});
  std::vector<Item> trailing;
  // Only an action at the row's end gets this gap; the close button follows the text column
  // directly.
  if (end && !hasClose) trailing.push_back(Space{QorSpace::s8});
  if (end) trailing.push_back(align(end, Qt::AlignTop));
  Row{padding(QorSpace::card), align(leading, Qt::AlignTop), Space{QorSpace::s16}, grow(Column{texts}, 1), trailing}
      .into(this);
}

QorQuietNote::~QorQuietNote() = default;

void QorQuietNote::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the note again does not replay the fade. skipEntrance() sets the same flag,
  // so it also ends here.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (!qorAnimate(this)) return;  // reduced motion: fully visible from the start
  fade_ = new FadeEffect(this);
  // The opacity goes to 0 before the effect is installed, so the card is not painted at full
  // strength ahead of the fade.
  fade_->setOpacity(0);
  setGraphicsEffect(fade_);
  fadeIn_.start(150ms, CubicBezier::linear());
}

void QorQuietNote::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // A pen is centred on its path, so the half pixel inset keeps a 1 px line inside the widget: at
  // width 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  path.addRoundedRect(box, QorRadius::lg, QorRadius::lg);
  p.fillPath(path, QorColors::surface());
  p.setPen(QPen(QorColors::border(), QorSize::hairline));
  p.drawPath(path);
}

}  // namespace qor
