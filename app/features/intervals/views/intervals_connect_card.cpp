/*
 * Lets a rider link, sync, share and unlink the training service, and shows how that link stands.
 * phase_ picks the view that body() builds, and rebuild() replaces the old widgets with new ones
 * made from the fields, so a step sets its fields first and then calls rebuild() or setBusy(). The
 * network steps are static coroutines that hold a QPointer to the card and test it after each
 * wait, because the card may be deleted meanwhile. busy_ keeps connect, sync, disconnect and
 * sharing changes from overlapping. reload() turns a status read into phase_ and status_.
 */
#include "app/features/intervals/views/intervals_connect_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/rider/intervals_service.h"
#include "app/core/rider/intervals_site.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/base/notifier.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kOpenInNew = 0xe89e;  // open_in_new

QString service() { return intervalsServiceName(); }

// Shared by the status line and the sync notice, so both use the same words for a key that no
// longer works.
QString keyStoppedWorking() { return QStringLiteral("Your key stopped working — paste a new one"); }
QString syncPaused() {
  return QStringLiteral("Syncing is paused while Qorvane Dizuro fixes a problem on our side — nothing to do for you.");
}
// The fallback for error codes other than "invalid_key" and "decrypt_failed", so a code this card
// does not know still gets a line.
QString unreachable() { return QStringLiteral("Couldn't reach ") + service() + QStringLiteral(" — we'll try again"); }

// Used twice: as the expanded text of the share box in the connect form and as the text of the
// dialog that turns sharing on. A change here changes what the rider agrees to in both places.
QString shareTerms() {
  return QStringLiteral(
      "Your Qorvane Dizuro fitness and fatigue will come from your Intervals training instead of your races. Everyone "
      "in the league can see those two numbers and your weekly fitness chart. Your team's officers can also see your "
      "synced training days, form curve, activities (including heart rate) and power profile. Turn it off any time: "
      "sharing stops immediately and your fitness goes back to what it was before you turned it on.");
}

// The backend answered, but sharing did not become what was asked.

QLabel* muted(const QString& text, const QString& key = {}) {
  return qorFlowLabel(text, QorType::bodyStyle(QorColors::textMuted()), key);
}

QLabel* coloured(const QString& text, const QColor& color, const QString& key) {
  return qorFlowLabel(text, QorType::bodyStyle(color), key);
}

// An empty name counts as no name. With the id "42" and a missing or empty name the result is
// "athlete 42".
QString nameOf(const std::optional<QString>& name, const QString& id) {
  if (name && !name->isEmpty()) return *name;
  return QStringLiteral("athlete ") + id;
}

// What the rider reads for a step that failed: the refusal's own text, else
// the step's lead and the friendly text.
QString failureLine(const std::exception_ptr& failure, const QString& lead) {
  // An exception_ptr can only be examined by rethrowing it. It must not be null here, so callers
  // come only after they have seen a failure.
  try {
    std::rethrow_exception(failure);
  } catch (const IntervalsException& e) {
    return e.message();
  } catch (...) {
  }
  // Reached for anything that is not an IntervalsException. The lead is joined as it stands, so
  // each caller ends it with a space, as in "Could not sync. ".
  return lead + friendlyErrorText(failure);
}

// A yes-or-no dialog; true only for the filled button.
QorModal::Builder askDialog(QString key, QString title, QString text, QString no, QString yes, QString yesKey,
                            bool scrolling) {
  // The key is copied while the other texts are moved. The "no" text is not among the arguments of
  // keyed(), so it is set on the result afterwards.
  ConfirmDialogTexts texts = ConfirmDialogTexts::keyed(std::move(title), std::move(text), std::move(yes), key, std::move(yesKey));
  texts.no = std::move(no);
  ConfirmDialogOptions options;
  options.scrollingText = scrolling;
  return qorConfirmDialog(std::move(texts), std::move(options));
}

}  // namespace

