/*
 * Shows league admins the seasons, the archives and the hold, and runs the actions on them.
 * fetch() reads all three into a separate holder and returns a function that moves them into the
 * members, from which showContent() builds the cards. A button calls a start method, which
 * launches a detached coroutine, in nearly all cases inside runFlow(), which counts it and logs
 * its failure. A typical flow opens a dialog, writes through the service, sets the result line and
 * reloads. The tab can be destroyed during a wait, so flows hold it by QPointer and test that
 * before touching it again.
 */
#include "app/features/season_admin/views/season_management_tab.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/records/season_status.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/features/season_admin/services/season_admin_service.h"
#include "app/features/season_admin/services/season_builder_api.h"
#include "app/features/season_admin/views/divisions_editor.h"
#include "app/features/season_admin/views/promotion_ceremony_sheet.h"
#include "app/features/season_admin/views/season_archives.h"
#include "app/features/season_admin/views/season_builder_screen.h"
#include "app/features/season_admin/views/season_hold_dialog.h"
#include "app/features/season_admin/views/season_restart_dialog.h"
#include "app/features/season_admin/views/season_setup_dialog.h"
#include "app/features/season_admin/views/season_status_line_views.h"
#include "app/features/season_admin/views/season_transition_dialog.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kAdd = 0xe145;
constexpr char16_t kArchive = 0xe149;
constexpr char16_t kChecklist = 0xe6b1;
constexpr char16_t kConstruction = 0xea3c;
constexpr char16_t kError = 0xe000;
constexpr char16_t kRestartAlt = 0xf053;
constexpr char16_t kStairs = 0xf1a9;

const QString kNewSeasonKey = QStringLiteral("season-new");

// A missing key, a null or a number all read as an empty string, so callers can compare without
// testing first: a row without a status matches none of the statuses asked for.
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1String(key));
  return v.isString() ? v.toString() : QString();
}

// Takes its argument by value because replace() changes the string in place: "transfer_window"
// comes back as "transfer window".
QString spaced(QString status) {
  return status.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// A season row as a source of set-up or divisions.
QList<SeasonSetupOption> otherSeasons(const QList<QJsonObject>& seasons, const QString& seasonId) {
  // Keeps the order of the list and leaves out the season itself, which cannot be its own source.
  QList<SeasonSetupOption> out;
  for (const QJsonObject& row : seasons)
    if (text(row, "id") != seasonId) out.append({text(row, "id"), text(row, "name"), text(row, "status")});
  return out;
}

// A move's answer with what the backend left out filled in from the season
// it was asked for: a committed move reads as done even when its answer
// cannot be read.
QJsonObject transitionAnswer(QJsonObject answer, const QJsonObject& season, const QString& target) {
  // Testing for a string catches a null or a value of another type as well as a missing key. An
  // empty answer for a move from active to paused thus still carries the name, "active" and
  // "paused".
  if (!answer.value(QStringLiteral("season")).isString()) answer.insert(QStringLiteral("season"), text(season, "name"));
  if (!answer.value(QStringLiteral("old_status")).isString())
    answer.insert(QStringLiteral("old_status"), text(season, "status"));
  if (!answer.value(QStringLiteral("new_status")).isString()) answer.insert(QStringLiteral("new_status"), target);
  return answer;
}

// What one season move dialog learnt, shared by its callbacks and the flow.
struct TransitionRun {
  std::exception_ptr failure;  // the latest failed run
  // Set when the backend has made the move; tells the flow that a reload is due.
  bool applied = false;
  // Set once the flow has resumed after the dialog. An answer that comes later has no flow left to
  // reload for it.
  bool flowEnded = false;
};

QCoro::Task<QJsonObject> runTransition(SeasonAdminService* service, QString seasonId, QString target,
                                       std::optional<QString> reason, bool force, std::shared_ptr<TransitionRun> run) {
  // settle() hands an exception back as a value, so the failure can be noted for the flow before
  // it is thrown on to the dialog.
  Settled<QJsonObject> done = co_await settle(service->transition(seasonId, target, std::move(reason), force));
  if (done.failure) {
    run->failure = done.failure;
    std::rethrow_exception(done.failure);
  }
  co_return *done.value;
}

// A named coroutine, called from a plain lambda, because its by-value parameters are copied into
// the coroutine's frame. Captures of a lambda that is itself a coroutine stay in the lambda
// object, which may be gone when the wait ends.
QCoro::Task<QJsonObject> runRestart(SeasonAdminService* service, QString seasonId, SeasonRestartMode mode,
                                    std::optional<QDate> firstRace, bool dryRun) {
  co_return co_await service->restartSeason(seasonId, seasonRestartModeName(mode), firstRace, dryRun);
}

QCoro::Task<QJsonObject> runSetup(SeasonAdminService* service, QString seasonId, QString previousId) {
  co_return co_await service->setupSeason(seasonId, previousId);
}

// Set-up places the teams for good: a source whose promotion / relegation is
// still pending, or could not be read, is refused.
QCoro::Task<std::optional<QString>> checkSetupSource(SeasonAdminService* service, QString sourceId, QString name) {
  // Answers with the sentence that refuses the source, or with nothing when it may be used. The
  // failure is tested before the value, which is there only when the read succeeded.
  Settled<SeasonMovement> read = co_await settle(service->seasonMovement(sourceId));
  const QString who = name.isEmpty() ? QStringLiteral("the source season") : name;
  if (read.failure)
    co_return QStringLiteral("The promotion / relegation of %1 could not be read: %2")
        .arg(who, friendlyErrorText(read.failure));
  if (read.value->isPending())
    co_return QStringLiteral("Decide the promotion / relegation of %1 first: apply it or skip it.").arg(who);
  co_return std::nullopt;
}

QPushButton* actionButton(const QString& label, const QString& key, QorButtonKind kind, QorButtonTone tone,
                          char16_t icon) {
  auto* button = qorButton(label, key, kind, tone, icon, 16);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  return button;
}

// The status pill: the status in capitals on its colour at 15 %.
QWidget* statusPill(const QString& status, const QString& key) {
  QorTextBoxStyle style = QorStyles::chip(seasonStatusColor(status));
  style.font = QorType::font(12, 800);
  style.border = Qt::transparent;
  style.borderWidth = 0;
  style.radius = QorRadius::sm;
  auto* pill = new QorTextBox(seasonStatusLabel(status), style);
  pill->setObjectName(key);
  return pill;
}

}  // namespace

