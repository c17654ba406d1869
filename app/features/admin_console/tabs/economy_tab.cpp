/*
 * Builds the admin views that grant test credits, settle a season's sponsors by hand and link to
 * the analytics dashboard. Busy flags and log text live in AdminTabsState rather than in the
 * widgets, so views built on the same state show the same run and the same lines. The grant and
 * the settlement each check and set their flag before their first suspension, call the backend,
 * write one log line and clear the flag. The state's changed signal runs sync(), which redraws
 * from the state. The coroutines hold QPointers, because widgets and state may be destroyed while
 * a call is pending.
 */
#include "app/features/admin_console/tabs/economy_tab.h"

#include "app/core/analytics/posthog_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/constants/build_settings.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/widgets/outside_link.h"
#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/tabs/admin_tabs_state.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kAnalytics = 0xef3e;
constexpr char16_t kOpenInNew = 0xe89e;
constexpr char16_t kHandshake = 0xebcb;

QLabel* toolLabel(const QString& text) {
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 800));
  // font() hands out a reference to the label's own font, so the spacing is set on a copy and
  // takes effect through setFont().
  QFont f = label->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  label->setFont(f);
  return label;
}

// The frame is returned without a parent, so the caller has to place it in a widget that will own
// it.
QFrame* toolCard(const QString& key) {
  auto* frame = new QFrame;
  frame->setObjectName(key);
  frame->setFrameShape(QFrame::StyledPanel);
  return frame;
}

// A button that shows a small ring in place of its text while busy.
QWidget* ringIn(QPushButton* button, const QString& key) {
  // A layout set on the button makes the ring its child, centred where the text stands and deleted
  // along with the button. Nothing here touches the text: the sync() methods empty it while the
  // ring shows, otherwise the two would overlap.
  auto* l = new QHBoxLayout(button);
  l->setContentsMargins(0, 0, 0, 0);
  auto* ring = new QorSpinner(16);
  ring->setObjectName(key);
  l->addWidget(ring, 0, Qt::AlignCenter);
  ring->hide();
  return ring;
}

// The view starts empty and is filled by syncLog(). Its text can be selected with the mouse, so an
// admin can copy a line out of it.
QLabel* logView(const QString& key) {
  QLabel* label = qorFlowLabel(QString(), QorType::captionStyle(QorColors::textSecondary()), key);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Names the pouch both as the target of the grant and in the balance reads around it. The two must
// stay the same, or the check after a lost answer would look at a different balance from the one
// credited.
const QString kPouch = QStringLiteral("rider_free_agent_pouch");

// The amount comes from the same constant that the button text and the balance check use, so
// changing kTestCreditGrant changes all of them together.
QJsonObject grantArgs(const QString& userId) {
  return QJsonObject{{QStringLiteral("p_from_kind"), QStringLiteral("system")},
                     {QStringLiteral("p_from_id"), AdminService::kSystemAccountId},
                     {QStringLiteral("p_to_kind"), kPouch},
                     {QStringLiteral("p_to_id"), userId},
                     {QStringLiteral("p_amount"), kTestCreditGrant},
                     {QStringLiteral("p_reason"), QStringLiteral("founder_grant")}};
}

// Takes the id by value, because the coroutine's frame must keep it while the call is pending. The
// answer itself is dropped; a failed call comes out as an exception, which seedCredits() collects
// through qor::settle.
QCoro::Task<> grant(QString userId) {
  const QJsonObject args = grantArgs(userId);
  co_await SupabaseService::client().rpc(QStringLiteral("safe_credit_transfer"), args);
}

// An answer that is not a map becomes an empty object instead of a failure. The caller then still
// logs a line, with its counts read from absent fields.
QCoro::Task<QJsonObject> settleSponsors(QString seasonId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_season_id"), seasonId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_settle_season_sponsors"), args);
  co_return adminMap(answer).value_or(QJsonObject{});
}

// The order matters to the caller: load() takes the first row, the season that starts last, as the
// default choice. Limiting after sorting keeps the 20 latest rather than an arbitrary 20.
QCoro::Task<QList<QJsonObject>> recentSeasons() {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("seasons"))
                          .select(QStringLiteral("id, name, status"))
                          .order(QStringLiteral("start_date"), backend::Order::Desc)
                          .limit(20)
                          .execute();
  co_return adminList(result.data);
}

