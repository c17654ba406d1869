/*
 * Runs the Discord link as a small state machine: phase_ picks the face, the coroutines change the
 * state, build() makes the widgets and update() shows what the state asks for. Connecting fetches
 * an address, opens it and enters the waiting phase, where a timer calls tick() and runCheck()
 * until the account is linked, the user cancels, the session changes or time runs out.
 * stopWaiting() clears what belongs to that wait. The coroutines hold the card through a QPointer,
 * since it can be deleted while they are suspended.
 */
#include "app/features/discord/views/discord_link_card.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/notifier.h"
#include "lib/base/time_limit.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The status's "Open Discord" address, opened only where the outside-link
// rule takes it (http, https or mailto); none for anything else.
std::optional<QUrl> openAddress(const QString& text) {
  // Strict mode refuses malformed text instead of repairing it; only white space around the
  // address is forgiven.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!isLaunchableUrl(url)) return std::nullopt;
  return url;
}

QorTextStyle statusStyle(const QColor& color) {
  return QorTextStyle{QorType::font(12), color, std::nullopt};
}

QLabel* statusLine(const QString& text, const QColor& color) {
  auto* label = qorFlowLabel(text, statusStyle(color), QStringLiteral("discord-status"));
  return label;
}

QString presenceNote() {
  return QStringLiteral(
             "When you are in your team's Team Radio or Radio 1:1 channel, your team and league staff see your "
             "Qorvane Dizuro name as") +
         QStringLiteral(" \"on radio\" ") +
         QStringLiteral(
             "on My Team and on race day, with muted / deafened, and while a DS has the live cockpit open, when you "
             "are talking. No audio is recorded. On unless you switch it off.");
}

// The unlink's confirmation: "Cancel" answers false, "Unlink" true.
ConfirmDialogTexts unlinkTexts() {
  // The keys name the dialog and its parts. Closing on anything but a yes makes runUnlink() stop
  // before it sends a request.
  return {.dialogKey = QStringLiteral("discord-unlink-dialog"),
          .heading = QStringLiteral("Unlink Discord?"),
          .headingKey = QStringLiteral("discord-unlink-title"),
          .text = QStringLiteral("You will be removed from the Qorvane Dizuro Discord server and lose your team "
                                 "channels until you connect again."),
          .textKey = QStringLiteral("discord-unlink-text"),
          .yes = QStringLiteral("Unlink"),
          .yesKey = QStringLiteral("discord-unlink-confirm"),
          .noKey = QStringLiteral("discord-unlink-cancel")};
}

// A switch row: the title and its note on the left, the switch on the right.
QWidget* switchRow(QorSwitch* toggle, const QString& title, const QString& note, const QString& noteKey) {
  using namespace ui;
  auto* row = new QWidget;
  auto* titleLabel = qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary()));
  auto* noteLabel = qorFlowLabel(note, QorType::captionStyle(QorColors::textMuted()), noteKey);
  Row{gap(QorSpace::s12), grow(Column{gap(2), titleLabel, noteLabel}), align(toggle, Qt::AlignVCenter)}.into(row);
  return row;
}

}  // namespace

// Pointers into the widget tree that build() made last. Qt's parents own the widgets, so replacing
// this struct deletes nothing; the old column has to be deleted separately.
struct DiscordLinkCard::Views {
  QWidget* column = nullptr;
  QWidget* loading = nullptr;
  QWidget* error = nullptr;
  QWidget* notLinkedOpen = nullptr;
  QPushButton* connect = nullptr;
  QWidget* notLinkedSoon = nullptr;
  QWidget* waiting = nullptr;
  QWidget* address = nullptr;
  QLabel* addressLine = nullptr;
  QWidget* linked = nullptr;
  QLabel* connectedAs = nullptr;
  QPushButton* open = nullptr;
  QPushButton* reconnect = nullptr;
  QPushButton* unlink = nullptr;
  // The gap is a widget of its own, so it can disappear together with the switch row.
  QWidget* dmGap = nullptr;
  QWidget* dmRow = nullptr;
  QorSwitch* dmSwitch = nullptr;
  QLabel* dmBlocked = nullptr;
  QWidget* testRow = nullptr;
  QPushButton* test = nullptr;
  QorSaved* testSaved = nullptr;
  QWidget* presenceRow = nullptr;
  QorSwitch* presenceSwitch = nullptr;
};