// --- rules -------------------------------------------------------------------------

bool hasRosterSeason(const QList<QJsonObject>& seasons) {
  // Completed, archived and unrecognised statuses do not count, and neither does an empty list, so
  // a league without seasons gives false.
  static const QStringList open{QStringLiteral("active"), QStringLiteral("transfer_window"), QStringLiteral("paused"),
                                QStringLiteral("pre_season"), QStringLiteral("registration")};
  for (const QJsonObject& row : seasons)
    if (open.contains(text(row, "status"))) return true;
  return false;
}

QColor seasonStatusColor(const QString& status) {
  // There is no default case, so a compiler that checks enum switches can point out a status added
  // later. Archived and unknown leave the switch and take the muted colour.
  switch (seasonStatusFromString(status)) {
    case SeasonStatus::registration:
      return QorColors::warning();
    case SeasonStatus::preSeason:
      return QorColors::accent();
    case SeasonStatus::active:
      return QorColors::success();
    case SeasonStatus::transferWindow:
      return QorColors::jerseyYellow();
    case SeasonStatus::paused:
      return QColor(0xF5, 0x9E, 0x0B);
    case SeasonStatus::completed:
      return QorColors::primary();
    case SeasonStatus::archived:
    case SeasonStatus::unknown:
      break;
  }
  return QorColors::textMuted();
}

QString seasonStatusLabel(const QString& status) {
  // For example "pre_season" becomes "PRE SEASON"; a status the switch above does not know is
  // still shown, in the same way.
  return spaced(status).toUpper();
}

QString seasonDateText(const QJsonValue& value) {
  if (value.isNull() || value.isUndefined()) return QStringLiteral("\u2014");
  // A value that is no string is turned into text first. Text that does not parse as a timestamp
  // is shown as it came, so odd data stays visible and is not passed off as a missing date.
  const QString raw = value.isString() ? value.toString() : value.toVariant().toString();
  const std::optional<QDateTime> at = parseIsoTimestamp(raw);
  if (!at) return raw;
  return formatDate(*at);
}

int seasonStageCount(const QJsonObject& season) {
  // Expects the count inside the first element of a list: [{"count": 12}] gives 12. A missing
  // list, an empty one or a count that is no number gives 0.
  const QJsonValue stages = season.value(QStringLiteral("stages"));
  if (!stages.isArray() || stages.toArray().isEmpty()) return 0;
  const QJsonValue count = stages.toArray().first().toObject().value(QStringLiteral("count"));
  if (!count.isDouble()) return 0;
  // The range is tested on the double, before the cast, because converting a double that does not
  // fit into an int is undefined behaviour. A fraction is cut off: 12.7 gives 12.
  const double n = count.toDouble();
  // A count past what a season can hold is no count.
  return n >= 0 && n <= 1e6 ? int(n) : 0;
}

QStringList seasonTransitionTargets(const QString& status) {
  // The table drives the move buttons, and each list's order is the order of its buttons.
  // "archived" and unknown statuses have no entry, so value() returns an empty list and no move is
  // offered.
  static const QHash<QString, QStringList> moves{
      {QStringLiteral("registration"), {QStringLiteral("pre_season"), QStringLiteral("active")}},
      {QStringLiteral("pre_season"), {QStringLiteral("active"), QStringLiteral("registration")}},
      {QStringLiteral("active"),
       {QStringLiteral("transfer_window"), QStringLiteral("paused"), QStringLiteral("completed")}},
      {QStringLiteral("transfer_window"), {QStringLiteral("active"), QStringLiteral("paused")}},
      {QStringLiteral("paused"), {QStringLiteral("active")}},
      {QStringLiteral("completed"), {QStringLiteral("archived")}},
  };
  return moves.value(status);
}