bool openIntervalsUrl(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString host = url.host().toLower();
  if (!url.isValid() || url.scheme().toLower() != u"https" || !url.userInfo().isEmpty() ||
      (host != intervalsSiteHost() && host != QStringLiteral("www.") + intervalsSiteHost()))
    return false;
  return launchUrl(url);
}

IntervalsConnectCard::IntervalsConnectCard(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  api_ = options_.api ? options_.api : &SupabaseIntervalsService::instance();
  // A caller may pass an empty function, and calling an empty std::function throws. After this
  // line whereIsMyKey() can call openUrl without a test.
  if (!options_.openUrl) options_.openUrl = &openIntervalsUrl;
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // Made once, here, and not in body(): a field created per rebuild would lose the typed key
  // whenever the card redraws, for instance when "Read what you agree to" is tapped.
  keyField_ = new QLineEdit(this);
  keyField_->setObjectName(QStringLiteral("iv-key-field"));
  keyField_->setEchoMode(QLineEdit::Password);
  keyField_->setPlaceholderText(service() + QStringLiteral(" API key"));
  keyField_->setAccessibleName(service() + QStringLiteral(" API key"));
  // No autocompletion, no suggestions, no input-method memory of a secret.
  keyField_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                 Qt::ImhNoAutoUppercase);
  keyField_->setContextMenuPolicy(Qt::NoContextMenu);
  keyField_->hide();
  // Return in the field takes the same path as the main button. The busy test keeps a second
  // Return from starting another connect while one is running.
  connect(keyField_, &QLineEdit::returnPressed, this, [this] {
    if (!busy_) connectPressed();
  });
  // The first build runs with phase_ at loading, so the spinner is in place before the status read
  // starts below.
  rebuild();
  // Another palette: the texts take its colours (what was typed stays).
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  startDetached(runLoad(QPointer<IntervalsConnectCard>(this)));
}

IntervalsConnectCard::~IntervalsConnectCard() {
  // The field is a descendant of the card wherever rebuild() last placed it, and Qt deletes child
  // widgets only after this body has run, so the pointer is still valid here.
  if (keyField_) keyField_->clear();
}

// Rebuilds as well as setting the flag, because the enabled states and the "Connecting…" label are
// fixed when the widgets are built. The steps therefore set notice_, error_ and phase_ before
// setBusy(false), which serves as their final redraw.
void IntervalsConnectCard::setBusy(bool busy) {
  busy_ = busy;
  rebuild();
}

// Order matters: the key field is taken out of the old content before that content is scheduled
// for deletion, since a parent widget deletes its children. body() then puts the field into the
// new content if the view needs it, and otherwise it stays hidden under the card.
void IntervalsConnectCard::rebuild() {
  // The key field outlives every rebuild; only its place changes.
  keyField_->setParent(this);
  keyField_->hide();
  if (content_) {
    content_->hide();
    // Deleted later and not at once, because rebuild() can be running inside a handler of a widget
    // in this very content, such as the tap on "Show less".
    content_->deleteLater();
  }
  using namespace ui;
  auto* content = new QWidget(this);
  // The conditions appear twice because C++ evaluates both arguments before when() is entered.
  // Without the inner test, *notice_ and *error_ would be read while empty, and a title label
  // would be built for nothing.
  Column{gap(QorSpace::s8),
         when(options_.showTitle, options_.showTitle ? qorPlainLabel(service(), QorType::headingStyle(QorColors::textPrimary()),
                                                                     QStringLiteral("iv-title"))
                                                     : nullptr),
         body(),
         when(notice_.has_value(), notice_ ? coloured(*notice_, QorColors::success(), QStringLiteral("iv-notice")) : nullptr),
         when(error_.has_value(), error_ ? coloured(*error_, QorColors::error(), QStringLiteral("iv-error")) : nullptr)}
      .into(content);
  layout_->addWidget(content);
  content_ = content;
}