DiscordLinkCard::DiscordLinkCard(DiscordLinkCardOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), v_(std::make_unique<Views>()) {
  setObjectName(QStringLiteral("discord-link-card"));
  // The faces live in content_, inside the rise and the moment. A rebuild replaces only the column
  // within content_, so the celebration's widgets and state outlast a theme change.
  content_ = new QWidget;
  auto* contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  auto* rise = new QorMomentRise(content_, 0.0, 0.4);
  moment_ = new QorSmallMoment(rise, QorSmallMoment::Options{.spec = moment::discordLinked,
                                                             .active = false,
                                                             .announce = QStringLiteral("Discord linked"),
                                                             .onceKey = QStringLiteral("discord_linked:me"),
                                                             .ribbonRadius = 12,
                                                             .ribbon = false});
  host_ = new QVBoxLayout(this);
  host_->setContentsMargins(0, 0, 0, 0);
  host_->addWidget(moment_);
  build();
  update();
  // The labels received their colours as values, so a theme change makes new widgets; update()
  // must follow at once, as build() leaves them without visibility, switch positions or texts.
  QObject::connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    build();
    update();
  });
  // Coming back from the browser checks at once instead of at the next tick.
  AppLifecycle::instance().observe(this, [this](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed) refresh();
  });
  // The session is followed before the first load, and thus before any wait can begin.
  followSession();
  startDetached(runLoad(this));
}

DiscordLinkCard::~DiscordLinkCard() {
  // Ends a wait that may still run, with its two timers and its message; without a wait this
  // changes nothing visible.
  stopWaiting();
}

void DiscordLinkCard::followSession() {
  // Without an initialised backend there is no session to subscribe to.
  if (!SupabaseService::isInitialized()) return;
  // A wait is the signed-in user's: it ends with the session it began in.
  SupabaseService::authStateChanges(this, [this](backend::AuthChange) {
    // The user ids are compared, not the kind of change, so an event that leaves the same user
    // signed in does not end the wait.
    if (phase_ == Phase::waiting && SupabaseService::currentUserId() != waitUser_) cancel();
  });
}

SupabaseDiscordService& DiscordLinkCard::api() const {
  // A service given in the options takes precedence over the shared instance for what goes through
  // here: the status read, starting a link and the unlink.
  return options_.api ? *options_.api : SupabaseDiscordService::instance();
}

bool DiscordLinkCard::openLink(const QUrl& url, const QString& what, QPointer<QWidget>* failureBar) {
  // The answer tells whether the address was opened. If it was not, failureBar can receive the
  // message shown, which runConnect() keeps so that stopWaiting() can remove it.
  return openOutsideLink(window(), url, what, options_.openUrl, failureBar);
}

DiscordLinkStatus DiscordLinkCard::withoutBlocked(DiscordLinkStatus status) {
  // An unknown value stays unknown and only a known one becomes false; the reason is dropped in
  // both cases.
  if (status.dmBlocked) status.dmBlocked = false;
  status.dmBlock.reset();
  return status;
}

bool DiscordLinkCard::sameLink(const DiscordLinkStatus& a, const DiscordLinkStatus& b) {
  // The number of people online moves without any change to the link, so it is taken out of both
  // copies. Two statuses that differ only by 4 and 5 online count as the same link.
  DiscordLinkStatus left = a;
  DiscordLinkStatus right = b;
  left.onlineCount.reset();
  right.onlineCount.reset();
  return left == right;
}

void DiscordLinkCard::refresh() {
  // While loading, the first read is already out, and a linked card has nothing to wait for, so a
  // resume is ignored in both phases.
  if (phase_ == Phase::notLinked || phase_ == Phase::waiting || phase_ == Phase::error)
    startDetached(runCheck(this, true));
}

void DiscordLinkCard::showPhase(Phase phase) {
  phase_ = phase;
  update();
}

void DiscordLinkCard::stopWaiting() {
  // Both timers go first, so neither can fire for a wait whose data is cleared below. runConnect()
  // relies on this method to start from an empty state and sets the new user, base and address
  // afterwards.
  poll_.cancel();
  giveUp_.cancel();
  waitUser_.reset();
  waitBase_.reset();
  linkAddress_.reset();
  // The read out now was this wait's: its answer, whenever it comes, tells
  // nothing to the next one, which sends its own.
  ++checkSerial_;
  // The outdated read returns at its serial test and does not clear this flag. Left set, it would
  // make each check of the next wait return early.
  checking_ = false;
  checkAgain_ = false;
  // The message that no browser opened the link page spoke of this wait: it
  // would stand over the linked face's controls, and its address is spent.
  if (linkBar_) linkBar_->deleteLater();
  linkBar_.clear();
}

