/*
 * Loads a team's trophies and draws them, with the team colour, the league status and the winners
 * arriving separately. load() is the centre: it takes a ticket, starts the side reads, shows the
 * trophies as soon as they come, then adds the winners and asks for the trophy moments. Each
 * answer is stored in a member and rebuild() redraws the body from those members alone. Since the
 * card may be destroyed or given another team while a read is pending, the coroutines check a
 * QPointer and the team id before they touch it again.
 */
#include "app/features/team_site/views/trophy_cabinet_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_cabinet_view.h"
#include "app/core/honours/trophy_moments.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_surface.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kTrophyIcon = 0xea23;  // emoji_events
constexpr char16_t kAddIcon = 0xe145;     // add

// The size is fixed even when the icon font is missing, so the title does not shift.
QLabel* headerIcon(char16_t glyph) {
  auto* label = new QLabel;
  if (const auto font = materialIconFont(28)) {
    label->setText(QString(QChar(glyph)));
    QorTextStyle{*font, QorColors::accent()}.applyTo(label);
  }
  label->setFixedSize(30, 30);
  return label;
}

}  // namespace

// loading_ is taken from the member teamId_, which is declared before it and so already set; the
// parameter has been moved from by then. With a team the first rebuild() therefore shows the
// spinner, not an empty cabinet, though no load has begun.
TrophyCabinetCard::TrophyCabinetCard(std::optional<QString> teamId, bool canEdit, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), canEdit_(canEdit), loading_(teamId_.has_value()) {
  using namespace ui;
  setObjectName(QStringLiteral("trophy-cabinet-card"));
  body_ = new QWidget;
  auto* list = new QVBoxLayout(body_);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(0);
  auto* content = new QWidget;
  Column{gap(QorSpace::s12),
         Row{gap(QorSpace::s12), headerIcon(kTrophyIcon),
             grow(qorFlowLabel(QStringLiteral("Trophy Cabinet"),
                               QorTextStyle{QorType::font(14, 700), QorColors::textPrimary()},
                               QStringLiteral("trophy-cabinet-title")))},
         body_}
      .into(content);
  Column{padding(0), new QorSurface(content)}.into(this);
  rebuild();
}

void TrophyCabinetCard::setTeam(std::optional<QString> teamId) {
  if (teamId == teamId_) return;
  teamId_ = std::move(teamId);
  loads_.invalidate();  // whatever the old team's load brings is dropped
  trophies_.clear();
  winners_.clear();
  plinth_.reset();
  teamName_.reset();
  leagueStatus_.reset();
  error_ = nullptr;
  loading_ = teamId_.has_value();
  // A card that was never shown only redraws here; its first showEvent() starts the load for
  // whichever team is set by then.
  if (started_)
    startDetached(load());
  else
    rebuild();
}

void TrophyCabinetCard::setCanEdit(bool canEdit) {
  if (canEdit == canEdit_) return;
  canEdit_ = canEdit;
  rebuild();
}

void TrophyCabinetCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the card again starts no second load. load() sets the flag too, so a direct
  // call before the first show also counts.
  if (started_) return;
  started_ = true;
  startDetached(load());
}

// The ticket rules out an older load of the same team, as after a second press of Retry; the id
// rules out answers for a team that has since been replaced.
bool TrophyCabinetCard::stillFor(const QString& teamId, const LoadTicket& ticket) const {
  return ticket.isNewest() && teamId_ == teamId;
}

