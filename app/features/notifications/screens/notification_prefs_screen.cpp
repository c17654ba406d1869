/*
 * Shows the user's notification preferences as switches, with the pop-up choices and the
 * registered devices below them. stored_ is the row last read or saved, pending_ the queue of
 * changes not yet saved, and shown_ the first with the second applied, which is what the switches
 * display. A click goes through update() into the queue, and runSaves() works it off one save at a
 * time. buildBody() makes the whole page for the current load state, while pop-ups and devices
 * have layouts of their own that can be refilled alone. The coroutines are static with a guarded
 * pointer, and generation counters drop reads that were overtaken.
 */
#include "app/features/notifications/screens/notification_prefs_screen.h"

#include "app/core/analytics/push_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/moments/pop_up_prefs.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/last_seen.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kIconError = 0xe000;     // error
constexpr char16_t kIconInbox = 0xe156;     // inbox
constexpr char16_t kIconPhone = 0xe32c;     // smartphone
constexpr char16_t kIconIphone = 0xe325;    // phone_iphone
constexpr char16_t kIconDesktop = 0xe30c;   // desktop_windows
constexpr char16_t kIconGlobe = 0xe80b;     // public
constexpr char16_t kIconDevices = 0xe1b1;   // devices
constexpr char16_t kIconClose = 0xe5cd;     // close
constexpr char16_t kIconDownload = 0xe2c4;  // file_download

// Points at string literals, so nothing is owned or freed; buildPopUps() converts them from UTF-8.
struct PopUpTexts {
  const char* title;
  const char* description;
};

PopUpTexts popUpTexts(PopUpKind kind) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new kind. Until it has a case here, its row would get an empty title and description.
  switch (kind) {
    case PopUpKind::offers:
      return {"Offers", "Contract, counter and renewal offers as they arrive"};
    case PopUpKind::lineup:
      return {"Line-ups", "Published line-ups, your start or reserve place and ZRL asks"};
    case PopUpKind::raceStart:
      return {"Race start", "The start lights and a race going live"};
    case PopUpKind::results:
      return {"Results", "Your place, the team's result, podiums and standings moves"};
    case PopUpKind::teamMessages:
      return {"Team messages", "New mail from your team and the league"};
  }
  return {"", ""};
}

// The match is exact and case-sensitive: "ios" gets its own icon, while "iOS" or an unknown
// platform gets the general devices icon.
char16_t platformIcon(const QString& platform) {
  if (platform == u"android") return kIconPhone;
  if (platform == u"ios") return kIconIphone;
  if (platform == u"windows") return kIconDesktop;
  if (platform == u"web") return kIconGlobe;
  return kIconDevices;
}

QLabel* sectionHeading(const QString& text) {
  QorTextStyle style = QorType::captionStyle(QorColors::primary(), 700);
  // Letter spacing goes with the capitals made below, so callers can pass headings in normal case.
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  QLabel* label = qorPlainLabel(text.toUpper(), style);
  label->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s4);
  return label;
}

// A title over a subtitle, and under them, when given, a note with a small
// inbox icon in the primary colour.
QVBoxLayout* rowTexts(const QString& title, const QString& subtitle, const QString& note) {
  // Made without a parent: the caller must add it to a row's layout, which then takes over the
  // layout and the labels in it.
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* t = qorFlowLabel(title, QorType::bodyStyle(std::nullopt, 600));
  texts->addWidget(t);
  texts->addWidget(qorFlowLabel(subtitle, QorType::captionStyle(QorColors::textSecondary())));
  if (!note.isEmpty()) {
    auto* line = new QHBoxLayout;
    line->setSpacing(QorSpace::s4);
    // Aligned to the top so the icon stays beside the first line when the note wraps.
    line->addWidget(new QorIconGlyph(kIconInbox, 14, QorColors::primary()), 0, Qt::AlignTop);
    line->addWidget(qorFlowLabel(note, QorType::captionStyle(QorColors::primary())), 1);
    texts->addLayout(line);
  }
  return texts;
}