// The first match in list order wins. The answer is present even when that season's name is empty,
// so callers must test for a value and not for text.
std::optional<QString> seasonBeingPrepared(const QList<QJsonObject>& seasons) {
  for (const QJsonObject& row : seasons)
    if (text(row, "status") == u"registration" || text(row, "status") == u"pre_season") return text(row, "name");
  return std::nullopt;
}

// --- the banner ------------------------------------------------------------------------

NoRosterSeasonBanner::NoRosterSeasonBanner(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("seasons-no-roster-season"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* icon = new QorIconGlyph(kError, 20, QorColors::legible(QorColors::error()));
  auto* title = seasonParagraph(QStringLiteral("No season is open for rosters"), QorType::font(14, 700),
                                &QorColors::textPrimary, QStringLiteral("seasons-no-roster-title"));
  auto* body = seasonParagraph(
      QStringLiteral("New teams and joins are refused until a season is in registration. Create the next season with "
                     "\"New season\" below."),
      QorType::font(12), &QorColors::textSecondary, QStringLiteral("seasons-no-roster-text"));
  Row{padding(QorSpace::s12), gap(QorSpace::s12), align(Item(icon), Qt::AlignTop),
      grow(Column{gap(QorSpace::s4), title, body})}
      .into(this);
}

void NoRosterSeasonBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tone = QorColors::error();
  QPainterPath box;
  // The half-pixel inset puts the one-pixel line on pixel centres and keeps it inside the widget:
  // a box 300 wide is drawn from 0.5 to 299.5, so no edge is cut off or blurred over two pixels.
  box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  painter.fillPath(box, qorWithOpacity(tone, 0.12));
  painter.setPen(QPen(qorWithOpacity(tone, 0.6), 1));
  painter.drawPath(box);
}

// --- the tab ---------------------------------------------------------------------------

struct SeasonManagementTab::Loaded {
  // Filled apart from the tab's own lists, so a read that fails halfway leaves what is on screen
  // untouched.
  QList<QJsonObject> seasons;
  QList<QJsonObject> archives;
  // None when the hold is not known; the hold card then shows it as unknown and offers no action.
  std::optional<bool> onHold;
};

SeasonManagementTab::SeasonManagementTab(QWidget* parent)
    : QorScreen(parent), service_(SeasonAdminService::instance()) {
  setObjectName(QStringLiteral("season-management-tab"));
  const auto& context = TeamContextService::instance().contextNotifier();
  // With the tab as receiver, Qt drops the connection when the tab is destroyed.
  connect(&context, &Notifier::changed, this, &SeasonManagementTab::contextChanged);
}

SeasonManagementTab::~SeasonManagementTab() = default;

// Reloads when admin rights come or go, or when one admin replaces another. A change from one
// non-admin to another does nothing, since both see the same single line, and neither does news
// about the same admin.
void SeasonManagementTab::contextChanged() {
  if (state() == State::idle) return;  // the first show loads
  const auto& context = TeamContextService::instance().contextNotifier().value();
  const bool admin = context && context->isLeagueAdmin;
  const QString rider = context ? context->riderId : QString();
  // Another user, or the same one with other rights: nothing of the last
  // load is kept.
  if (admin != admin_ || (admin && rider != riderId_)) reload();
}

QCoro::Task<> SeasonManagementTab::readAll(SeasonAdminService& service, std::shared_ptr<Loaded> loaded) {
  // The reads run one after another, and the first that throws ends the rest, so the holder may be
  // partly filled; fetch() uses it only when all three succeeded.
  loaded->seasons = co_await service.allSeasons();
  loaded->archives = co_await service.archives();
  loaded->onHold = co_await service.seasonsOnHold();
}