// Builds the view for phase_ without a parent; the Column in rebuild() takes it in. busy_ is not a
// phase: the views read it themselves to disable their controls.
QWidget* IntervalsConnectCard::body() {
  using namespace ui;
  switch (phase_) {
    case Phase::loading: {
      auto* spinner = new QorSpinner(18);
      spinner->setObjectName(QStringLiteral("iv-loading"));
      return Row{spinner, Stretch{}}.widget(nullptr);
    }
    case Phase::loadError: {
      QPointer<IntervalsConnectCard> self(this);
      QPushButton* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("iv-retry-btn"), QorButtonKind::outlined);
      connect(retry, &QPushButton::clicked, this, [self] {
        // phase_ stays at loadError while the new read runs, so the error view remains until
        // runLoad() rebuilds with the outcome.
        if (self) startDetached(runLoad(self));
      });
      QPushButton* skip = nullptr;
      if (options_.onSkip) {
        skip = qorButton(QStringLiteral("Skip for now"), QStringLiteral("iv-skip-btn"), QorButtonKind::text);
        connect(skip, &QPushButton::clicked, this, [self] {
          if (self && self->options_.onSkip) self->options_.onSkip();
        });
      }
      return Column{gap(QorSpace::s8),
                    coloured(QStringLiteral("Couldn't load your ") + service() + QStringLiteral(" connection."),
                             QorColors::error(), QStringLiteral("iv-status")),
                    Row{gap(QorSpace::s8), retry, Stretch{}, when(skip != nullptr, skip)}}
          .widget(nullptr);
    }
    case Phase::notConnected: return connectForm(false);
    case Phase::connected: return connectedView();
  }
  // Not reached for the four phases, which all return above; it gives the function a value on
  // every path.
  return new QWidget;
}

// Moves the single key field into the returned widget, so it may be used once per build. That
// holds because connectForm() is the only caller and a build holds at most one form: the
// first-time form, or the reconnect form inside connectedView().
QWidget* IntervalsConnectCard::keyFieldAndHelp() {
  using namespace ui;
  QPointer<IntervalsConnectCard> self(this);
  QPushButton* where =
      qorButton(QStringLiteral("Where do I find my key?"), QStringLiteral("iv-where-key"), QorButtonKind::text,
                QorButtonTone::accent, kOpenInNew, 16);
  connect(where, &QPushButton::clicked, this, [self] {
    if (self) self->whereIsMyKey();
  });
  keyField_->setEnabled(!busy_);
  keyField_->show();
  return Column{gap(QorSpace::s8), Row{where, Stretch{}},
                muted(QStringLiteral("1. Open ") + intervalsSiteHost() +
                      QStringLiteral(" → Settings.   2. Scroll to Developer settings.   3. Copy the API key and paste it here.")),
                keyField_}
      .widget(nullptr);
}

// The ticked and expandedFlag pointers point at fields of the card, which is why both handlers
// test self before writing through them. Keeping the state there and not in the widgets lets a
// tick and an open text survive a rebuild.
QWidget* IntervalsConnectCard::checkRow(const QString& key, const QString& title, const QString& collapsed,
                                        const QString& expanded, const QString& readMoreKey, const QString& textKey,
                                        bool* ticked, bool* expandedFlag) {
  using namespace ui;
  QPointer<IntervalsConnectCard> self(this);
  auto* box = new QCheckBox;
  box->setObjectName(key);
  box->setChecked(*ticked);
  box->setEnabled(!busy_);
  box->setAccessibleName(title);
  // Connected after setChecked() above, so restoring a tick during a build does not run this
  // handler. It adjusts the main button in place instead of rebuilding, which leaves the box the
  // rider is using alive.
  connect(box, &QCheckBox::toggled, this, [ticked, self](bool on) {
    if (!self) return;
    *ticked = on;
    // The main button follows the consent box.
    if (auto* button = self->content_ ? self->content_->findChild<QPushButton*>(QStringLiteral("iv-connect-btn")) : nullptr)
      button->setEnabled(!self->busy_ && self->consent_);
  });
  QLabel* titleLabel = qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 600));
  QLabel* text = muted(*expandedFlag ? expanded : collapsed, textKey);
  auto* more = new TapTarget(qorPlainLabel(*expandedFlag ? QStringLiteral("Show less") : QStringLiteral("Read what you agree to"),
                                           QorType::captionStyle(QorColors::primary(), 600)),
                             [self, expandedFlag] {
                               // Only the flag changes here; the longer or shorter text comes from
                               // the rebuild. The typed key and both ticks are kept, as they live
                               // outside the content being replaced.
                               if (!self) return;
                               *expandedFlag = !*expandedFlag;
                               self->rebuild();
                             });
  more->setObjectName(readMoreKey);
  return Row{gap(QorSpace::s8), align(box, Qt::AlignTop),
             grow(Column{gap(QorSpace::s4), titleLabel, text, Row{more, Stretch{}}}.widget(nullptr))}
      .widget(nullptr);
}