QWidget* switchRow(QorSwitch* toggle, const QString& title, const QString& subtitle, const QString& note = {}) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, QorSpace::s4, 0, QorSpace::s4);
  h->addLayout(rowTexts(title, subtitle, note), 1);
  // The title is a separate label, so the switch needs the name itself for a screen reader to say
  // what it controls.
  toggle->setAccessibleName(title);
  h->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

// Reads the field that withChange() writes for the same switch; a new switch needs a case in both.
// For the mute switches, on means muted.
bool valueOf(const NotificationPrefs& p, NotificationSwitch which) {
  switch (which) {
    case NotificationSwitch::inApp:
      return p.inAppEnabled;
    case NotificationSwitch::push:
      return p.pushEnabled;
    case NotificationSwitch::muteDm:
      return p.muteDm;
    case NotificationSwitch::muteRace:
      return p.muteRaceLifecycle;
    case NotificationSwitch::muteTeam:
      return p.muteTeam;
  }
  return false;
}

// Returns a changed copy with one field set in the change and leaves p as it was, which lets
// runSaves() work out a target without touching stored_ until the save succeeds.
NotificationPrefs withChange(const NotificationPrefs& p, NotificationSwitch which, bool value) {
  NotificationPrefs::Change c;
  switch (which) {
    case NotificationSwitch::inApp:
      c.inAppEnabled = value;
      break;
    case NotificationSwitch::push:
      c.pushEnabled = value;
      break;
    case NotificationSwitch::muteDm:
      c.muteDm = value;
      break;
    case NotificationSwitch::muteRace:
      c.muteRaceLifecycle = value;
      break;
    case NotificationSwitch::muteTeam:
      c.muteTeam = value;
      break;
  }
  return p.copyWith(c);
}

// Handles direct widgets and one level of nested layouts, which covers the rows added here, since
// they are single widgets. takeAt() hands the item over to the caller, so each one is deleted
// after its contents.
void clearLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    // Deleted later, not at once, because the call can come from inside one of these widgets: the
    // device error view's retry leads here through buildDevices() while its own handler is still
    // running.
    if (QWidget* w = item->widget()) w->deleteLater();
    if (QLayout* l = item->layout()) {
      while (QLayoutItem* inner = l->takeAt(0)) {
        if (QWidget* w = inner->widget()) w->deleteLater();
        delete inner;
      }
    }
    delete item;
  }
}

}  // namespace

// Hands out a reference to one function shared by the whole process, so it can be replaced;
// update() skips the question when it is empty.
std::function<void()>& NotificationPrefsScreen::permissionAsker() {
  static std::function<void()> ask = [] { startDetached(PushService::instance().requestPermissionNow()); };
  return ask;
}

NotificationPrefsScreen::NotificationPrefsScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("notification-prefs-screen"));
  auto* content = new QWidget;
  column_ = new QVBoxLayout(content);
  column_->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s32);
  column_->setSpacing(0);
  QorTextStyle title = QorType::titleStyle(QorColors::textPrimary(), 800);
  title.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
  column_->addWidget(qorPlainLabel(QStringLiteral("NOTIFICATIONS"), title, QStringLiteral("notifications-title")));
  column_->addSpacing(QorSpace::s8);
  // This stretch has to stay the last item, because takeBody() inserts the body just before it.
  column_->addStretch(1);
  fillWithScrollingPage(this, content);
  // Connected before the read below is started, so a change that the read makes also rebuilds the
  // pop-up switches.
  connect(&PopUpPrefs::instance().off(), &Notifier::changed, this, [this] { buildPopUps(); });
  startDetached(PopUpPrefs::instance().load());
  load();
}

NotificationPrefsScreen::~NotificationPrefsScreen() = default;

// Used for the first read and for Retry. The old failure is cleared and the page drawn first, so
// the spinner shows while the read runs.
void NotificationPrefsScreen::load() {
  loading_ = true;
  loadError_ = nullptr;
  buildBody();
  startDetached(runLoad(QPointer<NotificationPrefsScreen>(this)));
}