// Does not write the members itself but returns the function that does, so the state changes in
// one step after the reads and not in pieces between them.
QCoro::Task<QorScreen::Keep> SeasonManagementTab::fetch(LoadOptions) {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  // Rights and rider are copied before the first wait: the context can change while the reads run,
  // and the result must belong to the user it was read for.
  const bool admin = context && context->isLeagueAdmin;
  const QString rider = context ? context->riderId : QString();
  SeasonManagementTab* self = this;
  SeasonAdminService& service = service_;
  auto loaded = std::make_shared<Loaded>();
  if (!admin) {
    // The tab reads its data for everyone; someone who is no admin sees only
    // the admins' line whatever the reads gave, and nothing of them is kept.
    auto reading = readAll(service, loaded);
    const Settled<> read = co_await settle(std::move(reading));
    // For a non-admin a failure is only logged; the admins' line is shown either way.
    if (read.failure)
      log(QStringLiteral("SeasonManagement"), QStringLiteral("reads for a non-admin: ") + qor::errorText(read.failure));
    // Empties everything an earlier admin load left, the result line's text included. With loaded_
    // false, the next admin load that fails shows its error and not old lists.
    co_return [self, rider] {
      self->admin_ = false;
      self->riderId_ = rider;
      self->loaded_ = false;
      self->seasons_.clear();
      self->archives_.clear();
      self->onHold_.reset();
      self->resultText_.reset();
      self->resultIsError_ = false;
    };
  }
  // After a good load of this admin's, a failed one keeps the lists as they
  // were, without a message; before it, the failure is the error view.
  const bool kept = loaded_ && admin_ && riderId_ == rider;
  auto reading = readAll(service, loaded);
  const Settled<> read = co_await settle(std::move(reading));
  if (read.failure) {
    // Nothing of this admin's is on hand yet, so the failure goes to the caller, to be shown as
    // the load error.
    if (!kept) std::rethrow_exception(read.failure);
    log(QStringLiteral("SeasonManagement"), QStringLiteral("reload failed: ") + qor::errorText(read.failure));
    // An empty function changes no member: lists, hold and reload count stay those of the last
    // good load.
    co_return [] {};
  }
  co_return [self, loaded, rider] {
    self->admin_ = true;
    self->riderId_ = rider;
    self->seasons_ = std::move(loaded->seasons);
    self->archives_ = std::move(loaded->archives);
    self->onHold_ = loaded->onHold;
    self->loaded_ = true;
    // The status lines on the cards are built with this number, so after each good load they get a
    // new one. A failed load leaves it as it was.
    ++self->reloadTick_;
  };
}

// Inside the class the bare name errorText finds this member, which is why the log lines write
// qor::errorText for the free function.
QString SeasonManagementTab::errorText(const std::exception_ptr& error) const {
  return loadFailedText(error, QStringLiteral("the seasons"));
}

// The line is kept in a member and not just put on the label, because a reload builds a new label
// and showContent() fills it from here.
void SeasonManagementTab::result(const QString& line) {
  resultText_ = line;
  resultIsError_ = false;
  showResultLine();
}

void SeasonManagementTab::showError(const std::exception_ptr& error) {
  resultText_ = friendlyErrorText(error);
  resultIsError_ = true;
  showResultLine();
}

void SeasonManagementTab::showResultLine() {
  // Before showContent() has made the label there is nothing to write on; the text waits in
  // resultText_ until it calls this again.
  if (!resultLine_) return;
  resultLine_->setText(resultText_.value_or(QString()));
  if (resultIsError_)
    resultLine_->setColor([] { return QorColors::legible(QorColors::error()); });
  else
    resultLine_->setColor([] { return QorColors::legible(QorColors::success()); });
  resultLine_->setVisible(resultText_.has_value());
}

// Wraps a flow so that its exception ends here, in the log, and does not escape from a detached
// coroutine. flows_ is counted down only if the tab still exists, as the count goes with it.
QCoro::Task<> SeasonManagementTab::runFlow(QPointer<SeasonManagementTab> self, QCoro::Task<> flow) {
  if (self) ++self->flows_;
  const Settled<> done = co_await settle(std::move(flow));
  if (done.failure) log(QStringLiteral("SeasonManagement"), QStringLiteral("action failed: ") + qor::errorText(done.failure));
  if (self) --self->flows_;
}

QCoro::Task<> SeasonManagementTab::reloadAfter(QPointer<SeasonManagementTab> self) {
  // Tested here as well, because some flows come straight from a closed dialog without testing the
  // tab themselves.
  if (!self) co_return;
  // Every load shows the spinner, also the one after an action.
  co_await self->load({.force = true});
}

// The flow's parameter is a copy of the row, so it stays whole when a reload replaces the cards
// and the list it came from. The other start methods that pass a row on rely on the same.
void SeasonManagementTab::startTransition(const QJsonObject& season, const QString& target) {
  startDetached(runFlow(this, confirmTransition(this, season, target)));
}

void SeasonManagementTab::startSkipMovement(const QJsonObject& season) {
  startDetached(runFlow(this, skipMovement(this, season)));
}

void SeasonManagementTab::startPromoRel(const QJsonObject& season) {
  startDetached(runFlow(this, openPromoRel(this, season)));
}

void SeasonManagementTab::startRestart(const QJsonObject& season) {
  // A missing "config" reads as an empty object and a missing template as no object, so either one
  // gives false and no separate tests are needed.
  const bool hasTemplate =
      season.value(QStringLiteral("config")).toObject().value(QStringLiteral("calendar_template")).isObject();
  startDetached(runFlow(this, restartDialog(this, text(season, "id"), text(season, "name"), hasTemplate)));
}