// With reconnect set, the intro and both boxes are left out and the form is the key field, the
// button and perhaps "Skip for now". It then sits inside connectedView(), which already shows the
// status line.
QWidget* IntervalsConnectCard::connectForm(bool reconnect) {
  using namespace ui;
  QPointer<IntervalsConnectCard> self(this);
  QWidget* intro = nullptr;
  QWidget* consentRow = nullptr;
  QWidget* shareRow = nullptr;
  if (!reconnect) {
    intro = muted(QStringLiteral("Connect your ") + service() +
                      QStringLiteral(" account to see your fitness, form and power profile in Qorvane Dizuro. Your key "
                                     "is stored encrypted; only Qorvane Dizuro's sync can use it."),
                  QStringLiteral("iv-status"));
    consentRow = checkRow(
        QStringLiteral("iv-consent-connect"),
        QStringLiteral("I agree Qorvane Dizuro stores this, including my heart rate per activity. Only I see it unless I "
                       "turn on sharing."),
        QStringLiteral("Once a day Qorvane Dizuro copies your fitness, fatigue and activities (heart rate included). "
                       "Nobody else sees them unless you share. Disconnect any time and it is all deleted."),
        QStringLiteral("Qorvane Dizuro will use your ") + service() +
            QStringLiteral(
                " key to copy, once a day: your daily fitness (CTL), fatigue (ATL) and ramp rate, and for each activity "
                "its date, type, name, duration, distance, average and normalised power, training load, intensity, FTP "
                "and heart rate (average and max); and once a week your best power for 1 second to 1 hour (in watts — we "
                "do not copy watts per kilo or your weight). Why heart rate: so you — and, if you turn on sharing, your "
                "team's officers — can see how hard each session was. We use it for nothing else. We never copy resting "
                "heart rate, HRV, sleep, weight or other health data. We keep your Intervals athlete name, and league "
                "admins can see that you're connected. Nobody else sees any of this unless you turn on sharing. "
                "Disconnect any time and we delete your key and everything we copied."),
        QStringLiteral("iv-connect-read-more"), QStringLiteral("iv-consent-connect-text"), &consent_, &consentExpanded_);
    shareRow = checkRow(QStringLiteral("iv-consent-share"), QStringLiteral("Share my fitness with the league (optional)"),
                        QStringLiteral("Share my training: Qorvane Dizuro fitness and fatigue come from your Intervals "
                                       "training (everyone in the league sees those two numbers); your team's officers "
                                       "see your activities, including heart rate, and your power profile."),
                        shareTerms(), QStringLiteral("iv-share-read-more"), QStringLiteral("iv-consent-share-text"),
                        &share_, &shareExpanded_);
  }
  const QString label =
      busy_ ? QStringLiteral("Connecting…") : (reconnect ? QStringLiteral("Reconnect") : QStringLiteral("Connect"));
  QPushButton* main = qorButton(label, QStringLiteral("iv-connect-btn"), QorButtonKind::filled);
  // A first link needs the consent box ticked; a reconnect form has no box, so only busy_ holds it
  // back. runConnect() makes the same distinction when it works out the consent it sends.
  main->setEnabled(!busy_ && (reconnect || consent_));
  connect(main, &QPushButton::clicked, this, [self] {
    if (self && !self->busy_) self->connectPressed();
  });
  QPushButton* skip = nullptr;
  if (options_.onSkip) {
    // Offered only when the owner gave an onSkip. It is disabled while busy, so the rider cannot
    // leave the step while a connect is under way.
    skip = qorButton(QStringLiteral("Skip for now"), QStringLiteral("iv-skip-btn"), QorButtonKind::text);
    skip->setEnabled(!busy_);
    connect(skip, &QPushButton::clicked, this, [self] {
      if (self && !self->busy_ && self->options_.onSkip) self->options_.onSkip();
    });
  }
  return Column{gap(QorSpace::s12), when(intro != nullptr, intro), keyFieldAndHelp(), when(consentRow != nullptr, consentRow),
                when(shareRow != nullptr, shareRow), Row{gap(QorSpace::s8), main, Stretch{}, when(skip != nullptr, skip)}}
      .widget(nullptr);
}