QCoro::Task<> NotificationPrefsScreen::runLoad(QPointer<NotificationPrefsScreen> self) {
  // If a second load starts while the first is waiting, the counter goes from 1 to 2; the first
  // then finds 1 != 2 and leaves the page alone. self is used unchecked here because nothing has
  // been awaited yet.
  const int generation = ++self->loadGeneration_;
  QCoro::Task<NotificationPrefs> reading = NotificationPrefsService::load();
  // settle() hands a failure back as a value, so the error can be stored for buildBody() to show.
  Settled<NotificationPrefs> read = co_await settle(std::move(reading));
  if (!self || generation != self->loadGeneration_) co_return;
  self->loading_ = false;
  if (read.failure) {
    self->loadError_ = read.failure;
  } else {
    // After a good read stored_ and shown_ are equal and nothing is queued, the state that
    // update() builds on.
    self->stored_ = *read.value;
    self->pending_.clear();
    self->shown_ = *read.value;
  }
  self->buildBody();
}

QWidget* NotificationPrefsScreen::takeBody() {
  if (body_) {
    column_->removeWidget(body_);
    body_->deleteLater();
  }
  body_ = new QWidget;
  column_->insertWidget(column_->count() - 1, body_);
  // These all point into the old body, which is about to be deleted. They must be reset here,
  // because buildPopUps(), buildDevices(), showDevices() and setSaving() rely on null to know that
  // a part is absent.
  switches_.clear();
  popUps_ = nullptr;
  devices_ = nullptr;
  savingSpinner_ = nullptr;
  return body_;
}

