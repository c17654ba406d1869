/*
 * Loads a team's identity, lets the editor change a working copy and stores the result with one
 * Save. The constructor starts two independent coroutines, one for the identity and one for the
 * league sponsor loader, and either may finish first. The editor's callbacks feed the working look
 * and the waiting logo, from which the save bar and the unsaved-changes guard are refreshed.
 * save() hands over to runSave(), which makes the stored look the new baseline and then closes the
 * page or leaves it open. Coroutines that touch the page hold it by QPointer and check it after
 * waiting, since it can be deleted meanwhile.
 */
#include "app/features/team_look/screens/team_look_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/team_identity/logo_intake.h"
#include "app/core/team_identity/team_asset_storage.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/team_look/team_look_saver.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/card_designer/card_designer_api.h"
#include "app/features/sponsors/sponsors_api.h"
#include "app/features/team_look/services/sponsor_logo_fetch.h"
#include "app/features/team_look/widgets/away_kit_card.h"
#include "app/features/team_look/widgets/kit_designer/kit_designer_page.h"
#include "app/features/team_look/widgets/kit_history_card.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

// Two looks count as equal when these texts match, so an edit that is changed back by hand no
// longer counts as a change.
QString rpcText(const TeamIdentity& identity) {
  return QString::fromUtf8(QJsonDocument(identity.toRpcJson()).toJson(QJsonDocument::Compact));
}

// validate() answers with the problems it finds, so an empty answer means the look may be saved.
// The save bar and save() both ask here and so follow the same rule.
bool identitySaves(const TeamIdentity& identity) {
  const ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance();
  return identity.validate([&catalog](const QString& id) { return catalog.knowsId(id); }).isEmpty();
}

}  // namespace

TeamLookScreen::TeamLookScreen(QString teamId, std::optional<TeamLookPreview> preview, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), preview_(std::move(preview)) {
  setObjectName(QStringLiteral("team-look-screen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  saveBar_ = new QorSaveBar(QStringLiteral("Team look"), {QStringLiteral("look-title"), QStringLiteral("look-save"),
                                                          QStringLiteral("look-save-spinner")});
  connect(saveBar_->saveButton(), &QPushButton::clicked, this, [this] { save(); });
  outer->addWidget(saveBar_);

  auto* holder = new QWidget;
  stack_ = new QStackedLayout(holder);
  auto* loadingView = new QWidget;
  auto* loadingColumn = new QVBoxLayout(loadingView);
  auto* spinner = new QorSpinner(46);
  spinner->setObjectName(QStringLiteral("look-loading"));
  loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
  stack_->addWidget(loadingView);
  // The guard wraps only the area below the save bar.
  guard_ = new UnsavedChangesGuard(holder);
  outer->addWidget(guard_, 1);
  // refreshBar() writes to both the bar and the guard, so it can run only once both exist. The
  // same holds for the coroutines started below, which reach it through rebuild().
  refreshBar();

  // The league deals come only for a team known to race in the league: until
  // then (and for a team outside it, or a status that cannot be read) there
  // is no loader, and no kit sponsor reads "Deal ended".
  startDetached(load(QPointer<TeamLookScreen>(this)));
  startDetached(resolveLeagueSponsors(QPointer<TeamLookScreen>(this), teamId_));
}

// A waiting logo makes the page dirty by itself, even when the look is unchanged. Until the team
// has loaded there is nothing to compare, so the answer is false.
bool TeamLookScreen::isDirty() const {
  if (pendingLogo_) return true;
  if (!working_ || !loadedIdentity_) return false;
  return rpcText(*working_) != rpcText(*loadedIdentity_);
}

// Ignored during a save, because runSave() sends a copy taken at its start and overwrites the
// working look when it succeeds.
void TeamLookScreen::setWorkingIdentity(TeamIdentity identity) {
  if (saving_) return;
  working_ = std::move(identity);
  refreshBar();
}

// None takes a waiting logo back. During a save the call is ignored: a successful upload clears
// the waiting logo, and one picked in between would be lost unsent.
void TeamLookScreen::setPendingLogo(std::optional<QByteArray> png) {
  if (saving_) return;
  pendingLogo_ = std::move(png);
  refreshBar();
}

void TeamLookScreen::refreshBar() {
  // The last argument depends on a loaded look that passes validation, not on whether anything has
  // changed.
  saveBar_->setState(true, saving_, working_ && identitySaves(*working_));
  // During a save the guard is told that nothing is unsaved, whatever isDirty() says. The refresh
  // after the save gives it the real answer again.
  guard_->setDirty(!saving_ && isDirty());
}