QWidget* IntervalsConnectCard::connectedView() {
  using namespace ui;
  QPointer<IntervalsConnectCard> self(this);
  // phase_ becomes connected only together with a filled status_, so the empty default is a
  // fallback that keeps the reads below valid.
  const IntervalsStatus s = status_.value_or(IntervalsStatus{});
  const QString name = nameOf(s.athleteName, s.athleteId);
  QString line;
  // The order decides the text: a needed reconnect wins over whatever lastError holds, then no
  // error at all means a healthy link, then the two known codes, then the fallback. A link with no
  // error and no lastSyncAt reads "Connected as … · first sync pending".
  if (s.needsReconnect()) {
    line = keyStoppedWorking();
  } else if (!s.lastError) {
    line = QStringLiteral("Connected as ") + name +
           (s.lastSyncAt ? QStringLiteral(" · ") + lastSyncedText(*s.lastSyncAt) : QStringLiteral(" · first sync pending"));
  } else if (*s.lastError == u"invalid_key") {
    line = keyStoppedWorking();
  } else if (*s.lastError == u"decrypt_failed") {
    line = syncPaused();
  } else {
    line = unreachable();
  }
  // Only the healthy branch above gets the success colour. The other lines, including "we'll try
  // again", are shown as warnings.
  const bool good = !s.needsReconnect() && !s.lastError;
  QString athlete = QStringLiteral("Intervals athlete ") + s.athleteId;
  if (s.athleteName) athlete += QStringLiteral(" · ") + *s.athleteName;

  auto* toggle = new QorSwitch;
  toggle->setObjectName(QStringLiteral("iv-share-switch"));
  toggle->setChecked(s.shareFitness);
  toggle->setEnabled(!busy_);
  toggle->setAccessibleName(QStringLiteral("Share my fitness with the league"));
  connect(toggle, &QorSwitch::clicked, this, [self, toggle](bool on) {
    if (!self) return;
    // The switch shows the reported value until a reload says otherwise.
    toggle->setChecked(!on);
    // The requested value travels as an argument because the switch has already been set back. If
    // sharing is off and the rider taps it, on is true, the switch shows off again, and it turns
    // on only after the dialog, the change and a reload. Cancelling the dialog therefore needs no
    // undo.
    if (!self->busy_) startDetached(runToggleShare(self, on));
  });
  QWidget* switchRow =
      Row{gap(QorSpace::s12),
          grow(Column{gap(QorSpace::s4),
                      qorFlowLabel(QStringLiteral("Share my fitness with the league"),
                                   QorType::bodyStyle(QorColors::textPrimary(), 600)),
                      muted(s.shareFitness ? QStringLiteral("Your Qorvane Dizuro fitness and fatigue come from your Intervals training.")
                                           : QStringLiteral("Off — your Qorvane Dizuro fitness stays race-based."))}
                   .widget(nullptr)),
          align(toggle, Qt::AlignVCenter)}
          .widget(nullptr);

  // Sync and disconnect are tested for busy_ three times: in the enabled state, in the click
  // handler and again at the start of the coroutine.
  QPushButton* syncButton = qorButton(QStringLiteral("Sync now"), QStringLiteral("iv-sync-btn"), QorButtonKind::outlined);
  syncButton->setEnabled(!busy_);
  connect(syncButton, &QPushButton::clicked, this, [self] {
    if (self && !self->busy_) startDetached(runSync(self));
  });
  QPushButton* disconnectButton =
      qorButton(QStringLiteral("Disconnect"), QStringLiteral("iv-disconnect-btn"), QorButtonKind::text, QorButtonTone::danger);
  disconnectButton->setEnabled(!busy_);
  connect(disconnectButton, &QPushButton::clicked, this, [self] {
    if (self && !self->busy_) startDetached(runDisconnect(self));
  });

  return Column{gap(QorSpace::s8),
                when(!options_.compact,
                     options_.compact ? nullptr
                                      : muted(QStringLiteral("Your training days, activities and power profile are copied once a day."))),
                coloured(line, good ? QorColors::success() : QorColors::warning(), QStringLiteral("iv-status")),
                muted(athlete, QStringLiteral("iv-athlete")),
                muted(QString::number(s.days) + QStringLiteral(" training days · ") + QString::number(s.activities) +
                          QStringLiteral(" activities"),
                      QStringLiteral("iv-counts")),
                when(s.needsReconnect(), s.needsReconnect() ? connectForm(true) : nullptr),
                when(s.sharePausedAt.has_value(),
                     !s.sharePausedAt ? nullptr : coloured(QStringLiteral("Sharing paused: we couldn't reach Intervals for 14 days. It resumes by "
                                             "itself after the next successful sync."),
                              QorColors::warning(), QStringLiteral("iv-paused"))),
                switchRow, Row{gap(QorSpace::s8), syncButton, Stretch{}, disconnectButton}}
      .widget(nullptr);
}

