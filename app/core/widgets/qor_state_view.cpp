/*
 * Builds the block a screen shows while it loads, fails, is empty or waits for a connection. The
 * constructor turns a Content into a column, skipping the optional parts that are not filled in,
 * and the static builders for error, empty and offline only fill a Content and name the result.
 * The loading block is a plain widget around a spinner and does not use that constructor.
 */
#include "app/core/widgets/qor_state_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kIconSync = 0xE627;
constexpr char16_t kIconInbox = 0xE156;
// The spinner the screens place while they load.
constexpr double kSpinnerSize = 32;
}  // namespace

QorStateView::QorStateView(Content content, QWidget* parent) : QWidget(parent) {
  const QorStateViewStyle style = QorStyles::stateView(content.compact);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(style.padding);
  column->setSpacing(0);
  // This stretch and its twin at the end share the spare height equally, which centres the block.
  // A compact block has neither and starts at the top padding.
  if (!content.compact) column->addStretch(1);

  if (!content.icon.isNull()) {
    // Without the icon font the glyph could not be drawn properly, so the icon is left out
    // together with the gap below it.
    if (const auto font = materialIconFont(style.iconSize)) {
      auto* icon = new QorStateText(this);
      icon->setObjectName(QStringLiteral("state-icon"));
      icon->setTextFont(*font);
      icon->setColor(content.iconColor.value_or(style.iconColor));
      icon->setWordWrap(false);
      icon->setText(QString(content.icon));
      // Must follow setText, which has just made the glyph the accessible name; clearing it keeps
      // a meaningless character from being read out.
      icon->setAccessibleName({});
      column->addWidget(icon, 0, Qt::AlignHCenter);
      column->addSpacing(style.gap);
    }
  }
  if (!content.title.isEmpty()) {
    auto* title = new QorStateText(this);
    title->setObjectName(QStringLiteral("state-title"));
    title->setTextFont(style.titleFont);
    title->setColor(style.titleColor);
    title->setMaxTextWidth(style.maxTextWidth);
    title->setText(content.title);
    column->addWidget(title);
    column->addSpacing(style.titleGap);
  }
  // Built even when the message is empty, so messageText() is not null once the constructor has
  // run.
  message_ = new QorStateText(this);
  message_->setObjectName(content.messageKey);
  message_->setTextFont(style.messageFont);
  message_->setColor(style.messageColor);
  message_->setMaxTextWidth(style.maxTextWidth);
  message_->setText(content.message);
  column->addWidget(message_);

  // The action alone decides whether there is a button: without one, the label, key and icon are
  // ignored and actionButton() stays null.
  if (content.action) {
    column->addSpacing(style.gap);
    action_ = new QPushButton(content.actionLabel, this);
    action_->setObjectName(content.actionKey);
    qorSetButtonKind(action_, QorButtonKind::outlined);
    action_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    if (content.actionIcon) setMaterialButtonIcon(action_, content.actionIcon, 18, QorColors::primary());
    // The connection keeps its own copy of the action, because content ends with the constructor.
    connect(action_, &QPushButton::clicked, this, [run = content.action] { run(); });
    column->addWidget(action_, 0, Qt::AlignHCenter);
  }
  if (!content.compact) column->addStretch(1);
}

QWidget* QorStateView::loading(QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName(QStringLiteral("screen-loading"));
  view->setAccessibleName(QStringLiteral("Loading"));
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(QorStyles::stateView().padding);
  column->addStretch(1);
  column->addWidget(new QorSpinner(kSpinnerSize, std::nullopt, false, view), 0, Qt::AlignHCenter);
  column->addStretch(1);
  return view;
}

// An empty retry function yields the error line without a button.
QorStateView* QorStateView::error(const QString& text, std::function<void()> retry, QWidget* parent) {
  Content c;
  c.icon = QChar(materialicon::cloudOff);
  c.message = text;
  c.messageKey = QStringLiteral("load-error-text");
  c.actionLabel = QStringLiteral("Retry");
  c.actionKey = QStringLiteral("load-error-retry");
  c.action = std::move(retry);
  auto* view = new QorStateView(std::move(c), parent);
  view->setObjectName(QStringLiteral("screen-error"));
  return view;
}

// Sets no action, so actionButton() returns null for this block.
QorStateView* QorStateView::empty(const QString& message, QWidget* parent) {
  Content c;
  c.icon = QChar(kIconInbox);
  c.message = message;
  c.messageKey = QStringLiteral("screen-empty-text");
  auto* view = new QorStateView(std::move(c), parent);
  view->setObjectName(QStringLiteral("screen-empty"));
  return view;
}

QorStateView* QorStateView::offline(std::function<void()> retry, QWidget* parent) {
  Content c;
  c.icon = QChar(kIconSync);
  c.message = errortext::waiting();
  c.messageKey = QStringLiteral("waiting-for-connection");
  c.actionLabel = QStringLiteral("Retry");
  // The same key as in the error block, so one lookup finds the retry button in either.
  c.actionKey = QStringLiteral("load-error-retry");
  c.action = std::move(retry);
  auto* view = new QorStateView(std::move(c), parent);
  view->setObjectName(QStringLiteral("screen-offline"));
  return view;
}

}  // namespace qor
