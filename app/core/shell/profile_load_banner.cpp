/*
 * Keeps a zero-height widget in the shell that grows a warning strip while the profile is
 * incomplete and the app is online. Two notifiers, profile and connection, lead to rebuild(),
 * which compares the wanted state with strip_ and creates or deletes the strip. The strip pointer
 * is the only record of whether the banner shows, and painting relies on it too. Retry merely
 * starts a forced reload; the strip goes when a notifier reports the change.
 */
#include "app/core/shell/profile_load_banner.h"

#include "app/core/backend/connection_status.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

QCoro::Task<> reloadProfile() {
  try {
    co_await TeamContextService::instance().load({.forceRefresh = true});
  } catch (...) {
    // The banner stays while the flag says the profile is missing.
  }
}
}  // namespace

ProfileLoadBanner::ProfileLoadBanner(QWidget* parent) : QWidget(parent) {
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  setFixedHeight(0);
  connect(&TeamContextService::instance().profileIncomplete(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&ConnectionStatus::instance().offline(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void ProfileLoadBanner::rebuild() {
  const bool show =
      TeamContextService::instance().profileIncomplete().value() && !ConnectionStatus::instance().isOffline();
  // Either notifier may fire without changing the outcome; returning here keeps the existing strip
  // instead of adding a second one.
  if (show == isShown()) return;
  if (!show) {
    delete strip_;
    strip_ = nullptr;
    setFixedHeight(0);
    update();
    return;
  }
  // setFixedHeight(0) pinned both the minimum and the maximum, so both are released before the
  // strip can take its height.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  strip_ = new QWidget(this);
  strip_->setObjectName(QStringLiteral("profile-load-banner"));
  auto* row = new QHBoxLayout(strip_);
  row->setContentsMargins(QorSpace::s16, 0, QorSpace::s16, 0);
  row->setSpacing(QorSpace::s8);
  row->addWidget(new QorIconGlyph(materialicon::cloudOff, 18, QorColors::legible(QorColors::warning()), strip_));
  auto* text = new QorTextLine(QStringLiteral("Couldn't load your profile"), strip_);
  text->setObjectName(QStringLiteral("profile-load-text"));
  text->setTextFont(QorType::bodyStyle().font);
  text->setColor(QorColors::textPrimary());
  // Ignored lets the text give way in a narrow window, so the Retry button keeps its tap size.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  row->addWidget(text, 1);
  auto* retry = new QPushButton(QStringLiteral("Retry"), strip_);
  retry->setObjectName(QStringLiteral("profile-load-retry"));
  retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  qorSetButtonKind(retry, QorButtonKind::text);
  connect(retry, &QPushButton::clicked, this, [] { startDetached(reloadProfile()); });
  row->addWidget(retry);
  layout_->addWidget(strip_);
  update();
}

void ProfileLoadBanner::paintEvent(QPaintEvent*) {
  if (!strip_) return;
  QPainter p(this);
  p.fillRect(rect(), qorWithOpacity(QorColors::warning(), 0.14));
}

}  // namespace qor