// Draws one of three pages: the spinner, the error with Retry, or the preferences. The first two
// return early and leave popUps_ and devices_ null, so a pop-up change arriving meanwhile has
// nothing to rebuild.
void NotificationPrefsScreen::buildBody() {
  QWidget* body = takeBody();
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  if (loading_) {
    v->addSpacing(QorSpace::s32);
    auto* spinner = new QorSpinner(46);
    spinner->setObjectName(QStringLiteral("notification-prefs-loading"));
    v->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  if (loadError_ || !shown_) {
    v->addSpacing(QorSpace::s32);
    v->addWidget(new QorIconGlyph(kIconError, 40, QorColors::error()), 0, Qt::AlignHCenter);
    QLabel* text = qorFlowLabel(
        loadErrorText(loadError_, QStringLiteral("Could not load your preferences. ") + friendlyErrorText(loadError_)),
        QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("notification-prefs-error"));
    text->setAlignment(Qt::AlignCenter);
    v->addWidget(text);
    QPushButton* retry =
        qorButton(QStringLiteral("Retry"), QStringLiteral("notification-prefs-retry"), QorButtonKind::text);
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    v->addWidget(retry, 0, Qt::AlignHCenter);
    return;
  }
  const auto addSwitch = [this, v](NotificationSwitch which, const QString& key, const QString& title,
                                   const QString& subtitle, const QString& note = {}) {
    auto* toggle = new QorSwitch;
    toggle->setObjectName(key);
    // Set before the signal is connected, so building the row cannot call update().
    toggle->setChecked(valueOf(*shown_, which));
    connect(toggle, &QorSwitch::clicked, this, [this, which](bool on) { update(which, on); });
    // Kept so that applyShown() can correct the switches later without rebuilding the page.
    switches_.append({which, toggle});
    v->addWidget(switchRow(toggle, title, subtitle, note));
  };
  v->addWidget(sectionHeading(QStringLiteral("Delivery")));
  addSwitch(NotificationSwitch::inApp, QStringLiteral("prefs-in-app"), QStringLiteral("In-app notifications"),
            QStringLiteral("The Mail badge and new-mail alerts"));
  addSwitch(NotificationSwitch::push, QStringLiteral("prefs-push"), QStringLiteral("Push notifications"),
            QStringLiteral("Mobile and desktop alerts"));
  v->addWidget(sectionHeading(QStringLiteral("Mute")));
  addSwitch(NotificationSwitch::muteDm, QStringLiteral("prefs-mute-dm"), QStringLiteral("Direct messages"),
            QStringLiteral("New messages from other riders"));
  addSwitch(NotificationSwitch::muteRace, QStringLiteral("prefs-mute-race"), QStringLiteral("Race updates"),
            QStringLiteral("Line-ups open, racing, results, cancellations"));
  v->addWidget(sectionHeading(QStringLiteral("Always in Mail")));
  addSwitch(NotificationSwitch::muteTeam, QStringLiteral("prefs-mute-team"), QStringLiteral("Team, contracts & league"),
            QStringLiteral("Transfer offers and decisions, renewal offers, applications, budget alerts, season and "
                           "League Office news, team events, and ZRL availability asks and call-ups"),
            QStringLiteral("Always in Mail — mute stops push and Discord only"));
  // Exports have no preference, so a plain icon stands where the other rows have their switch.
  auto* exports = new QWidget;
  auto* eh = new QHBoxLayout(exports);
  eh->setContentsMargins(0, QorSpace::s4, 0, QorSpace::s4);
  eh->addLayout(rowTexts(QStringLiteral("Data exports"), QStringLiteral("Your data export is ready"),
                         QStringLiteral("Always in Mail and always delivered")),
                1);
  eh->addWidget(new QorIconGlyph(kIconDownload, 20, QorColors::textSecondary()), 0, Qt::AlignVCenter);
  v->addWidget(exports);

  v->addWidget(sectionHeading(QStringLiteral("Pop-ups in the app")));
  v->addWidget(qorFlowLabel(QStringLiteral("What may pop up, play a sound or show a desktop or phone alert while the "
                                           "app is open. Saved on this device. The news still reaches Mail and the "
                                           "page it belongs to."),
                            QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("prefs-popups-intro")));
  v->addSpacing(QorSpace::s4);
  // Must be set before buildPopUps() is called, since that returns at once while popUps_ is null.
  popUps_ = new QVBoxLayout;
  popUps_->setSpacing(0);
  v->addLayout(popUps_);
  buildPopUps();

  v->addWidget(sectionHeading(QStringLiteral("Devices")));
  devices_ = new QVBoxLayout;
  devices_->setSpacing(0);
  v->addLayout(devices_);
  v->addSpacing(QorSpace::s16);
  auto* spinner = new QorSpinner(22, std::nullopt, true);
  spinner->setObjectName(QStringLiteral("notification-prefs-saving"));
  // Starts from saving_ so that a newly built page reflects a save already in progress.
  spinner->setVisible(saving_);
  savingSpinner_ = spinner;
  v->addWidget(spinner, 0, Qt::AlignHCenter);
  buildDevices();
}

// Runs when the body is built and again whenever PopUpPrefs reports a change, so the switches are
// made from the current choices each time.
void NotificationPrefsScreen::buildPopUps() {
  if (!popUps_) return;
  clearLayout(popUps_);
  for (PopUpKind kind : allPopUpKinds()) {
    const PopUpTexts texts = popUpTexts(kind);
    auto* toggle = new QorSwitch;
    toggle->setObjectName(QStringLiteral("prefs-popup-") + popUpKindName(kind));
    toggle->setChecked(PopUpPrefs::instance().allows(kind));
    connect(toggle, &QorSwitch::clicked, this, [this, kind](bool on) {
      // Pop-up choices go straight to PopUpPrefs and bypass pending_ and runSaves(), which handle
      // the NotificationPrefs row alone.
      startDetached(PopUpPrefs::instance().set(kind, on));
      QorMoments::fire(this, moment::settingToggled);
    });
    popUps_->addWidget(switchRow(toggle, QString::fromUtf8(texts.title), QString::fromUtf8(texts.description)));
  }
}

void NotificationPrefsScreen::buildDevices() {
  if (!devices_) return;
  // Each call outdates the reads before it; the number travels with the read, and showDevices()
  // compares it when the answer arrives.
  const int generation = ++devicesGeneration_;
  clearLayout(devices_);
  auto* spinner = new QorSpinner(22, std::nullopt, true);
  spinner->setObjectName(QStringLiteral("notification-devices-loading"));
  devices_->addWidget(spinner, 0, Qt::AlignLeft);
  startDetached(readDevices(QPointer<NotificationPrefsScreen>(this), generation));
}

// Passes success and failure alike to showDevices(), which decides whether the answer is still
// wanted.
QCoro::Task<> NotificationPrefsScreen::readDevices(QPointer<NotificationPrefsScreen> self, int generation) {
  QCoro::Task<QList<NotificationDevice>> reading = NotificationDevicesService::instance().list();
  Settled<QList<NotificationDevice>> read = co_await settle(std::move(reading));
  if (!self) co_return;
  self->showDevices(generation, read.value, read.failure);
}

void NotificationPrefsScreen::showDevices(int generation, std::optional<QList<NotificationDevice>> devices,
                                          std::exception_ptr error) {
  // Only the newest read fills the section.
  if (generation != devicesGeneration_ || !devices_) return;
  // Takes away the spinner that buildDevices() put there.
  clearLayout(devices_);
  if (error || !devices) {
    // The retry callback starts a fresh read through buildDevices(), which also removes this view.
    auto* failed = new LoadErrorView(
        error, QStringLiteral("your devices"), [this] { buildDevices(); }, true);
    failed->setObjectName(QStringLiteral("notification-devices-error"));
    devices_->addWidget(failed);
    return;
  }
  if (devices->isEmpty()) {
    devices_->addWidget(qorFlowLabel(QStringLiteral("Mobile devices appear here after first sign-in on the app."),
                                     QorType::captionStyle(QorColors::textSecondary()),
                                     QStringLiteral("notification-devices-empty")));
    return;
  }
  // Taken once, so the ages in all rows are measured from the same moment.
  const QDateTime now = clock().nowDateTime();
  for (const NotificationDevice& d : *devices) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("notification-device-") + d.id);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, QorSpace::s4, 0, QorSpace::s4);
    h->setSpacing(QorSpace::s12);
    h->addWidget(new QorIconGlyph(platformIcon(d.platform), 24, QorColors::textSecondary()), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A missing or empty label falls back to the platform text, so a device without a label on
    // "android" is titled "android".
    QLabel* title = qorPlainLabel(d.label && !d.label->isEmpty() ? *d.label : d.platform,
                                  QorType::bodyStyle(std::nullopt, 600), QStringLiteral("notification-device-title"));
    // Lets the layout disregard the text's width, so a long device name cannot push the remove
    // button out of the row.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    texts->addWidget(qorPlainLabel(QStringLiteral("Last seen ") + timeAgoText(d.lastSeenAt, now),
                                   QorType::captionStyle(QorColors::textSecondary()),
                                   QStringLiteral("notification-device-seen")));
    h->addLayout(texts, 1);
    auto* remove = new QPushButton;
    remove->setObjectName(QStringLiteral("notification-device-remove"));
    remove->setFlat(true);
    remove->setCursor(Qt::PointingHandCursor);
    // The icon is 20 wide, so the larger minimum gives a finger enough to hit.
    remove->setMinimumSize(44, 44);
    setMaterialButtonIcon(remove, kIconClose, 20, QorColors::textSecondary());
    setPlainToolTip(remove, QStringLiteral("Remove this device"));
    remove->setAccessibleName(QStringLiteral("Remove this device"));
    // Copied because d refers into a list that is gone by the time the button is clicked.
    const QString id = d.id;
    connect(remove, &QPushButton::clicked, this, [this, remove, id] {
      // Disabled at once so a second click cannot start another removal of the same device; a
      // failure enables it again, and a success replaces the row.
      remove->setEnabled(false);
      startDetached(removeDevice(QPointer<NotificationPrefsScreen>(this), id));
    });
    h->addWidget(remove, 0, Qt::AlignVCenter);
    devices_->addWidget(row);
  }
}