QCoro::Task<> TrophyCabinetCard::load() {
  started_ = true;
  // Taken before anything is awaited, so a load() called later makes this one the older and its
  // trophies are dropped.
  const LoadTicket ticket = loads_.take();
  if (!teamId_) {
    trophies_.clear();
    loading_ = false;
    rebuild();
    Q_EMIT settled();
    co_return;
  }
  // A copy, because teamId_ may change while the reads are pending and the answers must be
  // compared with the team that was asked for.
  const QString teamId = *teamId_;
  loading_ = true;
  error_ = nullptr;
  rebuild();
  // The widget can be deleted during any co_await below. From the first one on, members are
  // reached through self and only after it has been checked.
  QPointer<TrophyCabinetCard> self(this);
  // The colour and the league status run beside the trophy read; the colour
  // is waited for only before the moments, which want it.
  QCoro::Task<> colour = loadColour(teamId);
  // A status that is already cached is in place for the first drawing of the cabinet; otherwise it
  // is fetched on its own and does not hold up the trophies.
  if (const auto known = LeagueStatusCache::instance().known().constFind(teamId);
      known != LeagueStatusCache::instance().known().constEnd())
    leagueStatus_ = *known;
  else
    startDetached(readLeagueStatus(self, teamId));

  Settled<QList<Trophy>> read = co_await settle(TrophyApi::instance().forTeam(teamId));
  const std::exception_ptr failure = read.failure;
  if (failure) {
    // Logged before the check, so a failure is recorded even when the card is gone or shows
    // another team.
    log(u"TeamSite", u"could not load the trophies: " + errorText(failure));
    if (!self || !self->stillFor(teamId, ticket)) co_return;
    self->loading_ = false;
    self->error_ = failure;
    self->rebuild();
    Q_EMIT self->settled();
    co_return;
  }
  if (!self || !self->stillFor(teamId, ticket)) co_return;
  self->trophies_ = std::move(*read.value);
  self->loading_ = false;
  self->rebuild();
  // The trophies are on screen at this point; the winners only add to them, and an empty cabinet
  // needs no such read.
  if (!self->trophies_.isEmpty()) co_await readWinners(self, teamId, ticket);

  co_await std::move(colour);
  if (!self || !self->stillFor(teamId, ticket)) co_return;
  // When the identity could not be read, the accent colour and "Your team" take the place of the
  // missing values.
  requestTrophyMoments(self->trophies_, self->plinth_.value_or(QorColors::accent()),
                       self->teamName_.value_or(QStringLiteral("Your team")));
  Q_EMIT self->settled();
}

// Static and given a QPointer, so that nothing relies on the card outliving the read. Only the
// team is compared, not a ticket: the status belongs to the team, whichever load asked for it.
QCoro::Task<> TrophyCabinetCard::readLeagueStatus(QPointer<TrophyCabinetCard> self, QString teamId) {
  // statusOf logs its own failures and answers none.
  const std::optional<QString> status = co_await LeagueStatusCache::instance().statusOf(teamId);
  if (!status || !self || self->teamId_ != teamId) co_return;
  self->leagueStatus_ = status;
  // While the trophies are still loading the body is just the spinner. The stored status is picked
  // up by the rebuild() that ends the load.
  if (!self->loading_) self->rebuild();
}

QCoro::Task<> TrophyCabinetCard::readWinners(QPointer<TrophyCabinetCard> self, QString teamId, LoadTicket ticket) {
  // The optional tells a failed read from an empty answer. After a failure winners_ stays as it
  // was, and error_ is not set, so the cabinet remains on screen.
  std::optional<QHash<QString, QStringList>> winners;
  try {
    winners = co_await TrophyApi::instance().winners(teamId);
  } catch (...) {
    // Unengraved trophies are still the team's trophies.
    log(u"TeamSite", u"could not read the trophy winners: " + errorText(std::current_exception()));
  }
  if (!winners || !self || !self->stillFor(teamId, ticket)) co_return;
  self->winners_ = std::move(*winners);
  self->rebuild();
}