// Spaces and line ends around a pasted key are dropped, and a field of only blanks counts as
// empty. That case ends here with an error line, without setting busy_ or calling the service.
void IntervalsConnectCard::connectPressed() {
  const QString key = keyField_->text().trimmed();
  if (key.isEmpty()) {
    error_ = QStringLiteral("Paste your ") + service() + QStringLiteral(" API key first.");
    rebuild();
    return;
  }
  startDetached(runConnect(QPointer<IntervalsConnectCard>(this), key));
}

void IntervalsConnectCard::whereIsMyKey() {
  if (options_.openUrl(intervalsSettingsUrl())) return;
  // Reached only when the browser did not open; the message gets the address too.
  showOutsideLinkFailure(window(), QUrl(intervalsSettingsUrl()), QStringLiteral("the settings page"));
}

QCoro::Task<bool> IntervalsConnectCard::reload(QPointer<IntervalsConnectCard> self) {
  if (!self) co_return false;
  SupabaseIntervalsService* api = self->api_;
  // settle() hands a failure back as a value, so an answer and an error both continue below and
  // both end in statusChanged.
  Settled<std::optional<IntervalsStatus>> read = co_await settle(api->myStatus());
  if (!self) co_return false;
  if (read.failure) {
    log(u"Intervals", QStringLiteral("status read failed: ") + errorText(read.failure));
    // Any failure shows the load error; the last status stays behind it.
    self->phase_ = Phase::loadError;
  } else {
    // The read succeeded, but its value is itself optional: an empty one is the answer "not
    // linked" and gives notConnected. That differs from a failed read, which says nothing about
    // the link.
    self->status_ = *read.value;
    self->phase_ = self->status_ ? Phase::connected : Phase::notConnected;
  }
  // Sent before the caller rebuilds, so listeners see the new phase() while the old widgets are
  // still up, and busy() may still be true. A listener might also delete the card, so callers test
  // self again even after a true result.
  Q_EMIT self->statusChanged();
  co_return true;
}