void DiscordLinkCard::tick() {
  if (phase_ != Phase::waiting) return;
  // The session is compared at each tick too, so the wait ends even if no auth event reported the
  // change.
  if (SupabaseService::currentUserId() != waitUser_) {
    cancel();
    return;
  }
  // One read at a time: a read that has not answered yet is the check.
  if (!checking_) startDetached(runCheck(this, false));
}

// The wait's time is up, whatever the reads answered (or while one is still
// out): a reconnect goes back to the link it held, a new link to "Connect".
void DiscordLinkCard::giveUp() {
  // A limit that fires after the wait has ended must not move the card away from its present face.
  if (phase_ != Phase::waiting) return;
  stopWaiting();
  showPhase(status_.linked ? Phase::linked : Phase::notLinked);
}

void DiscordLinkCard::cancel() {
  // The wait is cleared before the face changes, because update() reads linkAddress_, which
  // belongs to the wait.
  stopWaiting();
  showPhase(Phase::notLinked);
}

void DiscordLinkCard::open() {
  if (!status_.openUrl) return;
  const std::optional<QUrl> url = openAddress(*status_.openUrl);
  if (!url) {
    // An address that can't be launched is reported here and never reaches the opener.
    showSnackBar(window(), QStringLiteral("Could not open Discord"));
    return;
  }
  openLink(*url, QStringLiteral("Discord"));
}

QCoro::Task<DiscordLinkStatus> DiscordLinkCard::limitedStatusRead() const {
  // A read that takes too long ends as a failure like any other: the error face in runLoad(), no
  // change in runCheck().
  return withTimeLimit(api().myLink(), std::chrono::milliseconds(options_.readLimitMs),
                       QStringLiteral("The Discord link status did not come in time"));
}

// A static coroutine with a QPointer, like the others here: a member coroutine would go on using
// the card after its deletion. The pointer is good until the first wait and must be tested after
// each one.
QCoro::Task<> DiscordLinkCard::runLoad(QPointer<DiscordLinkCard> self) {
  QCoro::Task<DiscordLinkStatus> limited = self->limitedStatusRead();
  Settled<DiscordLinkStatus> read = co_await settle(std::move(limited));
  if (!self) co_return;
  if (read.failure) {
    self->showPhase(Phase::error);
    co_return;
  }
  self->status_ = *read.value;
  // A fresh status carries the stored settings, so values kept from earlier switch changes no
  // longer override it.
  self->pendingDm_.reset();
  self->pendingPresence_.reset();
  self->showPhase(self->status_.linked ? Phase::linked : Phase::notLinked);
}

QCoro::Task<> DiscordLinkCard::runConnect(QPointer<DiscordLinkCard> self) {
  // The window is held separately, so a failure can still be reported when the card is gone.
  QPointer<QWidget> page = self->window();
  // The status as it was before the request. For a reconnect it becomes the base that later reads
  // are compared with.
  const DiscordLinkStatus before = self->status_;
  // Set before the wait and drawn at once: it disables Connect, Reconnect and Unlink, and the
  // click handlers test it too, so one request runs at a time.
  self->busy_ = true;
  self->update();
  QCoro::Task<QUrl> start = withTimeLimit(self->api().beginLink(), std::chrono::milliseconds(self->options_.startLimitMs),
                                          QStringLiteral("The Discord link did not start in time"));
  Settled<QUrl> begun = co_await settle(std::move(start));
  // A failed start leaves the phase alone, so the user stays on the face with the button just
  // pressed.
  if (begun.failure) {
    showSnackBar(page, QStringLiteral("Could not start linking. ") + friendlyErrorText(begun.failure));
  } else if (self) {
    // Without a browser the card says so and shows the address to copy: the
    // link can still be made in a browser elsewhere, so the card waits for it
    // all the same.
    self->stopWaiting();
    QPointer<QWidget> bar;
    const bool opened = self->openLink(*begun.value, QStringLiteral("the Discord link page"), &bar);
    // Opening the link runs the opener and may show a message, so the card is tested again before
    // its state is written.
    if (!self) co_return;
    if (!opened) {
      // The address is kept only when no browser took it; its presence is what makes update() show
      // the line with the Copy button.
      self->linkAddress_ = *begun.value;
      self->linkBar_ = bar;
    }
    // The wait is tied to the user signed in now, after stopWaiting() has cleared the previous
    // one.
    self->waitUser_ = SupabaseService::currentUserId();
    // Only a reconnect has a base. Without one, the first linked answer completes the wait.
    if (before.linked) self->waitBase_ = before;
    // The interval is at least 1 ms: a setting of 0 or -5 gives 1, so the timer never gets an
    // interval that is not positive.
    const Micros every = std::chrono::milliseconds(std::max(1, self->options_.pollEveryMs));
    QPointer<DiscordLinkCard> card = self;
    self->poll_ = clock().periodic(every, [card] {
      if (card) card->tick();
    });
    // A second timer limits the whole wait, independent of how many checks have answered. A
    // negative setting counts as 0.
    self->giveUp_ = clock().singleShot(std::chrono::milliseconds(std::max(0, self->options_.giveUpAfterMs)), [card] {
      if (card) card->giveUp();
    });
    // The phase is set directly because the update() at the end draws it together with the cleared
    // busy_.
    self->phase_ = Phase::waiting;
  }
  if (!self) co_return;
  self->busy_ = false;
  self->update();
}

