/*
 * Builds a message page once, in its constructor: an icon in a circle, an optional title, the
 * message and optional buttons, stacked in one column. The column lies directly on this widget or,
 * for a full-size scrollable state, on a body inside a scroll area. The compact form uses smaller
 * sizes and leaves out the stretches that centre the full form down the view.
 */
#include "app/core/widgets/qor_empty_state.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// A disc with an icon at its centre: 48 across with a 24 px icon when compact, else 72 with 36, so
// the icon is half the disc either way. The size is fixed at creation, but the colours are read at
// each paint.
class IconCircle : public QWidget {
 public:
  IconCircle(char16_t icon, bool outlined, bool compact, QWidget* parent)
      : QWidget(parent), icon_(icon), outlined_(outlined), iconSize_(compact ? 24 : 36) {
    setObjectName(QStringLiteral("empty-state-icon"));
    const int side = compact ? 48 : 72;
    setFixedSize(side, side);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(qorWithOpacity(QorColors::surfaceLight(), 0.6));
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    drawMaterialIcon(p, QRectF(rect()), icon_, iconSize_, QorColors::textMuted(), outlined_);
  }

 private:
  char16_t icon_;
  bool outlined_;
  int iconSize_;
};

}  // namespace

QorEmptyState::QorEmptyState(Options o, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("qor-empty-state"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* body = this;
  // A compact state gets no scroll area, whatever scrollable says.
  if (!o.compact && o.scrollable) {
    body = new QWidget();
    outer->addWidget(ui::seeThroughScroll(body, this));
  }
  // A widget can hold only one layout, so without a scroll area the outer layout doubles as the
  // column and its zero margins are replaced below.
  auto* column = body == this ? outer : new QVBoxLayout(body);
  column->setSpacing(0);
  const int pad = QorSpace::s32;
  column->setContentsMargins(o.compact ? QMargins(QorSpace::s16, QorSpace::s24, QorSpace::s16, QorSpace::s24)
                                       : QMargins(pad, pad, pad, pad));
  // This stretch and its twin at the end share the spare height equally, which centres the
  // content.
  if (!o.compact) column->addStretch(1);
  column->addWidget(new IconCircle(o.icon, o.outlinedIcon, o.compact, body), 0, Qt::AlignHCenter);
  column->addSpacing(o.compact ? QorSpace::s8 : QorSpace::s16);
  if (!o.title.isEmpty()) {
    auto* title = new QorStateText(body);
    title->setObjectName(QStringLiteral("empty-state-title"));
    title->setTextFont(o.compact ? QorType::bodyStyle(std::nullopt, 700).font : QorType::headingStyle().font);
    title->setColor(QorColors::textPrimary());
    title->setText(o.title);
    column->addWidget(title);
    column->addSpacing(QorSpace::s4);
  }
  message_ = new QorStateText(body);
  // Unlike the title, the message label is made even for an empty text, so message_ is set once
  // construction is done.
  message_->setObjectName(o.messageKey.isEmpty() ? QStringLiteral("empty-state-message") : o.messageKey);
  message_->setTextFont(o.compact ? QorType::captionStyle().font : QorType::bodyStyle().font);
  message_->setColor(QorColors::textSecondary());
  message_->setText(o.message);
  column->addWidget(message_);
  // With neither actions nor a retry no holder is made, and no gap is left under the message.
  if (!o.actions.empty() || o.onRetry) {
    column->addSpacing(o.compact ? QorSpace::s8 : QorSpace::s16);
    auto* holder = new QWidget(body);
    holder->setObjectName(QStringLiteral("empty-state-actions"));
    auto* wrap = new ui::FlowLayout(holder);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setSpacings(QorSpace::s8, QorSpace::s8);
    for (QWidget* action : o.actions) {
      // The caller's widget becomes the holder's child and is deleted with it. Entries must not be
      // null, as each is used unchecked.
      action->setParent(holder);
      wrap->addWidget(action);
    }
    if (o.onRetry) {
      auto* retry = new QPushButton(QStringLiteral("Retry"), holder);
      retry->setObjectName(o.retryKey.isEmpty() ? QStringLiteral("empty-state-retry") : o.retryKey);
      retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
      qorSetButtonKind(retry, QorButtonKind::outlined);
      // The callback is copied into the connection because the options end with the constructor;
      // the check above ensures it is not empty.
      connect(retry, &QPushButton::clicked, this, [run = o.onRetry] { run(); });
      wrap->addWidget(retry);
    }
    column->addWidget(holder, 0, Qt::AlignHCenter);
  }
  if (!o.compact) column->addStretch(1);
}

}  // namespace qor