void SeasonManagementTab::startDivisions(const QJsonObject& season) {
  startDetached(runFlow(this, divisionsEditor(this, season)));
}

void SeasonManagementTab::startSetup(const QJsonObject& season) {
  startDetached(runFlow(this, setupSeasonDialog(this, season)));
}

// No id opens the builder on a new season; an id continues that season.
void SeasonManagementTab::startBuilder(std::optional<QString> seasonId) {
  startDetached(runFlow(this, openBuilder(this, std::move(seasonId))));
}

void SeasonManagementTab::startArchive(const QString& seasonId, const QString& name) {
  startDetached(runFlow(this, archiveDialog(this, seasonId, name)));
}

void SeasonManagementTab::startRestore(const QJsonObject& archive) {
  startDetached(runFlow(this, restoreArchiveDialog(this, archive)));
}

void SeasonManagementTab::startViewArchive(const QString& archiveId) {
  // Runs without runFlow(), so viewing an archive is not counted in flows_.
  startDetached(viewArchive(this, archiveId));
}

// --- the flows --------------------------------------------------------------------------

QCoro::Task<> SeasonManagementTab::confirmTransition(QPointer<SeasonManagementTab> self, QJsonObject season,
                                                     QString target) {
  if (!self) co_return;
  // Fetched before the first wait, so the callbacks below can reach the service without going
  // through the tab.
  SeasonAdminService* service = &self->service_;
  const QString id = text(season, "id");
  QList<UnfinishedStage> unfinished;
  // Only completing a season asks about open stages, so the other moves open their dialog without
  // this read.
  if (target == u"completed") {
    Settled<QList<UnfinishedStage>> read = co_await settle(service->unfinishedStages(id));
    if (!self) co_return;
    // A failed read counts as none: the backend refuses an unforced
    // completion over open stages, and the dialog shows its refusal.
    if (read.failure)
      log(QStringLiteral("SeasonManagement"), QStringLiteral("open stages unread: ") + qor::errorText(read.failure));
    else
      unfinished = std::move(*read.value);
  }
  // Shared and not a local value, because the dialog's callbacks can still run after this flow has
  // ended.
  auto run = std::make_shared<TransitionRun>();
  // Captures nothing of the tab: a move that was started runs to its end even if the tab goes.
  SeasonTransitionDialog::Run onRun = [service, id, target, run](bool force, std::optional<QString> reason) {
    return runTransition(service, id, target, std::move(reason), force, run);
  };
  SeasonTransitionDialog::Applied onApplied = [self, season, target, run](const QJsonObject& answer) {
    // Recorded before the tab is tested, so the flow's view of the move does not depend on what
    // can still be shown.
    run->applied = true;
    if (!self) return;
    self->result(transitionResultSummary(transitionAnswer(answer, season, target)));
    // The dialog went before the move was answered: the flow has ended, so
    // the reload is started here.
    if (run->flowEnded) self->reload({.force = true});
  };
  auto shown = SeasonTransitionDialog::show(self, seasonTransitionEffects(text(season, "status"), text(season, "name"), target),
                                            std::move(onRun), std::move(unfinished), std::move(onApplied));
  co_await std::move(shown);
  if (!self) co_return;
  // This flag keeps it to one reload. An answer that came before this point has set `applied`, and
  // the flow reloads below; one that comes after it finds flowEnded true and starts the reload
  // itself.
  run->flowEnded = true;
  // Success is tested first because a noted failure is not cleared by a later run: a refused move
  // followed by a forced one that works leaves both set, and must count as done.
  if (run->applied) {
    co_await reloadAfter(self);
  } else if (run->failure) {
    self->showError(run->failure);
  }
}

// Asks for a reason, then writes. The row is passed by value, so its id is still valid after the
// dialog, however long that stays open.
QCoro::Task<> SeasonManagementTab::skipMovement(QPointer<SeasonManagementTab> self, QJsonObject season) {
  if (!self) co_return;
  SeasonAdminService* service = &self->service_;
  const QString name = text(season, "name");
  auto asked = showAdminReasonDialog(
      self, QStringLiteral("Skip promo / rel"),
      QStringLiteral("Nobody moves: every team keeps its division. Nobody is notified. Your reason is logged, and %1 "
                     "can then be archived. This cannot be undone.")
          .arg(name),
      QStringLiteral("Skip promotion / relegation for %1?").arg(name));
  const std::optional<QString> reason = co_await std::move(asked);
  // A dismissed dialog gives no reason, and then nothing is written.
  if (!reason || !self) co_return;
  const Settled<SeasonMovement> done = co_await settle(service->skipMovement(text(season, "id"), *reason));
  if (!self) co_return;
  // After a failure there is no reload: the lists stay as they were and only the result line
  // changes.
  if (done.failure) {
    self->showError(done.failure);
    co_return;
  }
  // Set before the reload, so the rebuilt content already carries the message.
  self->result(name + QStringLiteral(": promotion / relegation skipped"));
  co_await reloadAfter(self);
}