QCoro::Task<> IntervalsConnectCard::runLoad(QPointer<IntervalsConnectCard> self) {
  const bool shown = co_await reload(self);
  if (shown && self) self->rebuild();
}

// Runs in order: link, then sharing if it was ticked, then a status read, then the redraw. A
// failed link stops it; a failed sharing change does not, since the link already exists by then.
QCoro::Task<> IntervalsConnectCard::runConnect(QPointer<IntervalsConnectCard> self, QString key) {
  if (!self || self->busy_) co_return;
  const bool share = self->share_;
  // The reconnect form shows no consent box, so a link that needs a new key counts as consented.
  // For a first link the value is the box itself.
  const bool consent = self->consent_ || (self->status_ && self->status_->needsReconnect());
  self->notice_.reset();
  self->error_.reset();
  self->setBusy(true);
  SupabaseIntervalsService* api = self->api_;
  Settled<IntervalsConnectResult> linked = co_await settle(api->connect(std::move(key), consent));
  key.clear();
  if (!self) co_return;
  // A failed connect leaves the typed key in the field.
  if (linked.failure) {
    self->error_ = failureLine(linked.failure, QStringLiteral("Could not connect. "));
    self->setBusy(false);
    co_return;
  }
  self->keyField_->clear();
  std::optional<QString> sharingError;
  if (share) {
    // Only a failure counts; the answer itself is not used.
    Settled<bool> shared = co_await settle(api->setSharing(true));
    if (!self) co_return;
    // The link exists either way: the sharing failure is its own line.
    if (shared.failure) sharingError = failureLine(shared.failure, QStringLiteral("Could not change sharing. "));
  }
  // False means only that the card is gone. When the status read fails the step still goes on, and
  // the notice about the link appears together with the load error view.
  if (!co_await reload(self)) co_return;
  if (!self) co_return;
  self->notice_ = QStringLiteral("Connected as ") + nameOf(linked.value->athleteName, linked.value->athleteId) +
                  QStringLiteral(" · synced");
  self->error_ = sharingError;
  // Both ticks are spent once the link is made, so a form shown after a later disconnect starts
  // with empty boxes.
  self->consent_ = false;
  self->share_ = false;
  self->setBusy(false);
  // Last on purpose: the owner's callback may reload or remove things around the card, and by now
  // the card has been redrawn and is no longer busy. The card is tested again because setBusy()
  // ran in between.
  if (self && self->options_.onConnected) self->options_.onConnected();
}

QCoro::Task<> IntervalsConnectCard::runSync(QPointer<IntervalsConnectCard> self) {
  if (!self || self->busy_) co_return;
  self->notice_.reset();
  self->error_.reset();
  self->setBusy(true);
  SupabaseIntervalsService* api = self->api_;
  Settled<IntervalsSyncResult> synced = co_await settle(api->syncNow());
  if (!self) co_return;
  if (synced.failure) {
    self->error_ = failureLine(synced.failure, QStringLiteral("Could not sync. "));
    self->setBusy(false);
    co_return;
  }
  // The status is read again before the notice is set, so the day and activity counts in the view
  // match the sync that has just ended.
  if (!co_await reload(self)) co_return;
  if (!self) co_return;
  // A call that did not fail can still report that the sync did not happen, so the sync code picks
  // the text. With "synced", 42 days and 17 activities the notice is "Synced · 42 days, 17
  // activities".
  const IntervalsSyncResult& r = *synced.value;
  if (r.sync == u"synced")
    self->notice_ = QStringLiteral("Synced · ") + QString::number(r.days) + QStringLiteral(" days, ") +
                    QString::number(r.activities) + QStringLiteral(" activities");
  else if (r.sync == u"invalid_key")
    self->notice_ = keyStoppedWorking();
  else if (r.sync == u"decrypt_failed")
    self->notice_ = syncPaused();
  else
    self->notice_ = unreachable();
  self->setBusy(false);
}