// Reads the status once and moves the card to the linked face if the answer allows it. The flag
// resumed marks a check caused by a return to the app, which weighs more than a tick when the
// account was linked already.
QCoro::Task<> DiscordLinkCard::runCheck(QPointer<DiscordLinkCard> self, bool resumed) {
  if (self->checking_) {
    // The read that is out answers for this one; a resume checks again after it.
    if (resumed) self->checkAgain_ = true;
    co_return;
  }
  self->checking_ = true;
  // The serial and the user are noted before the read, so that the answer can be matched with the
  // wait and the session it was sent for.
  const quint64 serial = self->checkSerial_;
  const std::optional<QString> user = SupabaseService::currentUserId();
  QCoro::Task<DiscordLinkStatus> limited = self->limitedStatusRead();
  Settled<DiscordLinkStatus> read = co_await settle(std::move(limited));
  if (!self) co_return;
  // The wait it was sent for has ended: the next one's checks are its own.
  if (serial != self->checkSerial_) co_return;
  self->checking_ = false;
  // The flag is taken and cleared in one step, before refresh() below can start a new check that
  // uses it again.
  const bool again = std::exchange(self->checkAgain_, false);
  // A read of another session's (signed out or in as someone else meanwhile) tells nothing.
  if (!read.failure && user == SupabaseService::currentUserId()) {
    const DiscordLinkStatus status = *read.value;
    // Noted before showPhase() changes the phase, as the celebration below depends on where the
    // card came from.
    const bool waiting = self->phase_ == Phase::waiting;
    // While waiting, an answer that is not linked yet changes nothing and the next tick asks
    // again.
    if (status.linked) {
      // A reconnect of a linked account finds it linked at once: it waits for
      // the browser to change the status, for the app to be resumed or for the
      // time limit, so the celebration means the new link went through.
      const bool changed = !self->waitBase_ || resumed || !sameLink(*self->waitBase_, status);
      // In a reconnect, a tick that reads the same status as waitBase_ gives changed = false and
      // the wait goes on. The same answer after a resume, or one with another username, ends it.
      // Outside a wait any linked answer is taken.
      if (!waiting || changed) {
        self->stopWaiting();
        self->status_ = status;
        self->pendingDm_.reset();
        self->showPhase(Phase::linked);
        // A link discovered from the "Connect" or error face is shown quietly; only one that
        // completes a wait calls onLinked and celebrates.
        if (waiting) {
          if (self->options_.onLinked) self->options_.onLinked();
          // The callback belongs to the card's owner and may delete the card.
          if (!self) co_return;
          self->celebrate_ = true;
          self->moment_->setActive(true);
        }
      }
    }
  }
  // A resume that came during the read gets its own check now. If the card has become linked,
  // refresh() does nothing.
  if (again && self) self->refresh();
}