QCoro::Task<> SeasonManagementTab::openPromoRel(QPointer<SeasonManagementTab> self, QJsonObject season) {
  if (!self) co_return;
  auto shown = PromotionCeremonySheet::show(self, text(season, "id"), text(season, "name"));
  co_await std::move(shown);
  // The sheet's outcome is not looked at here, so the reload runs even when nothing was decided.
  co_await reloadAfter(self);
}

QCoro::Task<> SeasonManagementTab::restartDialog(QPointer<SeasonManagementTab> self, QString seasonId, QString name,
                                                 bool hasTemplate) {
  if (!self) co_return;
  SeasonAdminService* service = &self->service_;
  // One callback serves both the trial and the real restart; the dialog tells them apart with
  // dryRun.
  SeasonRestartDialog::OnRestart onRestart = [service, seasonId](SeasonRestartMode mode,
                                                                 std::optional<QDate> firstRace, bool dryRun) {
    return runRestart(service, seasonId, mode, firstRace, dryRun);
  };
  auto shown = SeasonRestartDialog::show(self, hasTemplate, std::move(onRestart), name);
  const std::optional<QJsonObject> answer = co_await std::move(shown);
  // Without an answer the flow ends with neither a message nor a reload, unlike the set-up flow,
  // which reloads in any case.
  if (!self || !answer) co_return;
  self->result(restartResultSummary(*answer));
  co_await reloadAfter(self);
}

QCoro::Task<> SeasonManagementTab::divisionsEditor(QPointer<SeasonManagementTab> self, QJsonObject season) {
  if (!self) co_return;
  const QString id = text(season, "id");
  // The other seasons come from the last load, so the sheet opens without another read.
  auto shown = DivisionsEditorSheet::show(self, DivisionsEditorApi::forSeason(self->service_, id),
                                          otherSeasons(self->seasons_, id), text(season, "name"));
  co_await std::move(shown);
  co_await reloadAfter(self);
}

QCoro::Task<> SeasonManagementTab::setupSeasonDialog(QPointer<SeasonManagementTab> self, QJsonObject season) {
  if (!self) co_return;
  SeasonAdminService* service = &self->service_;
  const QString id = text(season, "id");
  const QList<SeasonSetupOption> options = otherSeasons(self->seasons_, id);
  // Gives the source check a name for each id without reaching back into the tab, which may be
  // gone when the check runs.
  QHash<QString, QString> names;
  for (const SeasonSetupOption& o : options) names.insert(o.id, o.name);

  QStringList stepUps;
  const Settled<QList<SeasonStepUp>> bought = co_await settle(service->stepUps(id));
  if (bought.value)
    for (const SeasonStepUp& s : *bought.value) stepUps << s.team + QStringLiteral(" \u2192 ") + s.division;
  if (!self) co_return;
  // The source chosen is checked as the set-up runs.
  SeasonSetupDialog::Run onRun = [service, id](QString previousId) { return runSetup(service, id, previousId); };
  SeasonSetupDialog::CheckSource check = [service, names](QString sourceId) {
    // An id that is not in the table gives an empty name, which checkSetupSource() replaces with
    // "the source season".
    return checkSetupSource(service, sourceId, names.value(sourceId));
  };
  auto shown = SeasonSetupDialog::show(self, std::move(onRun), options, text(season, "name"), stepUps, std::nullopt,
                                       std::move(check));
  const std::optional<QJsonObject> answer = co_await std::move(shown);
  if (!self) co_return;
  // The message needs an answer, but the reload does not wait on one: it also runs when the dialog
  // was closed without a set-up.
  if (answer) self->result(setupResultSummary(*answer));
  co_await reloadAfter(self);
}

QCoro::Task<> SeasonManagementTab::openBuilder(QPointer<SeasonManagementTab> self, std::optional<QString> seasonId) {
  if (!self) co_return;
  auto shown = showSeasonBuilder(self, std::move(seasonId), BuilderStep::basics);
  co_await std::move(shown);
  // The builder saves while it is open, so its closing says nothing about what changed, and the
  // list is read again each time.
  co_await reloadAfter(self);
}

// --- the view ------------------------------------------------------------------------------