QCoro::Task<> TrophyCabinetCard::loadColour(QString teamId) {
  QPointer<TrophyCabinetCard> self(this);
  std::optional<TeamIdentity> identity;
  try {
    identity = co_await TeamIdentityService::instance().fetchIdentity(teamId);
  } catch (...) {
    // The accent plinth and "Your team" stand in; nothing to tell the user.
    co_return;
  }
  if (!self || self->teamId_ != teamId) co_return;
  // A name of nothing but spaces counts as none, which leaves the fallback name in use.
  if (identity && !identity->name().trimmed().isEmpty()) self->teamName_ = identity->name();
  self->plinth_ = trophyPlinthColor(identity);
  if (!self->loading_) self->rebuild();
}

QPushButton* TrophyCabinetCard::addButton() {
  auto* add = new QPushButton(QStringLiteral("Add trophy"));
  add->setObjectName(QStringLiteral("trophies-add"));
  qorSetButtonKind(add, QorButtonKind::text);
  setMaterialButtonIcon(add, kAddIcon, 18, QorColors::primary());
  add->setMinimumHeight(QorSize::tapTarget);
  // The edit-team page adds the item; the cabinet reloads when shown again.
  connect(add, &QPushButton::clicked, this, [this] {
    // Where the card sits under no router, a click does nothing.
    if (routing::Router* router = routing::Router::of(this))
      startDetached(router->push(QStringLiteral("/my-team/edit")));
  });
  return add;
}

// Empties the body and fills it for the first state that applies: no team, loading, error, then
// the cabinet. The order matters, since a retry keeps the earlier trophies in trophies_ while the
// spinner is shown.
void TrophyCabinetCard::rebuild() {
  using namespace ui;
  QLayout* list = body_->layout();
  while (QLayoutItem* item = list->takeAt(0)) {
    // deleteLater is needed because rebuild() can run inside a click on Retry: load() calls it
    // before its first wait, while that button is still delivering its signal. Deleting the button
    // at once would destroy the sender under its own handler.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  if (!teamId_) {
    list->addWidget(
        qorFlowLabel(QStringLiteral("You're not on a team yet. Trophies show up here once your team starts winning."),
                     QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("trophies-no-team")));
    return;
  }
  if (loading_) {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("trophies-loading"));
    strip->setFixedHeight(32);
    auto* l = new QVBoxLayout(strip);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QorSpinner(16), 0, Qt::AlignCenter);
    list->addWidget(strip);
    return;
  }
  if (error_) {
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("trophies-retry"));
    qorSetButtonKind(retry, QorButtonKind::outlined);
    retry->setMinimumHeight(QorSize::tapTarget);
    connect(retry, &QPushButton::clicked, this, [this] { startDetached(load()); });
    auto* box = new QWidget;
    Column{gap(QorSpace::s8),
           qorFlowLabel(loadErrorText(error_, QStringLiteral("Could not load the trophies.")),
                        QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("trophies-error")),
           align(retry, Qt::AlignLeft)}
        .into(box);
    list->addWidget(box);
    return;
  }
  TrophyCabinetInputs in;
  in.trophies = trophies_;
  in.plinth = plinth_.value_or(QorColors::accent());
  in.winners = winners_;
  in.teamName = teamName_;
  in.teamId = teamId_;
  in.emptyText = canEdit_
                     ? QStringLiteral("No trophies yet. Add your team's own items (club events, the founding) here.")
                     : QStringLiteral("No trophies yet. The team owner adds them in My Team \u2192 Edit.");
  in.emptyAction = canEdit_ ? addButton() : nullptr;
  // An unknown status is passed on as no value, which keeps it distinct from a team known to be
  // outside a league.
  in.autoLine =
      trophyAutoLine(leagueStatus_ ? std::optional<bool>(LeagueStatus::inLeague(leagueStatus_)) : std::nullopt);
  list->addWidget(new TrophyCabinetView(std::move(in)));
  if (canEdit_ && !cabinetOrder(trophies_).isEmpty()) {
    auto* holder = new QWidget;
    Row{padding(0, QorSpace::s8, 0, 0), addButton(), Stretch{}}.into(holder);
    list->addWidget(holder);
  }
}

}  // namespace qor