QCoro::Task<> DiscordLinkCard::runUnlink(QPointer<DiscordLinkCard> self) {
  QPointer<QWidget> page = self->window();
  ConfirmDialogOptions options;
  const bool sure = co_await confirmInDialog(self, unlinkTexts(), std::move(options));
  // The dialog can outlive the card, so both are tested: without a card or without a yes, no
  // request is sent.
  if (!self || !sure) co_return;
  self->busy_ = true;
  self->update();
  QCoro::Task<> unlink = withTimeLimit(self->api().unlink(), std::chrono::milliseconds(self->options_.writeLimitMs),
                                       QStringLiteral("The Discord unlink did not answer in time"));
  Settled<void> done = co_await settle(std::move(unlink));
  std::exception_ptr failure = done.failure;
  // A refusal is told apart from other failures because the two need different messages, and only
  // a refusal leads to a second look at the status.
  bool refused = withException<DiscordUnlinkRefused>(failure, [](const DiscordUnlinkRefused&) { return true; }, false);
  if (refused && self) {
    // No row was deleted: either there was no link left (unlinked after all)
    // or the account is suspended and keeps it. The status tells which.
    QCoro::Task<DiscordLinkStatus> read = self->limitedStatusRead();
    Settled<DiscordLinkStatus> again = co_await settle(std::move(read));
    // Only a successful read that finds no link turns the refusal into success. If this read fails
    // too, or still finds the account linked, the refusal stands.
    if (!again.failure && !again.value->linked) {
      failure = nullptr;
      refused = false;
    }
  }
  if (!failure) {
    if (self) {
      self->status_ = DiscordLinkStatus{};
      self->pendingDm_.reset();
      self->pendingPresence_.reset();
      self->phase_ = Phase::notLinked;
    }
    // The result is reported on the window even when the card was deleted during the request.
    showSnackBar(page, QStringLiteral("Discord unlinked"));
  } else if (refused) {
    showSnackBar(page, DiscordUnlinkRefused::text());
  } else {
    showSnackBar(page, QStringLiteral("Could not unlink. ") + friendlyErrorText(failure));
  }
  if (!self) co_return;
  self->busy_ = false;
  self->update();
}

// Shows the new position at once and saves it afterwards. pendingDm_ overrides the stored value in
// update(), and savingDm_ locks the switch until the answer comes.
QCoro::Task<> DiscordLinkCard::runSetDm(QPointer<DiscordLinkCard> self, bool value) {
  QPointer<QWidget> page = self->window();
  // The value to return to is the one on display. With true stored and nothing pending, switching
  // off gives before = true and pending = false; a failed save sets pending to true and the switch
  // moves back.
  const std::optional<bool> before = self->pendingDm_ ? self->pendingDm_ : self->status_.dmEnabled;
  self->pendingDm_ = value;
  self->savingDm_ = true;
  self->update();
  QCoro::Task<> save =
      withTimeLimit(SupabaseDiscordService::instance().setDmEnabled(value),
                    std::chrono::milliseconds(self->options_.writeLimitMs), QStringLiteral("The setting did not save in time"));
  Settled<void> saved = co_await settle(std::move(save));
  // Without the card no message is shown and there is no switch left to put back.
  if (!self) co_return;
  if (saved.failure) {
    self->pendingDm_ = before;
    showSnackBar(page, failureText(saved.failure,
                                   QStringLiteral("Couldn't save your Discord setting. Check your connection and try again.")));
  }
  // After a successful save the pending value stays and goes on overriding the status read
  // earlier, which still holds the old setting.
  self->savingDm_ = false;
  self->update();
}

// Works like the direct-message switch, but with a pending value and a saving flag of its own, so
// the two settings can be saved at the same time without blocking each other.
QCoro::Task<> DiscordLinkCard::runSetPresence(QPointer<DiscordLinkCard> self, bool value) {
  QPointer<QWidget> page = self->window();
  const std::optional<bool> before = self->pendingPresence_ ? self->pendingPresence_ : self->status_.presenceVisible;
  self->pendingPresence_ = value;
  self->savingPresence_ = true;
  self->update();
  QCoro::Task<> save =
      withTimeLimit(SupabaseDiscordService::instance().setPresenceVisible(value),
                    std::chrono::milliseconds(self->options_.writeLimitMs), QStringLiteral("The setting did not save in time"));
  Settled<void> saved = co_await settle(std::move(save));
  if (!self) co_return;
  if (saved.failure) {
    // Puts back what the switch showed before the click, which may be an earlier change not yet in
    // status_.
    self->pendingPresence_ = before;
    showSnackBar(page, failureText(saved.failure,
                                   QStringLiteral("Couldn't save your Discord setting. Check your connection and try again.")));
  }
  self->savingPresence_ = false;
  self->update();
}

