/*
 * Shows the rider's choice about women's categories as a switch, and loads and saves it through
 * ZrlEligibilityApi. The widgets are drawn from the stored state alone: load() and set() change
 * that state and call rebuild() before the request and again after it. Both are static coroutines
 * that hold the card through a QPointer and stop without touching it if it was destroyed during
 * the wait.
 */
#include "app/features/settings/views/zrl_eligibility_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/zrl/zrl_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

ZrlEligibilityCard::ZrlEligibilityCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("zrl-eligibility-card"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(QorSpace::s8);
  rebuild();
  startDetached(load(this));
}

void ZrlEligibilityCard::rebuild() {
  // The clicked Retry button runs load(), which rebuilds at once while that click is still being
  // delivered. deleteLater() keeps the button alive until control is back in the event loop.
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // A failed load replaces the whole card content, so no switch is offered for a choice that is
  // not known.
  if (loadError_) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(qorFlowLabel(loadErrorText(loadError_, QStringLiteral("Your ZRL setting could not be loaded.")),
                              QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("zrl-eligibility-error")),
                 1);
    QPushButton* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("zrl-eligibility-retry"), QorButtonKind::text);
    retry->setMinimumSize(44, 44);
    connect(retry, &QPushButton::clicked, this, [this] { startDetached(load(this)); });
    h->addWidget(retry);
    column_->addWidget(row);
    return;
  }
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(qorFlowLabel(QStringLiteral("I race in women's categories"), QorType::bodyStyle(std::nullopt, 600)));
  texts->addWidget(qorFlowLabel(
      QStringLiteral("Optional. WTRL's Women's league uses women-specific categories. Switch this on if you race in "
                     "them, and your team's line-up board will not flag you in a Women's-league line-up."),
      QorType::captionStyle()));
  h->addLayout(texts, 1);
  auto* toggle = new QorSwitch;
  toggle->setObjectName(QStringLiteral("zrl-eligibility-switch"));
  toggle->setAccessibleName(QStringLiteral("I race in women's categories"));
  // An unknown choice is drawn as off, but the switch is disabled with it, so this "off" cannot be
  // taken for an answer.
  toggle->setChecked(choice_.value_or(false));
  toggle->setEnabled(choice_.has_value() && !saving_);
  connect(toggle, &QorSwitch::clicked, this, [this](bool on) {
    // The state is tested again at the click, because a second save must not start while one is
    // running.
    if (choice_ && !saving_) startDetached(set(this, on));
  });
  h->addWidget(toggle, 0, Qt::AlignTop);
  column_->addWidget(row);
  column_->addWidget(qorFlowLabel(
      QStringLiteral("Only you and the staff of your current team see this. You can change it any time."),
      QorType::captionStyle(QorColors::textMuted()), QStringLiteral("zrl-eligibility-privacy")));
  if (saveError_)
    column_->addWidget(
        qorFlowLabel(*saveError_, QorType::captionStyle(QorColors::error()), QStringLiteral("zrl-eligibility-save-error")));
}

// The part before the co_await runs at once in the caller, so self is still valid there. Clearing
// the old error first swaps the Retry row for the disabled switch while the request runs.
QCoro::Task<> ZrlEligibilityCard::load(QPointer<ZrlEligibilityCard> self) {
  self->loadError_ = nullptr;
  self->rebuild();
  try {
    const bool value = co_await ZrlEligibilityApi::instance().myWomenCategories();
    if (!self) co_return;
    self->choice_ = value;
  } catch (...) {
    if (!self) co_return;
    // The exception itself is kept; rebuild() turns it into text.
    self->loadError_ = std::current_exception();
  }
  self->rebuild();
}

// choice_ changes only after the backend has answered. With a choice of off and a click to on, the
// rebuilt switch shows off and disabled during the save, then on if true was stored, or off with
// the error text if the save failed.
QCoro::Task<> ZrlEligibilityCard::set(QPointer<ZrlEligibilityCard> self, bool value) {
  self->saving_ = true;
  self->saveError_.reset();
  self->rebuild();
  try {
    const bool stored = co_await ZrlEligibilityApi::instance().setMyWomenCategories(value);
    if (!self) co_return;
    self->choice_ = stored;
  } catch (...) {
    if (!self) co_return;
    self->saveError_ = loadErrorText(std::current_exception(), QStringLiteral("The setting could not be saved. Please try again."));
  }
  // Reached after success and failure alike; without it the switch would stay disabled.
  self->saving_ = false;
  self->rebuild();
}

}  // namespace qor
