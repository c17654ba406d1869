/*
 * Builds the settings screen of the admin console and carries out its three writes: the
 * maintenance switch, the prize pool and a run of the stage tick. Stored values live in
 * LeagueSettingsService, while the typed amount and the saving flag live in AdminTabsState, so
 * both outlast a tab that is closed and opened again. A change in either place leads to sync(),
 * which copies the values into the widgets. The actions are static coroutines that hold the tab by
 * QPointer, because it can be deleted while they wait for the server; what they need afterwards is
 * taken before the first wait.
 */
#include "app/features/admin_console/tabs/settings_tab.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/tabs/admin_tabs_state.h"
#include "app/features/season_admin/season_admin_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QFrame>
#include <QJsonObject>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kEvent = 0xe878;
constexpr char16_t kPlay = 0xe037;

QLabel* sectionLabel(const QString& text) {
  QLabel* label = qorPlainLabel(text.toUpper(), QorType::captionStyle(QorColors::textMuted(), 700));
  // The font is a copy, so the wider spacing takes effect only once it is handed back with
  // setFont().
  QFont f = label->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  label->setFont(f);
  return label;
}

// The frame has no parent yet: the caller has to put it into a layout or widget that takes it
// over.
QFrame* card(const QString& key) {
  auto* frame = new QFrame;
  frame->setObjectName(key);
  frame->setFrameShape(QFrame::StyledPanel);
  return frame;
}

// A read-only card: the label, the value in bold at the right, the explanation below.
QWidget* derivedSetting(const QString& key, const QString& label, QLabel*& value, QLabel*& why) {
  QFrame* frame = card(key);
  auto* l = new QVBoxLayout(frame);
  l->setContentsMargins(16, 12, 16, 12);
  l->setSpacing(4);
  auto* top = new QHBoxLayout;
  top->addWidget(qorPlainLabel(label, QorType::bodyStyle(QorColors::textPrimary())), 1);
  // Both labels start empty and go back through the reference parameters. The constructor or
  // sync() fills them, so a caller that drops one can no longer change its text.
  value = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::textPrimary(), 700), key + QStringLiteral("-value"));
  top->addWidget(value);
  l->addLayout(top);
  why = qorFlowLabel(QString(), QorType::captionStyle(QorColors::textMuted()), key + QStringLiteral("-why"));
  l->addWidget(why);
  return frame;
}

// Writes the prize pool alone: the other switches of the row stay as the
// server holds them. The row comes back so that a write the server's row
// rules filtered out (no rights) is not taken for a save.
QCoro::Task<> writePrizePool(qint64 amount) {
  QJsonObject values;
  values.insert(QStringLiteral("prize_pool"), amount);
  values.insert(QStringLiteral("updated_at"), toDateTime(now()).toString(Qt::ISODateWithMs));
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("league_settings"))
                          .update(values)
                          .eq(QStringLiteral("id"), QStringLiteral("default"))
                          .select(QStringLiteral("id"))
                          .execute();
  // The update filters on id and asks for the ids it changed, so an empty list means no row
  // matched or none could be written. Throwing turns that into a failure save() can report;
  // otherwise it would look like a success.
  if (adminList(result.data).isEmpty())
    throw Error(QStringLiteral("NothingChanged"), QStringLiteral("the league settings row was not changed"));
}

}  // namespace