QCoro::Task<> DiscordLinkCard::runTestDm(QPointer<DiscordLinkCard> self) {
  QPointer<QWidget> page = self->window();
  // Disables the test button until the answer or the time limit, so repeated clicks don't send
  // several messages.
  self->sendingTest_ = true;
  self->update();
  QCoro::Task<bool> send =
      withTimeLimit(SupabaseDiscordService::instance().sendTestDm(), std::chrono::milliseconds(self->options_.writeLimitMs),
                    QStringLiteral("The test DM did not answer in time"));
  Settled<bool> sent = co_await settle(std::move(send));
  // There are three outcomes: the request failed, it was answered with true, or it was answered
  // with false, which means nothing was sent. The last two arrive without a failure.
  if (sent.failure) {
    showSnackBar(page, QStringLiteral("Couldn't send a test DM right now. Try again in a minute."));
  } else if (*sent.value) {
    // The higher count is what update() passes to the button's "Sent" mark.
    if (self) ++self->testCount_;
    if (page) QorMoments::fire(page, moment::discordTestSent, QStringLiteral("Test DM on its way"));
    // A test message that went out contradicts the stored block, so the warning under the switch
    // is removed without a new status read.
    if (self) self->status_ = withoutBlocked(self->status_);
  } else {
    showSnackBar(page, QStringLiteral(
                           "Test DM not sent — try again in a minute (or link Discord again if this keeps happening)."));
  }
  if (!self) co_return;
  self->sendingTest_ = false;
  self->update();
}

