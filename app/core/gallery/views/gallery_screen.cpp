/*
 * Builds the gallery page, a title above a GalleryView in a scrolling body, and keeps that view on
 * the team named by the context notifier. The constructor shows the team known at that moment,
 * then subscribes, then starts a load if there is no context yet. The loaded team reaches the view
 * through follow().
 */
#include "app/core/gallery/views/gallery_screen.h"

#include "app/core/gallery/views/gallery_view.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_page.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr double kTileSize = 160;
constexpr int kRows = 6;

// No context and a context without a team both come out as none.
std::optional<QString> teamOf(const std::optional<TeamContext>& context) {
  return context ? context->teamId : std::nullopt;
}

// Runs detached with nobody awaiting it, so a failure is logged here and the page stays without a
// team until the context changes.
QCoro::Task<> loadContext() {
  try {
    co_await TeamContextService::instance().load();
  } catch (const std::exception& e) {
    log(u"GalleryScreen", u"could not read the team context: " + QString::fromUtf8(e.what()));
  }
}

}  // namespace

GalleryScreen::GalleryScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gallery-screen"));
  auto& contexts = TeamContextService::instance().contextNotifier();
  gallery_ = new GalleryView(teamOf(contexts.value()), kTileSize, kRows);
  auto* title = new QLabel(QStringLiteral("Gallery"));
  title->setObjectName(QStringLiteral("gallery-title"));
  title->setTextFormat(Qt::PlainText);
  QorType::headingStyle(QorColors::textPrimary()).applyTo(title);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s24);
  column->setSpacing(QorSpace::s16);
  column->addWidget(title);
  column->addWidget(gallery_);
  column->addStretch(1);
  fillWithScrollingPage(this, body);
  connect(&contexts, &Notifier::changed, this, [this] { follow(); });
  // Started after the connect, so that even a load that finishes at once is noticed by follow().
  if (!contexts.value()) startDetached(loadContext());
}

void GalleryScreen::follow() {
  gallery_->setTeamId(teamOf(TeamContextService::instance().contextNotifier().value()));
}

}  // namespace qor