QCoro::Task<> IntervalsConnectCard::runDisconnect(QPointer<IntervalsConnectCard> self) {
  if (!self || self->busy_) co_return;
  const std::optional<bool> sure = co_await showQorDialog<bool>(
      self, askDialog(QStringLiteral("iv-disconnect-confirm"), QStringLiteral("Disconnect ") + service() + u'?',
                      QStringLiteral("This deletes your key and all training data Qorvane Dizuro copied. You can also "
                                     "regenerate the key in ") +
                          service() + u'.',
                      QStringLiteral("Cancel"), QStringLiteral("Disconnect"), QStringLiteral("iv-disconnect-btn-confirm"),
                      false));
  // An empty result means the dialog closed without an answer and counts as no. busy_ is tested
  // again because it is not set while the dialog is open, so another step could have started
  // meanwhile.
  if (!self || !sure.value_or(false) || self->busy_) co_return;
  self->setBusy(true);
  // Deleting the key and the copied data: the sheet cannot go mid-way.
  OverlayHold hold = OverlayHold::of(self);
  SupabaseIntervalsService* api = self->api_;
  Settled<> done = co_await settle(api->disconnect());
  if (!self) co_return;
  if (done.failure) {
    self->error_ = QStringLiteral("Could not disconnect. ") + friendlyErrorText(done.failure);
    self->setBusy(false);
    co_return;
  }
  // The new state is set by hand instead of through reload(): after a successful disconnect there
  // is no link left to read. This is also why statusChanged is sent from here, after the redraw.
  self->status_.reset();
  self->phase_ = Phase::notConnected;
  self->consent_ = false;
  self->share_ = false;
  self->notice_ = QStringLiteral("Disconnected — your key and copied data are deleted.");
  self->setBusy(false);
  Q_EMIT self->statusChanged();
}

// Both directions ask first. Turning sharing on shows the full terms, with scrolling text because
// they are long; turning it off needs one sentence.
QCoro::Task<> IntervalsConnectCard::runToggleShare(QPointer<IntervalsConnectCard> self, bool on) {
  if (!self || self->busy_) co_return;
  QorModal::Builder dialog =
      on ? askDialog(QStringLiteral("iv-share-dialog"), QStringLiteral("Share my fitness with the league"), shareTerms(),
                     QStringLiteral("Cancel"), QStringLiteral("I agree"), QStringLiteral("iv-share-agree"), true)
         : askDialog(QStringLiteral("iv-share-off-confirm"), QStringLiteral("Stop sharing?"),
                     QStringLiteral("Your Qorvane Dizuro fitness goes back to what it was before you turned sharing on."),
                     QStringLiteral("Keep sharing"), QStringLiteral("Stop"), QStringLiteral("iv-share-off-btn"), false);
  const std::optional<bool> sure = co_await showQorDialog<bool>(self, std::move(dialog));
  if (!self || !sure.value_or(false) || self->busy_) co_return;
  self->setBusy(true);
  SupabaseIntervalsService* api = self->api_;
  Settled<bool> changed = co_await settle(api->setSharing(on));
  if (!self) co_return;
  // The answer is not used: only a failure counts, and the load after the
  // change shows the sharing the backend holds.
  if (changed.failure) {
    self->error_ = failureLine(changed.failure, QStringLiteral("Could not change sharing. "));
    // status_ has not been touched, so this rebuild shows the switch at its earlier value next to
    // the error line.
    self->setBusy(false);
    co_return;
  }
  if (!co_await reload(self)) co_return;
  if (!self) co_return;
  self->setBusy(false);
}

}  // namespace qor