// The id is taken by value, so it lives in the coroutine for as long as the removal runs.
QCoro::Task<> NotificationPrefsScreen::removeDevice(QPointer<NotificationPrefsScreen> self, QString id) {
  QCoro::Task<> removing = NotificationDevicesService::instance().remove(id);
  Settled<> removed = co_await settle(std::move(removing));
  if (!self) co_return;
  if (removed.failure) {
    showSnackBar(self, QStringLiteral("Could not remove it. ") + friendlyErrorText(removed.failure));
    // The list stays; its buttons come back.
    for (QPushButton* b : self->findChildren<QPushButton*>(QStringLiteral("notification-device-remove")))
      b->setEnabled(true);
    co_return;
  }
  // The list is read again instead of dropping one row, so it shows what the service now holds.
  self->buildDevices();
}

// The switch shows its new value before anything is saved. The change is queued first, and a click
// made during a save only adds to the queue, so no two saves overlap.
void NotificationPrefsScreen::update(NotificationSwitch which, bool value) {
  if (!shown_ || !stored_) return;
  pending_.append({which, value});
  shown_ = withChange(*shown_, which, value);
  // Asked only when push is being turned on, and without waiting for the save.
  if (which == NotificationSwitch::push && value && permissionAsker()) permissionAsker()();
  applyShown();
  if (saving_) return;  // the running save takes this one up next
  // Set before the coroutine starts, so a further click sees a running save and does not start a
  // second one.
  setSaving(true);
  startDetached(runSaves(QPointer<NotificationPrefsScreen>(this)));
}