QCoro::Task<> TeamLookScreen::load(QPointer<TeamLookScreen> self) {
  const QString teamId = self->teamId_;
  std::optional<TeamIdentity> identity;
  std::exception_ptr failure;
  try {
    identity = co_await TeamIdentityService::instance().fetchIdentity(teamId);
  } catch (...) {
    // The exception is kept for later, so that success, failure and a missing team share one path
    // that checks the page, ends the loading state and rebuilds.
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->loading_ = false;
  if (failure) {
    log("TeamLook", QStringLiteral("could not load the team: ") + errorText(failure));
    self->loadError_ = loadErrorText(failure, QStringLiteral("Could not load the team. ") + friendlyErrorText(failure));
  } else if (!identity) {
    self->loadError_ = QStringLiteral("That team could not be found. It may have been dissolved.");
  } else {
    // One answer fills two copies: the loaded one stays as the baseline for isDirty(), the working
    // one takes the edits.
    self->loadedIdentity_ = identity;
    self->working_ = identity;
  }
  // The content is in place before loaded() is emitted, so a listener finds the editor or the
  // error text already there.
  self->rebuild();
  Q_EMIT self->loaded();
}

QCoro::Task<QList<LeagueSponsorDeal>> TeamLookScreen::leagueDealsOf(QString teamId) {
  // The service lives in the coroutine's frame and so lasts through the wait below.
  SupabaseSponsorService service;
  const QList<SponsorContract> contracts = co_await activeSponsorsOf(service, teamId);
  QList<LeagueSponsorDeal> deals;
  for (const SponsorContract& c : contracts) {
    // Contracts in another state are skipped without disturbing the order: of three with only the
    // second not active, the first and third are returned.
    if (c.status != SponsorStatus::active) continue;
    deals.append(LeagueSponsorDeal{c.id, c.name, c.logoUrl});
  }
  co_return deals;
}

// Works in either order with load(). If the editor already exists it receives the loader here;
// otherwise editorFor() picks it up from the member when it builds one.
QCoro::Task<> TeamLookScreen::resolveLeagueSponsors(QPointer<TeamLookScreen> self, QString teamId) {
  std::optional<QString> status;
  try {
    status = co_await LeagueStatusCache::instance().statusOf(teamId);
  } catch (const std::exception& e) {
    log("TeamLook", QStringLiteral("league status unknown, no league deals offered: ") + errorText(e));
    co_return;
  } catch (...) {
    log("TeamLook", QStringLiteral("league status unknown, no league deals offered"));
    co_return;
  }
  // An unknown status is treated like a team outside the league: the loader stays empty.
  if (!self || !status || !LeagueStatus::inLeague(status)) co_return;
  // A failure of the loader itself reaches whoever calls it.
  self->leagueSponsors_ = [teamId]() { return leagueDealsOf(teamId); };
  // Handed to the editor in place: a new editor would lose the user's place.
  if (self->editor_) self->editor_->setLeagueSponsors(self->leagueSponsors_);
}

QWidget* TeamLookScreen::kitExtras(const TeamIdentity& identity) {
  auto* column = new QWidget;
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  QPointer<QWidget> context(this);
  // The away kit opens without the sponsor and logo callbacks: its sponsors
  // are names only, and its own presets cannot be saved there.
  AwayKitCard::OpenDesigner designer = [context](TeamIdentity start) {
    KitDesignerOpenArgs args;
    args.identity = std::move(start);
    args.awayKit = true;
    return KitDesignerPage::open(context, std::move(args));
  };
  rows->addWidget(new TeamCardsLinkCard(teamId_));
  // The flag is shared rather than copied, so a card built later for the same page still sees what
  // an earlier card stored in it.
  rows->addWidget(new AwayKitCard(teamId_, identity, std::move(designer), awayKitHidden_));
  rows->addWidget(new KitHistoryCard(teamId_));
  return column;
}

TeamIdentityEditor::View* TeamLookScreen::editorFor(const TeamIdentity& identity) {
  TeamIdentityEditor::Args args;
  args.preview.id = teamId_;
  args.preview.name = identity.name();
  args.preview.tag = identity.tag();
  // Without a preview these fields keep the defaults of the preview type.
  if (preview_) {
    args.preview.divisionName = preview_->divisionName;
    args.preview.totalPoints = preview_->totalPoints;
    args.preview.rosterSize = preview_->rosterSize;
  }
  // These three values are the same for every team and do not come from loaded data.
  args.preview.isRecruiting = false;
  args.preview.stars = 1;
  args.preview.zrsTotal = 0;
  args.identity = identity;
  // A newly built editor starts with the logo that is still waiting.
  args.logo = pendingLogo_;
  // The callbacks stored in the editor hold the page weakly, so a call that arrives after the page
  // is gone does nothing.
  QPointer<TeamLookScreen> self(this);
  args.onIdentity = [self](const TeamIdentity& changed) {
    if (self) self->setWorkingIdentity(changed);
  };
  args.onLogo = [self](std::optional<QByteArray> png) {
    if (self) self->setPendingLogo(std::move(png));
  };
  args.prepareLogo = [](const QByteArray& file) { return prepareLogoPng(file, kLogoMaxPngBytes, kLogoSizeLadder); };
  args.leagueSponsors = leagueSponsors_;
  args.fetchSponsorLogo = sponsorLogoFetcher();
  args.kitExtras = [self](const TeamIdentity& current) -> QWidget* {
    return self ? self->kitExtras(current) : nullptr;
  };
  return TeamIdentityEditor::make(args);
}

void TeamLookScreen::rebuild() {
  // Taking the old body out of the layout does not delete it. deleteLater() waits for the event
  // loop, so code of that widget still on the call stack can finish first.
  if (body_) {
    stack_->removeWidget(body_);
    body_->deleteLater();
    body_ = nullptr;
  }
  QWidget* content = nullptr;
  // A load error takes precedence over a look. With neither, no body is added and the loading view
  // stays.
  if (loadError_) {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    QorStateText* text = qorParagraph(*loadError_, QorType::bodyStyle().font, &QorColors::textSecondary,
                                      QStringLiteral("look-load-error"));
    text->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
    content = view;
  } else if (working_) {
    editor_ = editorFor(*working_);
    // An empty widget stands in when no editor was made, so the steps below have something to work
    // on.
    QWidget* editor = editor_ ? static_cast<QWidget*>(editor_.data()) : new QWidget;
    editor->setObjectName(QStringLiteral("look-editor"));
    auto* page = new QorPage(editor, 1200, true);
    QScrollArea* scroll = ui::seeThroughScroll(page);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content = scroll;
  }
  if (content) {
    body_ = content;
    stack_->addWidget(content);
    stack_->setCurrentWidget(content);
  }
  refreshBar();
}

void TeamLookScreen::save() {
  // save() is public, so it checks the conditions itself instead of relying on the button's state.
  // A second call during a running save ends here.
  if (!working_ || saving_ || !identitySaves(*working_)) return;
  saving_ = true;
  // Edits made while the save runs would be replaced by the saved look.
  if (body_) body_->setEnabled(false);
  refreshBar();
  startDetached(runSave(QPointer<TeamLookScreen>(this)));
}

QCoro::Task<> TeamLookScreen::runSave(QPointer<TeamLookScreen> self) {
  // Everything the save needs is copied before the wait, as the page's members cannot be read once
  // it has been deleted.
  const TeamIdentity sent = *self->working_;
  const std::optional<QByteArray> logo = self->pendingLogo_;
  const std::optional<TeamIdentity> loaded = self->loadedIdentity_;
  const QString teamId = self->teamId_;
  const QString fontFamily = self->font().family();
  // Messages go to the window rather than the page, because a complete save closes the page right
  // after showing one. The pointer is guarded too, as the window may also go away.
  QPointer<QWidget> messenger = self->window();
  const TeamLookSaveResult result = co_await saveTeamLook(fontFamily, sent, logo, &TeamIdentityService::instance(),
                                                          teamId, &TeamLogoUploader::instance(), loaded);
  if (!self) co_return;
  hideSnackBar(messenger);
  self->saving_ = false;
  // Editing is allowed again before the outcomes part, so no branch can leave the body disabled.
  if (self->body_) self->body_->setEnabled(true);
  // A failed save touches neither the baseline, the working look nor the waiting logo, so Save can
  // be pressed again with the same content.
  if (!result.saved) {
    self->refreshBar();
    showSnackBar(messenger, QStringLiteral("Could not save. ") + friendlyErrorText(result.error));
    Q_EMIT self->saveEnded();
    co_return;
  }
  // The identity in the result takes precedence over the one sent, since the stored look can
  // differ from it. Setting both copies to it makes them equal, so only a waiting logo can still
  // make the page dirty.
  const TeamIdentity stored = result.identity.value_or(sent);
  self->loadedIdentity_ = stored;
  self->working_ = stored;
  if (result.logoSaved) {
    self->pendingLogo_.reset();
    if (result.kitPicturesSaved)
      QorMomentLine::show(self, moment::teamLookSaved, QStringLiteral("Team look saved"), messenger);
    else
      showSnackBar(messenger,
                   QStringLiteral("Team look saved. The kit pictures for sharing were not — save again to retry."));
    self->refreshBar();
    Q_EMIT self->saveEnded();
    self->close(true);
    co_return;
  }
  // The look stands; the logo is still waiting, so the page stays dirty and a
  // second Save retries it. The editor, held still through the save, shows
  // the look as stored (uploaded sponsor logos included) in place.
  if (self->editor_) self->editor_->showStored(stored);
  self->refreshBar();
  showSnackBar(messenger, QStringLiteral("Look saved, but the logo was not. ") + friendlyErrorText(result.logoError));
  Q_EMIT self->saveEnded();
}

// The guard is told first that nothing is unsaved, then the page is popped. The caller receives
// true after a save and an invalid QVariant otherwise; without a router the page stays.
void TeamLookScreen::close(bool saved) {
  guard_->setDirty(false);
  routing::Router* router = routing::Router::of(this);
  if (!router) return;
  startDetached(router->pop(saved ? QVariant(true) : QVariant()));
}

}  // namespace qor