QWidget* SeasonManagementTab::seasonCard(const QJsonObject& season) {
  using namespace ui;
  // The id ends the keys of the card and its parts, which keeps them distinct when several seasons
  // are listed.
  const QString id = text(season, "id");
  const QString name = text(season, "name");
  const QString status = text(season, "status");
  // The status lines get plain callbacks without a receiver, so these guard the tab themselves.
  // The buttons further down are connected with the tab as receiver and can use `this`.
  QPointer<SeasonManagementTab> self(this);

  auto* title = seasonParagraph(name, QorType::font(18, 800), &QorColors::textPrimary, QStringLiteral("season-name-") + id);
  auto* dates = seasonParagraph(seasonDateText(season.value(QStringLiteral("start_date"))) + QStringLiteral(" \u2014 ") +
                                    seasonDateText(season.value(QStringLiteral("end_date"))),
                                QorType::font(12), &QorColors::textMuted, QStringLiteral("season-dates-") + id);
  const int stages = seasonStageCount(season);
  QFont italic = QorType::font(12);
  italic.setItalic(true);
  auto* count = seasonParagraph(plural(stages, QStringLiteral("stage"), QStringLiteral("stages")), italic,
                                &QorColors::textMuted, QStringLiteral("season-stages-") + id);

  // The same two statuses as in seasonBeingPrepared(): a season that blocks "New season" is one
  // that offers "Continue building".
  const bool preparing = status == u"registration" || status == u"pre_season";
  // Each optional line stays null when the status does not call for it, and the layout then leaves
  // it out. A season in registration gets set-up and readiness, one in pre-season or active only
  // set-up, a completed one only the movement line.
  QWidget* setupLine = nullptr;
  if (preparing || status == u"active") setupLine = new SeasonSetupStatus(id, reloadTick_);
  QWidget* readinessLine = nullptr;
  if (status == u"registration")
    readinessLine = new SeasonReadinessLine(id, reloadTick_, [self, id] {
      if (self) self->startBuilder(id);
    });
  QWidget* movementLine = nullptr;
  if (status == u"completed")
    movementLine = new SeasonMovementStatus(
        id, reloadTick_,
        [self, season] {
          if (self) self->startPromoRel(season);
        },
        [self, season] {
          if (self) self->startSkipMovement(season);
        });
  QWidget* archived = nullptr;
  const QString archiveReason = text(season, "archive_reason");
  // A reason of nothing but spaces counts as none, so no bare "Archived:" appears.
  if (!archiveReason.trimmed().isEmpty())
    archived = seasonParagraph(QStringLiteral("Archived: ") + archiveReason, italic, &QorColors::textMuted,
                               QStringLiteral("season-archived-") + id);

  std::vector<Item> buttons;
  // An archived season gets no buttons at all, so hasButtons below is false and the gap above them
  // goes too.
  if (status != u"archived") {
    if (preparing) {
      auto* build = actionButton(QStringLiteral("Continue building"), QStringLiteral("season-build-") + id,
                                 QorButtonKind::filled, QorButtonTone::accent, kConstruction);
      connect(build, &QPushButton::clicked, this, [this, id] { startBuilder(id); });
      auto* setup = actionButton(QStringLiteral("Set up season"), QStringLiteral("season-setup-") + id,
                                 QorButtonKind::outlined, QorButtonTone::accent, kChecklist);
      connect(setup, &QPushButton::clicked, this, [this, season] { startSetup(season); });
      auto* divisions = actionButton(QStringLiteral("Divisions"), QStringLiteral("season-divisions-") + id,
                                     QorButtonKind::outlined, QorButtonTone::accent, kStairs);
      connect(divisions, &QPushButton::clicked, this, [this, season] { startDivisions(season); });
      for (QPushButton* b : {build, setup, divisions}) buttons.push_back(b);
    }
    for (const QString& target : seasonTransitionTargets(status)) {
      QPushButton* move = nullptr;
      // Archiving has a dialog and a flow of its own, so this target must not go through
      // startTransition() like the others.
      if (target == u"archived") {
        move = actionButton(QStringLiteral("Archive"), QStringLiteral("season-archive-") + id, QorButtonKind::filled,
                            QorButtonTone::danger, kArchive);
        connect(move, &QPushButton::clicked, this, [this, id, name] { startArchive(id, name); });
      } else {
        // The label shows the target with spaces, while the key and the request keep the spelling
        // with underscores. Passing both values to one arg() call fills them in a single pass, so
        // a percent sign in the first is not taken for a placeholder.
        move = actionButton(QStringLiteral("\u2192 ") + spaced(target),
                            QStringLiteral("season-to-%1-%2").arg(target, id), QorButtonKind::outlined,
                            QorButtonTone::accent, 0);
        connect(move, &QPushButton::clicked, this, [this, season, target] { startTransition(season, target); });
      }
      buttons.push_back(move);
    }
    // Archived is already ruled out by the outer test, so this leaves restart to every status but
    // completed, unrecognised ones included.
    if (status != u"completed") {
      auto* restart = actionButton(QStringLiteral("Restart\u2026"), QStringLiteral("season-restart-") + id,
                                   QorButtonKind::filled, QorButtonTone::danger, kRestartAlt);
      connect(restart, &QPushButton::clicked, this, [this, season] { startRestart(season); });
      buttons.push_back(restart);
    }
  }

  // Read before the list is moved into the layout below, after which its contents can no longer be
  // relied on.
  const bool hasButtons = !buttons.empty();
  auto* content = new QWidget;
  Column{gap(QorSpace::s6),
         Row{gap(QorSpace::s12), grow(title), align(Item(statusPill(status, QStringLiteral("season-status-") + id)),
                                                    Qt::AlignTop)},
         dates,
         count,
         when(setupLine != nullptr, Item(setupLine)),
         when(readinessLine != nullptr, Item(readinessLine)),
         when(movementLine != nullptr, Item(movementLine)),
         when(archived != nullptr, Item(archived)),
         when(hasButtons, Space{QorSpace::s4}),
         when(hasButtons, Wrap{gap(QorSpace::s8, QorSpace::s8), std::move(buttons)})}
      .into(content);
  auto* card = new QorCard(content);
  card->setObjectName(QStringLiteral("season-card-") + id);
  return card;
}