// Saves the queue in click order. Suppose push and muteDm are stored as off and both are clicked
// on. If the push save fails, stored_ keeps push off, the next target is push off with muteDm on,
// and the push switch falls back while muteDm stays on.
QCoro::Task<> NotificationPrefsScreen::runSaves(QPointer<NotificationPrefsScreen> self) {
  while (self && !self->pending_.isEmpty()) {
    const Change change = self->pending_.first();
    // Built on stored_, not shown_, so a save carries one change and does not slip in others still
    // waiting or one that has failed.
    const NotificationPrefs target = withChange(*self->stored_, change.which, change.value);
    QCoro::Task<> saving = NotificationPrefsService::save(target);
    Settled<> saved = co_await settle(std::move(saving));
    if (!self) co_return;
    // Removed on failure too; otherwise the loop would try the same change forever. Clicks made
    // during the wait were appended behind it, so the first entry is still this one.
    self->pending_.removeFirst();
    if (saved.failure) {
      showSnackBar(self, QStringLiteral("Could not save. ") + friendlyErrorText(saved.failure));
    } else {
      self->stored_ = target;
      QorMoments::fire(self, moment::settingToggled);
    }
    // What stands: the stored row with the changes still to save.
    NotificationPrefs shown = *self->stored_;
    for (const Change& c : std::as_const(self->pending_)) shown = withChange(shown, c.which, c.value);
    // Applying the rest of the queue in order keeps later clicks visible: for the same switch
    // clicked on and then off, the off stands.
    self->shown_ = shown;
    self->applyShown();
  }
  // No wait lies between the last look at the queue and this line, so a click cannot add a change
  // that nobody saves.
  if (self) self->setSaving(false);
}

// Moves the existing switches to shown_ in place, both right after a click and after each save,
// when a failed change has to flip back.
void NotificationPrefsScreen::applyShown() {
  if (!shown_) return;
  for (const auto& [which, toggle] : std::as_const(switches_))
    if (toggle) toggle->setChecked(valueOf(*shown_, which));
}

void NotificationPrefsScreen::setSaving(bool on) {
  // Kept apart from the spinner, which may not exist, because update() decides by this flag
  // whether to start a save run.
  saving_ = on;
  if (savingSpinner_) savingSpinner_->setVisible(on);
}

}  // namespace qor