// Makes the widgets of all faces at once and leaves the choice to update(). It runs again on a
// theme change, so state that has to survive belongs in the card's members and not in the widgets.
void DiscordLinkCard::build() {
  using namespace ui;
  // The old column is hidden now and deleted later with its children. The pointers to them are
  // reset right after this, so nothing here can reach the old widgets.
  if (v_->column) {
    v_->column->hide();
    v_->column->deleteLater();
  }
  *v_ = Views{};
  Views& v = *v_;
  v.column = new QWidget(content_);
  content_->layout()->addWidget(v.column);

  v.loading = new QorSpinner(18);
  v.loading->setObjectName(QStringLiteral("discord-loading"));

  v.error = new QWidget;
  {
    QPushButton* retry = qorTextButton(QStringLiteral("Retry"), QStringLiteral("discord-retry-btn"));
    // Retry repeats the first load. The error face stays until the answer comes, because runLoad()
    // changes the phase only then.
    QObject::connect(retry, &QPushButton::clicked, this, [this] { startDetached(runLoad(this)); });
    Column{gap(QorSpace::s4), statusLine(QStringLiteral("Couldn't load your Discord link."), QorColors::error()),
           align(retry, Qt::AlignLeft)}
        .into(v.error);
  }

  v.notLinkedOpen = new QWidget;
  v.connect = qorButton(QStringLiteral("Connect Discord"), QStringLiteral("discord-connect-btn"), QorButtonKind::filled);
  QObject::connect(v.connect, &QPushButton::clicked, this, [this] {
    if (!busy_) startDetached(runConnect(this));
  });
  Column{statusLine(QStringLiteral("Team chat, voice and league channels live on the Qorvane Dizuro Discord server. "
                                   "Link your account once to join your team's channels."),
                    QorColors::textMuted()),
         Space{10}, align(v.connect, Qt::AlignLeft)}
      .into(v.notLinkedOpen);

  v.notLinkedSoon = new QWidget;
  {
    auto* chip = new QorChip(QStringLiteral("Coming soon"), &QorColors::textSecondary);
    chip->setObjectName(QStringLiteral("discord-coming-soon"));
    Column{statusLine(QStringLiteral("Team chat, voice and league channels are moving to a Qorvane Dizuro Discord "
                                     "server. You can link your account here once it opens."),
                      QorColors::textMuted()),
           Space{10}, align(chip, Qt::AlignLeft)}
        .into(v.notLinkedSoon);
  }

  v.waiting = new QWidget;
  {
    QPushButton* cancel = qorTextButton(QStringLiteral("Cancel"), QStringLiteral("discord-cancel-btn"));
    // The button's local name hides the method, so the call needs this->.
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
    // The address a browser of this machine could not open, to open elsewhere.
    v.address = new QWidget;
    auto* addressLine = qorFlowLabel(QString(), QorType::captionStyle(QorColors::textMuted()),
                                     QStringLiteral("discord-link-address"));
    // The address can be selected by hand as well as copied with the button.
    addressLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v.addressLine = addressLine;
    QPushButton* copy = qorTextButton(QStringLiteral("Copy"), QStringLiteral("discord-copy-link-btn"));
    QObject::connect(copy, &QPushButton::clicked, this, [this] {
      // The wait, and the address with it, may have ended since the button was drawn. The copied
      // text uses the same full encoding as the line on screen.
      if (!linkAddress_) return;
      clipboard().setText(linkAddress_->toString(QUrl::FullyEncoded));
      showSnackBar(window(), QStringLiteral("Address copied"));
    });
    Row{gap(QorSpace::s8), grow(addressLine), align(copy, Qt::AlignVCenter)}.into(v.address);
    Column{Row{new QorSpinner(14), Space{QorSpace::s8},
               grow(statusLine(QStringLiteral("Finish linking in your browser…"), QorColors::textSecondary()))},
           v.address, align(cancel, Qt::AlignLeft)}
        .into(v.waiting);
  }

  v.linked = new QWidget;
  {
    v.connectedAs = statusLine(QString(), QorColors::success());
    v.open = qorTextButton(QStringLiteral("Open Discord"), QStringLiteral("discord-open-btn"));
    QObject::connect(v.open, &QPushButton::clicked, this, [this] { open(); });
    v.reconnect = qorTextButton(QStringLiteral("Reconnect"), QStringLiteral("discord-reconnect-btn"));
    QObject::connect(v.reconnect, &QPushButton::clicked, this, [this] {
      if (!busy_) startDetached(runConnect(this));
    });
    v.unlink = qorTextButton(QStringLiteral("Unlink"), QStringLiteral("discord-unlink-btn"));
    QObject::connect(v.unlink, &QPushButton::clicked, this, [this] {
      if (!busy_) startDetached(runUnlink(this));
    });
    v.dmSwitch = new QorSwitch;
    v.dmSwitch->setObjectName(QStringLiteral("discord-dm-switch"));
    v.dmSwitch->setAccessibleName(QStringLiteral("Send my direct messages and alerts to Discord"));
    QObject::connect(v.dmSwitch, &QorSwitch::clicked, this, [this](bool on) {
      // A click during a save is ignored, so the value to return to always comes from a finished
      // save.
      if (!savingDm_) startDetached(runSetDm(this, on));
    });
    v.dmGap = new QWidget;
    v.dmGap->setFixedHeight(QorSpace::s8);
    v.dmRow = switchRow(v.dmSwitch, QStringLiteral("Send my direct messages and alerts to Discord"),
                        QStringLiteral("Separate from your in-app notification settings. With push on, you get both."),
                        QStringLiteral("discord-dm-note"));
    v.dmBlocked = qorFlowLabel(QString(), QorType::captionStyle(QorColors::warning()), QStringLiteral("discord-dm-blocked"));
    v.test = qorButton(QStringLiteral("Send test DM"), QStringLiteral("discord-test-dm-btn"), QorButtonKind::outlined);
    QObject::connect(v.test, &QPushButton::clicked, this, [this] {
      if (!sendingTest_) startDetached(runTestDm(this));
    });
    // The mark is made with the present count, so the update() after a theme change brings the
    // same number and not a higher one.
    v.testSaved = QorMicro::saved(v.test, testCount_, QStringLiteral("Sent"));
    v.testSaved->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    v.testRow = new QWidget;
    Column{padding(0, QorSpace::s8, 0, 0), align(v.testSaved, Qt::AlignLeft)}.into(v.testRow);
    v.presenceSwitch = new QorSwitch;
    v.presenceSwitch->setObjectName(QStringLiteral("discord-presence-switch"));
    v.presenceSwitch->setAccessibleName(QStringLiteral("Show me as on radio to my team"));
    QObject::connect(v.presenceSwitch, &QorSwitch::clicked, this, [this](bool on) {
      if (!savingPresence_) startDetached(runSetPresence(this, on));
    });
    v.presenceRow = switchRow(v.presenceSwitch, QStringLiteral("Show me as on radio to my team"), presenceNote(),
                              QStringLiteral("discord-presence-note"));
    Column{v.connectedAs,
           Space{QorSpace::s6},
           Row{gap(QorSpace::s4), v.open, Stretch{}, v.reconnect, v.unlink},
           v.dmGap,
           v.dmRow,
           v.dmBlocked,
           v.testRow,
           v.presenceRow}
        .into(v.linked);
  }

  std::vector<Item> items;
  if (options_.showTitle) {
    items.emplace_back(qorPlainLabel(QStringLiteral("Discord"),
                                     QorTextStyle{QorType::font(14, 600), QorColors::textPrimary(), std::nullopt},
                                     QStringLiteral("discord-title")));
    items.emplace_back(Space{QorSpace::s4});
  }
  // The faces share one column and update() leaves one of them visible, so the hidden ones take no
  // room and a change of phase needs no new layout.
  items.emplace_back(align(v.loading, Qt::AlignLeft));
  items.emplace_back(v.error);
  items.emplace_back(v.notLinkedOpen);
  items.emplace_back(v.notLinkedSoon);
  items.emplace_back(v.waiting);
  items.emplace_back(v.linked);
  // Extra height stays below the face: nothing of it stretches.
  items.emplace_back(Stretch{});
  Column{std::move(items)}.into(v.column);
}