QWidget* SeasonManagementTab::archiveList() {
  using namespace ui;
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("seasons-archives"));
  // An empty archive still returns a widget, with one line of text, so the caller can place the
  // result without testing it.
  if (archives_.isEmpty()) {
    Column{seasonParagraph(QStringLiteral("No archived seasons"), QorType::font(12), &QorColors::textMuted,
                           QStringLiteral("seasons-archives-empty"))}
        .into(list);
    return list;
  }
  std::vector<Item> cards;
  QPointer<SeasonManagementTab> self(this);
  for (const QJsonObject& archive : archives_) {
    const QString id = text(archive, "id");
    // Each callback holds its own copy of the id or the row, so it does not depend on archives_,
    // which the next load replaces.
    auto* card = new SeasonArchiveCard(
        archive,
        [self, id] {
          if (self) self->startViewArchive(id);
        },
        [self, archive] {
          if (self) self->startRestore(archive);
        });
    cards.push_back(card);
  }
  Column{gap(QorSpace::s8), std::move(cards)}.into(list);
  return list;
}

void SeasonManagementTab::showContent() {
  using namespace ui;
  // Decided by the rights the last applied load saw, not by the current context; contextChanged()
  // starts the load that brings the two together.
  if (!admin_) {
    QorStateView::Content content;
    content.message = QStringLiteral("Seasons are managed by league admins.");
    content.messageKey = QStringLiteral("seasons-admin-only");
    setContent(new QorStateView(content));
    return;
  }
  QPointer<SeasonManagementTab> self(this);

  // The card can run this after it has been replaced or the tab has gone, hence the guarded
  // pointer.
  auto* hold = new SeasonHoldCard(onHold_, [self] {
    if (self) self->reload({.force = true});
  });

  std::vector<Item> cards;
  for (const QJsonObject& season : seasons_) cards.push_back(seasonCard(season));

  const std::optional<QString> preparing = seasonBeingPrepared(seasons_);
  auto* newSeason = actionButton(QStringLiteral("New season"), kNewSeasonKey, QorButtonKind::outlined,
                                 QorButtonTone::accent, kAdd);
  // Tests whether a season is being prepared, not whether its name has text. One at a time: with a
  // season in registration or pre-season the button is off and the hint names the season to finish
  // first.
  newSeason->setEnabled(!preparing);
  connect(newSeason, &QPushButton::clicked, this, [this] { startBuilder(std::nullopt); });
  QWidget* hint = nullptr;
  if (preparing)
    hint = seasonParagraph(*preparing + QStringLiteral(" is being prepared: continue building it first."),
                           QorType::font(12), &QorColors::textMuted, QStringLiteral("season-new-hint"));

  auto* resultLine = seasonParagraph(QString(), QorType::font(12), &QorColors::textPrimary, QStringLiteral("seasons-result"));
  // Points result() and showError() at the label of this build; one from an earlier build is no
  // longer written to.
  resultLine_ = resultLine;

  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("seasons-column"));
  // The banner also needs loaded_, since an empty list before a good load would otherwise read as
  // "no season open for rosters".
  Column{padding(0, QorSpace::s16, 0, QorSpace::s24),
         gap(QorSpace::s12),
         when(loaded_ && !hasRosterSeason(seasons_), Item(new NoRosterSeasonBanner)),
         hold,
         Space{QorSpace::s4},
         seasonSectionHeader(QStringLiteral("SEASONS"), QStringLiteral("seasons-section-seasons")),
         Column{gap(QorSpace::s12), std::move(cards)},
         Column{gap(QorSpace::s6), align(Item(newSeason), Qt::AlignLeft), when(hint != nullptr, Item(hint))},
         Space{QorSpace::s8},
         seasonSectionHeader(QStringLiteral("ARCHIVE"), QStringLiteral("seasons-section-archive")),
         archiveList(),
         resultLine,
         Stretch{}}
      .into(column);
  // Runs after the layout has taken the label in: setVisible(true) on a widget that has no parent
  // would open it as a window of its own. It also brings back a message set before the reload.
  showResultLine();
  auto* page = new QorPage(column, QorPage::kDefaultMaxWidth, true);
  setScrolledContent(page)->setObjectName(QStringLiteral("seasons-scroll"));
}

}  // namespace qor