// Turns the typed text into an amount, or none if it cannot be read: " 7500 " gives 7500, while
// "", "7,500", "7.5" and "+5" give none. save() shows the error line on none and sends nothing.
std::optional<qint64> parsePrizePool(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // A whole number, a negative one as typed: the tab does not check the range.
  const qsizetype first = t.startsWith(u'-') ? 1 : 0;
  // A minus sign alone has no digits after it.
  if (first == t.size()) return std::nullopt;
  for (qsizetype i = first; i < t.size(); ++i)
    if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
  // The digits can still be too many for 64 bits: 9223372036854775808 is one above the largest
  // qint64, so ok turns false and the result is none rather than a wrong number.
  bool ok = false;
  const qint64 value = t.toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

// Creates the widgets first and connects the change signals last, since sync() uses nearly all of
// them without a null check.
SettingsTab::SettingsTab(const AdminPartContext& context, QWidget* parent)
    : QWidget(parent), state_(&AdminTabsState::of(context.refresh)) {
  setObjectName(QStringLiteral("admin-settings-tab"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  // Maintenance mode.
  QFrame* maintenanceRow = card(QStringLiteral("admin-settings-maintenance-row"));
  auto* ml = new QHBoxLayout(maintenanceRow);
  ml->setContentsMargins(16, 10, 16, 10);
  ml->addWidget(qorPlainLabel(QStringLiteral("Maintenance Mode"), QorType::bodyStyle(QorColors::textPrimary())), 1);
  maintenance_ = new QorSwitch;
  maintenance_->setObjectName(QStringLiteral("admin-settings-maintenance"));
  maintenance_->setCheckable(true);
  ml->addWidget(maintenance_);
  // The click handlers pass this pointer on to the coroutines. It turns null when the tab is
  // deleted, which a plain this would not show them.
  QPointer<SettingsTab> self(this);
  // Uses clicked, which setChecked() does not emit, so neither the line that puts the switch back
  // nor sync() starts another action. With the stored value off, a click gives wanted = true, the
  // switch returns to off, and toggleMaintenance() asks to turn it on.
  connect(maintenance_, &QAbstractButton::clicked, this, [this, self](bool wanted) {
    // The switch shows the stored value until the change is made.
    maintenance_->setChecked(!wanted);
    startDetached(toggleMaintenance(self, wanted));
  });

  // A local is enough here because this explanation never changes; the one for the seasons is a
  // member, as sync() rewrites it.
  QLabel* transferWhy = nullptr;
  QWidget* transfer = derivedSetting(QStringLiteral("admin-settings-transfer"), QStringLiteral("Transfer window"),
                                     transferWindow_, transferWhy);
  transferWhy->setText(QStringLiteral("Follows the league season: open while it is in its transfer window."));
  QWidget* seasons =
      derivedSetting(QStringLiteral("admin-settings-seasons"), QStringLiteral("Seasons"), seasons_, seasonsWhy_);

  // The stage clock.
  QFrame* automation = card(QStringLiteral("admin-settings-automation"));
  auto* al = new QVBoxLayout(automation);
  al->setContentsMargins(16, 12, 16, 12);
  al->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->addWidget(new MaterialIconView(kEvent, 20, QorColors::primary()));
  head->addWidget(qorPlainLabel(QStringLiteral("Auto Season Management"),
                                QorType::bodyStyle(QorColors::textPrimary(), 700)),
                  1);
  al->addLayout(head);
  al->addWidget(qorFlowLabel(
      QStringLiteral("Runs the server stage tick now (it also runs every 10 minutes): lineups open 48 h before the "
                     "deadline, stages start on race day, uploaded results are scored, stages close when scored or "
                     "72 h after race day."),
      QorType::captionStyle(QorColors::textMuted())));
  runNow_ = qorButton(QStringLiteral("Run now"), QStringLiteral("admin-settings-run-tick"), QorButtonKind::outlined,
                      QorButtonTone::accent, kPlay);
  connect(runNow_, &QPushButton::clicked, this, [self] { startDetached(runStageTick(self)); });
  al->addWidget(runNow_, 0, Qt::AlignLeft);

  // The prize pool.
  auto* config = new QWidget;
  auto* cl = new QVBoxLayout(config);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(6);
  cl->addWidget(qorPlainLabel(QStringLiteral("Prize Pool Amount"), QorType::captionStyle(QorColors::textSecondary())));
  prizePool_ = new QLineEdit(state_->prizePoolText);
  prizePool_->setObjectName(QStringLiteral("admin-settings-prize-pool"));
  // This is a hint for on-screen keyboards and does not stop other characters from being typed or
  // pasted, so save() still has to parse the text.
  prizePool_->setInputMethodHints(Qt::ImhDigitsOnly);
  // Each edit goes straight into the shared state, so an unsaved amount is still there when the
  // tab is built again. It also takes away the error about the previous text.
  connect(prizePool_, &QLineEdit::textChanged, this, [this](const QString& text) {
    state_->prizePoolText = text;
    prizePoolError_->hide();
  });
  cl->addWidget(prizePool_);
  prizePoolError_ = qorFlowLabel(QStringLiteral("Enter the prize pool as a whole number of credits, such as 7500."),
                                 QorType::captionStyle(QorColors::error()),
                                 QStringLiteral("admin-settings-prize-pool-error"));
  prizePoolError_->hide();
  cl->addWidget(prizePoolError_);
  save_ = qorButton(QStringLiteral("Save Configuration"), QStringLiteral("admin-settings-save"), QorButtonKind::filled);
  save_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The spinner sits in a layout inside the button itself. sync() empties the button's text while
  // the spinner is visible, so the two are not drawn over each other.
  auto* ringLayout = new QHBoxLayout(save_);
  ringLayout->setContentsMargins(0, 0, 0, 0);
  saveRing_ = new QorSpinner(18, QColor(Qt::white));
  saveRing_->setObjectName(QStringLiteral("admin-settings-save-ring"));
  ringLayout->addWidget(saveRing_, 0, Qt::AlignCenter);
  saveRing_->hide();
  connect(save_, &QPushButton::clicked, this, [self] { startDetached(save(self)); });
  cl->addWidget(save_);

  outer->addWidget(adminScrollView({sectionLabel(QStringLiteral("Toggles")), maintenanceRow, transfer, seasons,
                                    sectionLabel(QStringLiteral("Automation")), automation,
                                    sectionLabel(QStringLiteral("Configuration")), config}));

  // The service reports changes of the stored settings, the state those of the typed amount and
  // the saving flag. With this as context, both connections end with the tab.
  connect(&LeagueSettingsService::instance().settings(), &Notifier::changed, this, [this] { sync(); });
  connect(state_, &AdminTabsState::changed, this, [this] { sync(); });
  QPointer<AdminTabsState> held(state_);
  // The callback is kept by the state and may outlive this tab, so it captures the state alone and
  // calls a static function.
  state_->onRefresh(QStringLiteral("settings"), [held] {
    if (held) startDetached(loadSettings(held));
  });
  // The flag stays set after the first load, so opening the tab again does not read the settings
  // anew and overwrite an amount typed meanwhile. A refresh does load again and replaces that
  // text.
  if (!state_->settingsLoadStarted) startDetached(loadSettings(state_));
  sync();
}

QCoro::Task<> SettingsTab::loadSettings(AdminTabsState* state) {
  // Watches the state across the wait below; the raw parameter must not be used after it.
  QPointer<AdminTabsState> s(state);
  if (s) s->settingsLoadStarted = true;
  co_await LeagueSettingsService::instance().load();
  if (!s) co_return;
  s->prizePoolText = QString::number(LeagueSettingsService::instance().settings().value().prizePool);
  s->touch();
}

// Copies the stored settings and the shared state into the widgets. It starts no action, so it can
// run as often as a signal asks for it.
void SettingsTab::sync() {
  const LeagueSettings& s = LeagueSettingsService::instance().settings().value();
  maintenance_->setChecked(s.maintenanceMode);
  transferWindow_->setText(s.transferWindowOpen ? QStringLiteral("Open") : QStringLiteral("Closed"));
  seasons_->setText(s.seasonsOnHold ? QStringLiteral("On hold") : QStringLiteral("Running"));
  seasonsWhy_->setText(s.seasonsOnHold
                           ? QStringLiteral("Development hold: no season starts, stages and Discord stage posts stand "
                                            "still.")
                           : QStringLiteral("Seasons start and advance normally."));
  // While the admin types, the state already equals the field and nothing is set. Calling
  // setText() regardless would move the cursor to the end at each keystroke.
  if (prizePool_->text() != state_->prizePoolText) prizePool_->setText(state_->prizePoolText);
  save_->setEnabled(!state_->saving);
  save_->setText(state_->saving ? QString() : QStringLiteral("Save Configuration"));
  saveRing_->setVisible(state_->saving);
}

// Hands the change to runLoggedAdminAction() along with its texts, a way to carry it out with the
// given reason, and a way to check it afterwards.
QCoro::Task<> SettingsTab::toggleMaintenance(QPointer<SettingsTab> self, bool on) {
  if (!self) co_return;
  std::function<QCoro::Task<>(QString)> action = [on](QString reason) {
    return AdminConsoleApi::instance().setMaintenanceMode(on, reason);
  };
  // A lost answer: the stored switch tells whether it took.
  std::function<QCoro::Task<bool>()> recheck = [on]() -> QCoro::Task<bool> {
    co_await LeagueSettingsService::instance().load();
    co_return LeagueSettingsService::instance().maintenanceMode() == on;
  };
  // Only turning the mode on is marked destructive, as that is what locks riders out.
  AdminActionOptions options{.destructive = on};
  options.recheck = std::move(recheck);
  const QString confirm = on ? QStringLiteral("Turn on") : QStringLiteral("Turn off");
  const QString success = on ? QStringLiteral("Maintenance mode is on") : QStringLiteral("Maintenance mode is off");
  const QString body =
      on ? QStringLiteral("Riders see the maintenance notice and cannot use the app until it is turned off.")
         : QStringLiteral("Riders can use the app again.");
  const QString title = on ? QStringLiteral("Turn maintenance mode on?") : QStringLiteral("Turn maintenance mode off?");
  const bool done =
      co_await runLoggedAdminAction(self, std::move(action), confirm, success, body, title, std::move(options));
  // The click handler put the switch back to its old value, so it moves only when this load brings
  // the new one and sync() runs. Without done, it simply stays where it is.
  if (done) co_await LeagueSettingsService::instance().load();
}

// Writes the typed amount and tells the outcome. The saving flag in the shared state turns away a
// second save, even one from a tab built while the first is still running.
QCoro::Task<> SettingsTab::save(QPointer<SettingsTab> self) {
  if (!self || self->state_->saving) co_return;
  // Held apart from self, because the flag must be cleared even if the tab is gone by then; left
  // set, it would block later saves.
  QPointer<AdminTabsState> state(self->state_);
  // Parsed before the flag is set, so a refused entry can return without anything to undo.
  const std::optional<qint64> amount = parsePrizePool(self->prizePool_->text());
  if (!amount) {
    self->prizePoolError_->show();
    co_return;
  }
  state->saving = true;
  state->touch();
  QPointer<QWidget> messenger(self->window());
  LeagueSettingsService& settings = LeagueSettingsService::instance();
  // settle() hands a thrown error back as a value, so the lines that clear the flag are still
  // reached after a failed write.
  Settled<void> written = co_await qor::settle(writePrizePool(*amount));
  std::exception_ptr failure = written.failure;
  if (failure && writeOutcomeUnknown(failure)) {
    // The answer was lost: the stored amount tells whether it arrived.
    co_await settings.load();
    // If 7500 was sent and the reloaded amount is 7500, the write counts as saved; if it is still
    // 5000, the failure stands.
    if (settings.settings().value().prizePool == *amount) failure = nullptr;
  } else if (!failure) {
    co_await settings.load();
  }
  if (state) {
    state->saving = false;
    // Shows the amount in its plain form, so "007500" becomes "7500". After a failure the text
    // stays as typed, ready for another try.
    if (!failure) state->prizePoolText = QString::number(*amount);
    state->touch();
  }
  if (!failure) {
    if (self) QorMomentLine::show(self, moment::saved, QStringLiteral("Settings saved"), messenger);
    co_return;
  }
  // Logged before the window is checked, so the failure leaves a trace even when nobody can be
  // shown it.
  log(u"AdminConsole", QStringLiteral("Saving the league settings failed: ") + errorText(failure));
  if (!messenger) co_return;
  showErrorSnackBar(messenger, friendlyErrorText(failure));
}

// The button stays enabled while a run is under way.
QCoro::Task<> SettingsTab::runStageTick(QPointer<SettingsTab> self) {
  if (!self) co_return;
  QPointer<QWidget> messenger(self->window());
  co_await runStageTickTold(messenger);
}

// Depends on the window alone, so the outcome can still be told after the tab that started the run
// is gone.
QCoro::Task<> runStageTickTold(QPointer<QWidget> messenger) {
  Settled<StageTickResult> ran = co_await qor::settle(SeasonAdminService::instance().runStageTick());
  if (!messenger) co_return;
  if (ran.failure) {
    log(u"AdminConsole", QStringLiteral("The stage tick failed: ") + errorText(ran.failure));
    showErrorSnackBar(messenger,
                      writeOutcomeUnknown(ran.failure)
                          ? QStringLiteral("The stage tick's answer was lost. It may have run: it is safe to run it "
                                           "again.")
                          : friendlyErrorText(ran.failure));
    co_return;
  }
  // The value may be read only here, past the return for a failed run.
  const QString text = QStringLiteral("Stage tick: ") + ran.value->message();
  // A run that lists errors stays up long enough to be read.
  if (ran.value->hasErrors()) showErrorSnackBar(messenger, text, std::chrono::seconds(10));
  else showSnackBar(messenger, text);
}

}  // namespace qor