// Draws the card from its members alone and changes none of them, so it can be called after any
// change of state. Code that changes phase_, a pending value or a busy flag has to call it, or the
// screen keeps the old picture.
void DiscordLinkCard::update() {
  Views& v = *v_;
  if (!v.column) return;
  const bool notLinked = phase_ == Phase::notLinked;
  v.loading->setVisible(phase_ == Phase::loading);
  v.error->setVisible(phase_ == Phase::error);
  // The unlinked phase has two faces: the Connect button when Discord is available, the "Coming
  // soon" chip when it is not.
  v.notLinkedOpen->setVisible(notLinked && status_.available);
  v.notLinkedSoon->setVisible(notLinked && !status_.available);
  v.waiting->setVisible(phase_ == Phase::waiting);
  v.address->setVisible(phase_ == Phase::waiting && linkAddress_.has_value());
  // The text is emptied when there is no address, so a spent one does not stay in the hidden
  // label.
  v.addressLine->setText(linkAddress_ ? QStringLiteral("Open this address in a browser: ") +
                                            linkAddress_->toString(QUrl::FullyEncoded)
                                      : QString());
  v.linked->setVisible(phase_ == Phase::linked);
  v.connect->setEnabled(!busy_);

  // A linked account without a username still gets a full sentence through the general words.
  v.connectedAs->setText(QStringLiteral("Connected as ") + status_.username.value_or(QStringLiteral("your Discord account")));
  // Only an https page of the Discord web host is offered.
  v.open->setVisible(status_.openUrl && openAddress(*status_.openUrl));
  v.reconnect->setVisible(status_.available);
  v.reconnect->setEnabled(!busy_);
  v.unlink->setEnabled(!busy_);

  // A pending value comes before the stored one. With false pending and true stored, the switch is
  // off and the test row is hidden. When neither is known, the whole row disappears instead of
  // showing a position that might be untrue.
  const std::optional<bool> dm = pendingDm_ ? pendingDm_ : status_.dmEnabled;
  v.dmGap->setVisible(dm.has_value());
  v.dmRow->setVisible(dm.has_value());
  v.dmSwitch->setChecked(dm.value_or(false));
  v.dmSwitch->setEnabled(!savingDm_);
  // The warning needs messages switched on and a known block: with messages off, or the block
  // unknown, it would say nothing useful.
  const bool blocked = dm.value_or(false) && status_.dmBlocked.value_or(false);
  v.dmBlocked->setVisible(blocked);
  v.dmBlocked->setContentsMargins(0, 0, 0, QorSpace::s8);
  // Only a missing server membership has its own advice; other reasons, and no reason at all, get
  // the one about privacy settings.
  v.dmBlocked->setText(status_.dmBlock == DiscordDmBlock::notInServer
                           ? QStringLiteral("You're not in the Qorvane Dizuro Discord server — Connect again to rejoin.")
                           : QStringLiteral("Discord can't DM you — allow direct messages from the Qorvane Dizuro "
                                            "server in its Privacy Settings."));
  v.testRow->setVisible(dm.value_or(false));
  v.test->setEnabled(!sendingTest_);
  v.testSaved->setCounter(testCount_);

  // The same rule as for messages: pending first, then stored, and no row when neither is known.
  const std::optional<bool> presence = pendingPresence_ ? pendingPresence_ : status_.presenceVisible;
  v.presenceRow->setVisible(presence.has_value());
  v.presenceSwitch->setChecked(presence.value_or(false));
  v.presenceSwitch->setEnabled(!savingPresence_);
}

}  // namespace qor