// Copies the whole log into the label each time and hides the label while the log is empty, so no
// blank line takes up room.
void syncLog(QLabel* view, const AdminTabsState& state) {
  view->setText(state.testLog());
  view->setVisible(!state.testLog().isEmpty());
}

}  // namespace

// The state is not owned and sync() reads it without a null check, so it must outlive the section.
// The log function is separate from the state, which leaves the caller to decide where the lines
// go.
SponsorSettleSection::SponsorSettleSection(std::function<void(QString)> log, AdminTabsState* state, QWidget* parent)
    : QWidget(parent), log_(std::move(log)), state_(state) {
  setObjectName(QStringLiteral("admin-sponsor-settle"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  l->addWidget(qorPlainLabel(QStringLiteral("Settle season sponsors"),
                             QorType::bodyStyle(QorColors::textPrimary(), 800)));
  l->addWidget(qorFlowLabel(
      QStringLiteral("Backup path for the season-completion trigger. Iterates every active sponsor not yet settled "
                     "for the chosen season; pays each whose satisfaction \u2265 50 (the rest depart). Idempotent."),
      QorType::captionStyle(QorColors::textMuted())));
  picker_ = qorDropDown(QStringLiteral("admin-sponsor-season"), 16);
  picker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // QComboBox emits activated when the user picks an entry, not when setCurrentIndex() is called.
  // That lets sync() move the selection without coming back through this handler.
  connect(picker_, &QComboBox::activated, this, [this](int index) {
    // The picker's entries are added in the order of seasons_, so the index serves for both. The
    // bounds check keeps the previous choice if the index has no season behind it.
    if (index >= 0 && index < seasons_.size()) chosen_ = seasons_[index].value(u"id").toString();
    sync();
  });
  l->addWidget(picker_);
  button_ = qorButton(QStringLiteral("Settle season sponsors"), QStringLiteral("settle-season-sponsors-btn"),
                      QorButtonKind::filled);
  ring_ = ringIn(button_, QStringLiteral("settle-season-sponsors-ring"));
  // The coroutines are static and receive this guarded pointer instead of using this, so they can
  // tell after a suspension whether the section still exists.
  QPointer<SponsorSettleSection> self(this);
  connect(button_, &QPushButton::clicked, this, [self] { startDetached(settle(self)); });
  l->addWidget(button_, 0, Qt::AlignLeft);
  connect(state_, &AdminTabsState::changed, this, [this] { sync(); });
  // With no seasons read yet, this first pass leaves the picker without a selection and the button
  // disabled until load() has set a choice.
  sync();
  startDetached(load(self));
}

// Runs once, from the constructor. A failed read is logged and leaves the list empty and the
// button disabled, as no season is chosen.
QCoro::Task<> SponsorSettleSection::load(QPointer<SponsorSettleSection> self) {
  // The qualifier is needed: inside the class, plain settle would name the member function that
  // settles sponsors.
  Settled<QList<QJsonObject>> read = co_await qor::settle(recentSeasons());
  // This has to precede each use of self, since the section may have been destroyed during the
  // read.
  if (!self) co_return;
  if (read.failure) {
    self->log_(QStringLiteral("Could not load the seasons. ") + friendlyErrorText(read.failure));
    co_return;
  }
  self->seasons_ = *read.value;
  // A choice that already exists is kept; otherwise the latest season is preselected.
  if (!self->chosen_ && !self->seasons_.isEmpty()) self->chosen_ = self->seasons_.first().value(u"id").toString();
  // Clearing and refilling a combo box can change its current index by itself. The sync() at the
  // end puts the selection back on chosen_.
  self->picker_->clear();
  for (const QJsonObject& s : self->seasons_)
    self->picker_->addItem(s.value(u"name").toString() + QStringLiteral(" \u00b7 ") + s.value(u"status").toString());
  self->sync();
}

// Derives the look of the controls from chosen_ and the shared flag, so it can be run at any time
// and as often as needed.
void SponsorSettleSection::sync() {
  // The choice is held as an id and turned into a position here. If the chosen id is that of the
  // third season, index becomes 2; with no choice, or an id not in the list, it stays -1, which
  // clears the selection.
  int index = -1;
  for (int i = 0; i < seasons_.size(); ++i)
    if (chosen_ && seasons_[i].value(u"id").toString() == *chosen_) index = i;
  if (picker_->currentIndex() != index) picker_->setCurrentIndex(index);
  const bool busy = state_->settling;
  picker_->setEnabled(!busy);
  // A season must be chosen as well, because settle() would return without doing anything.
  button_->setEnabled(!busy && chosen_.has_value());
  button_->setText(busy ? QString() : QStringLiteral("Settle season sponsors"));
  ring_->setVisible(busy);
}

// The flag is tested and set with no suspension in between, so a second click, even in another
// section on the same state, finds settling true and returns.
QCoro::Task<> SponsorSettleSection::settle(QPointer<SponsorSettleSection> self) {
  if (!self || !self->chosen_ || self->state_->settling) co_return;
  // The id is copied before the call, so a later change of the picker cannot alter which season is
  // settled or named in the log.
  const QString seasonId = *self->chosen_;
  QString seasonName = seasonId;
  for (const QJsonObject& s : self->seasons_)
    if (s.value(u"id").toString() == seasonId) seasonName = s.value(u"name").toString();
  // The state and the log function are taken out of the section because it may be gone when the
  // answer comes. From the call onwards self is not used, and the result is still logged.
  QPointer<AdminTabsState> state(self->state_);
  const std::function<void(QString)> log = self->log_;
  // Asks nothing: settling is idempotent (sponsors already settled are skipped).
  state->settling = true;
  // Comes after the flag is set, so that a sync() it leads to already sees the run as busy.
  state->touch();
  Settled<QJsonObject> done = co_await qor::settle(settleSponsors(seasonId));
  // A lost answer is a failure too, so it has to be tested before the plain failure branch, which
  // would report that the settlement failed when it may have gone through.
  if (done.failure && writeOutcomeUnknown(done.failure))
    log(QStringLiteral("Settling the season's sponsors: the answer was lost. Settling again is safe (sponsors already "
                       "settled are skipped): run it again to see the counts."));
  else if (done.failure)
    log(QStringLiteral("Settling the season's sponsors failed. ") + friendlyErrorText(done.failure));
  else
    log(QStringLiteral("Sponsors for %1 \u2192 settled=%2 skipped=%3 failed=%4")
            .arg(seasonId)
            .arg(adminInt(done.value->value(u"settled")))
            .arg(adminInt(done.value->value(u"skipped")))
            .arg(adminInt(done.value->value(u"failed"))));
  // Reached on success and on both kinds of failure. A flag left set would keep the button
  // disabled in each section that shares this state.
  if (state) {
    state->settling = false;
    state->touch();
  }
}

// Puts the grant card, the settlement card and the log into one scrolling column. Both tools write
// to the log of the same state, so their lines appear together at the bottom.
EconomyTab::EconomyTab(const AdminPartContext& context, QWidget* parent)
    : QWidget(parent), state_(&AdminTabsState::of(context.refresh)) {
  setObjectName(QStringLiteral("admin-economy-tab"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  const QString amount = formatCredits(double(kTestCreditGrant));
  const QString title = QStringLiteral("Grant ") + amount + QStringLiteral(" test credits");

  QFrame* seedCard = toolCard(QStringLiteral("admin-seed-card"));
  auto* sl = new QVBoxLayout(seedCard);
  sl->setContentsMargins(16, 12, 16, 12);
  sl->setSpacing(6);
  sl->addWidget(qorPlainLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 800)));
  sl->addWidget(qorFlowLabel(
      QStringLiteral("Mint ") + amount + QStringLiteral(" into the current user's free-agent pouch via credit_transfer."),
      QorType::captionStyle(QorColors::textMuted())));
  seed_ = qorButton(title, QStringLiteral("seed-credits"), QorButtonKind::filled);
  seedRing_ = ringIn(seed_, QStringLiteral("seed-credits-ring"));
  QPointer<EconomyTab> self(this);
  connect(seed_, &QPushButton::clicked, this, [self] { startDetached(seedCredits(self)); });
  sl->addWidget(seed_, 0, Qt::AlignLeft);

  QFrame* settleCard = toolCard(QStringLiteral("admin-settle-card"));
  auto* tl = new QVBoxLayout(settleCard);
  tl->setContentsMargins(16, 12, 16, 12);
  // The section's settle() copies this logger and may call it late, so it holds a guarded pointer
  // and drops the line if the state is gone.
  QPointer<AdminTabsState> state(state_);
  tl->addWidget(new SponsorSettleSection(
      [state](QString line) {
        if (state) state->log(line);
      },
      state_));

  log_ = logView(QStringLiteral("admin-test-log"));
  auto* logBox = new QorTintedBox(log_, {.fill = [] { return QorColors::background(); },
                                         .border = [] { return QorColors::border(); },
                                         .radius = 8,
                                         .padding = {12, 10, 12, 10}});
  logBox->setObjectName(QStringLiteral("admin-test-log-box"));

  outer->addWidget(adminScrollView({toolLabel(QStringLiteral("ECONOMY SEED TOOLS")), seedCard,
                                    toolLabel(QStringLiteral("SPONSOR SETTLE")), settleCard, logBox}));
  connect(state_, &AdminTabsState::changed, this, [this] { sync(); });
  // A grant may already be running on this state when the tab is built, so the button must take
  // its busy look now rather than at the next change.
  sync();
}

// Sets the button and the log from the state alone. The button text is emptied during a grant to
// make room for the ring and built again afterwards.
void EconomyTab::sync() {
  seed_->setEnabled(!state_->seeding);
  seed_->setText(state_->seeding ? QString()
                                 : QStringLiteral("Grant ") + formatCredits(double(kTestCreditGrant)) +
                                       QStringLiteral(" test credits"));
  seedRing_->setVisible(state_->seeding);
  syncLog(log_, *state_);
  // Hiding the label alone would leave an empty framed box, so its parent is hidden with it.
  if (QWidget* box = log_->parentWidget()) box->setVisible(!state_->testLog().isEmpty());
}

// Reads the pouch, grants, and after a lost answer reads the pouch again to find out whether the
// credits arrived. As in the settlement, the flag is set before the first suspension, so two quick
// clicks cannot both mint.
QCoro::Task<> EconomyTab::seedCredits(QPointer<EconomyTab> self) {
  if (!self || self->state_->seeding) co_return;
  QPointer<AdminTabsState> state(self->state_);
  state->seeding = true;
  state->touch();
  // Read once and used for the grant and both balance reads, so that all three concern the same
  // user even if the sign-in changes meanwhile.
  const std::optional<QString> userId = CurrentUserId::instance().value();
  if (!userId) {
    state->log(QStringLiteral("[ERR] not signed in"));
  } else {
    // The pouch before the grant: a lost answer is then read off the balance
    // rather than guessed (a second grant mints another 10,000).
    Settled<qint64> before = co_await qor::settle(AdminService::instance().creditBalance(kPouch, *userId));
    Settled<void> done = co_await qor::settle(grant(*userId));
    // Held apart from done because a balance that proves the grant clears it below, which turns
    // the lost answer into a success.
    std::exception_ptr failure = done.failure;
    bool unknown = false;
    if (failure && writeOutcomeUnknown(failure)) {
      // Stays true unless both balance reads succeed: without the earlier figure there is nothing
      // to compare the later one with.
      unknown = true;
      if (!before.failure) {
        Settled<qint64> after = co_await qor::settle(AdminService::instance().creditBalance(kPouch, *userId));
        if (!after.failure) {
          unknown = false;
          // With 2,500 before, the pouch must hold at least 12,500 to count as granted. Reading
          // 12,500 clears the failure; reading 2,500 keeps it, and the log then says the credits
          // did not arrive. The comparison is not for equality, so other income in between does
          // not hide the grant.
          if (*after.value >= *before.value + kTestCreditGrant) failure = nullptr;
        }
      }
    }
    // The state is checked again because it may have been destroyed during the awaits above.
    if (state) {
      if (!failure) {
        startDetached(PostHogService::adminSeedAction());
        state->log(QStringLiteral("[OK] ") + formatCredits(double(kTestCreditGrant)) + QStringLiteral(" minted to ") +
                   *userId);
      } else if (unknown) {
        state->log(QStringLiteral("[ERR] credits: the answer was lost and the pouch could not be read. Check the "
                                  "pouch before granting again."));
      } else if (writeOutcomeUnknown(failure)) {
        // Here both balance reads succeeded and the pouch had grown by less than the grant, which
        // is why the line can invite another try.
        state->log(QStringLiteral("[ERR] credits: the answer was lost and the credits did not arrive. Grant again."));
      } else {
        state->log(QStringLiteral("[ERR] credits: ") + friendlyErrorText(failure));
      }
    }
  }
  // Also reached when nobody is signed in, so the flag set at the start is cleared on that path as
  // well.
  if (state) {
    state->seeding = false;
    state->touch();
  }
}

// Reuses the settlement section outside the economy tab. With the same state, a run started in one
// view shows as busy in the other, and its line appears in both logs.
QWidget* buildSeasonMoneyView(const AdminPartContext& context) {
  AdminTabsState* state = &AdminTabsState::of(context.refresh);
  QPointer<AdminTabsState> held(state);
  auto* section = new SponsorSettleSection(
      [held](QString line) {
        if (held) held->log(line);
      },
      state);
  auto* card = new AdminCard({.title = QStringLiteral("Sponsor settle"),
                              .icon = kHandshake,
                              .detail = QStringLiteral("Pays each team its sponsor money for a finished season. Run it "
                                                       "once per season, after the last stage is scored."),
                              .body = section,
                              .key = QStringLiteral("admin-season-money-card")});
  QLabel* log = logView(QStringLiteral("admin-season-money-log"));
  // The label is the connection's context object, so the connection ends when the label is deleted
  // and the lambda cannot reach a dead label. The raw state pointer is also the sender, so it
  // exists whenever the signal fires.
  QObject::connect(state, &AdminTabsState::changed, log, [log, state] { syncLog(log, *state); });
  // Shows lines logged before this view was built, which no signal will announce again.
  syncLog(log, *state);
  return adminScrollView({card, log});
}

// Needs no admin state: the view is static apart from its button.
QWidget* buildAnalyticsView() {
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("admin-analytics"));
  auto* l = new QVBoxLayout(holder);
  l->setContentsMargins(24, 32, 24, 32);
  l->setSpacing(12);
  // This stretch and the one after the button share the spare height, which centres the content
  // vertically.
  l->addStretch();
  l->addWidget(new MaterialIconView(kAnalytics, 48, QorColors::primary()), 0, Qt::AlignHCenter);
  l->addWidget(qorPlainLabel(QStringLiteral("PostHog Analytics"), QorType::titleStyle(QorColors::textPrimary(), 800)),
               0, Qt::AlignHCenter);
  QLabel* text = qorFlowLabel(QStringLiteral("Embedded analytics is available on Android, iOS, and macOS. On this "
                                             "platform, open the dashboard in your browser."),
                              QorType::bodyStyle(QorColors::textMuted()));
  text->setAlignment(Qt::AlignHCenter);
  l->addWidget(text);
  // The address is read once, when the view is built, and copied into the click handler.
  const QUrl url(BuildSettings::current().analyticsDashboardUrl);
  QPushButton* open = qorButton(QStringLiteral("Open PostHog dashboard"), QStringLiteral("open-posthog-btn"),
                                QorButtonKind::outlined, QorButtonTone::accent, kOpenInNew);
  // Always enabled: the outside-link rule decides what opens.
  QObject::connect(open, &QPushButton::clicked, open,
                   [open, url] { openOutsideLink(open->window(), url, QStringLiteral("the dashboard")); });
  l->addWidget(open, 0, Qt::AlignHCenter);
  l->addStretch();
  auto* scroll = new QScrollArea;
  // Lets the holder grow to the size of the viewport. Without it the holder would keep its own
  // size and the stretches would have no height to share.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The scroll area takes ownership of the holder, so the caller has just the returned widget to
  // place.
  scroll->setWidget(holder);
  return scroll;
}

}  // namespace qor
