/*
 * Lets a user who may send calls download a Stream Deck profile for a deck model, and point their
 * decks at this race. A click starts a coroutine that holds the card only through a QPointer,
 * marks it busy, copies what it needs and awaits the backend, then touches the card again only if
 * it still exists. The download swaps call keys in a fixed order around the file write, so a
 * cancelled dialog costs nothing and the remaining older keys outlive a failed write. Both actions
 * share one busy marker, and a single refresh turns that state into enabled buttons, progress
 * circles and result texts.
 */
#include "app/features/race_calls/views/race_deck_card.h"

#include "app/core/widgets/race_day_card.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_calls/models/call_key.h"
#include "app/features/race_calls/models/call_key_result.h"
#include "app/features/race_calls/services/call_key_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kDownload = 0xe2c4;  // file_download
constexpr char16_t kPushPin = 0xf10d;   // push_pin
constexpr int kIconSize = 18;
constexpr int kSpinnerSize = 16;
// Dynamic property in which showBusy parks a button's real icon while a blank one stands in for
// it.
const char* const kIconProperty = "raceDeckIcon";

QString area() {
  return QStringLiteral("RadeVazi");
}

QString unexpectedText() {
  return QStringLiteral("Could not make the race profile. Check your connection and try again.");
}

// Derived from the button's object name, so "race-deck-pin" gives "race-deck-pin-busy". showBusy
// finds the circle again by this name, which is why a button needs its object name before it can
// turn busy.
QString busyKey(const QPushButton* button) {
  return button->objectName() + QStringLiteral("-busy");
}

// Keeps a button's progress circle where its icon stands: the style centres
// the icon and the label together, the icon 4 px before the label.
class IconSpot : public QObject {
 public:
  // The spinner is the parent, so deleting the spinner also deletes this object, and Qt then drops
  // the event filter from the button.
  IconSpot(QPushButton* button, QWidget* spinner) : QObject(spinner), button_(button), spinner_(spinner) {
    button->installEventFilter(this);
    place();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) place();
    // False lets the button handle the event itself; this filter only watches.
    return false;
  }

 private:
  void place() {
    // With an 18 px icon and a 100 px label, content is 18 + 4 + 100 = 122. In a button 200 wide
    // and 44 high, x is (200 - 122) / 2 + (18 - 16) / 2 = 40 and y is (44 - 16) / 2 = 14. When the
    // content is wider than the button, x is held at 0.
    const int content = button_->iconSize().width() + 4 + button_->fontMetrics().horizontalAdvance(button_->text());
    const int x = (button_->width() - content) / 2 + (button_->iconSize().width() - kSpinnerSize) / 2;
    spinner_->move(std::max(0, x), (button_->height() - kSpinnerSize) / 2);
  }

  QPushButton* button_;
  QWidget* spinner_;
};

// The icon of a button, or a small progress circle in its place while its
// action runs; the label stays where it is.
void showBusy(QPushButton* button, bool busy) {
  auto* spinner = button->findChild<QorSpinner*>(busyKey(button), Qt::FindDirectChildrenOnly);
  // The circle's existence is the busy state, so a repeated call with the same value does nothing.
  // Without this return a second busy call would store the blank icon as the real one.
  if (busy == (spinner != nullptr)) return;
  if (!busy) {
    // Deleted at once rather than later: a circle still waiting for deletion would be found by the
    // next call and taken for a running action.
    delete spinner;
    button->setIcon(button->property(kIconProperty).value<QIcon>());
    return;
  }
  button->setProperty(kIconProperty, button->icon());
  // The blank icon has the size of the real one, which keeps the label from shifting. It is sized
  // in device pixels: 18 x 18 at a ratio of 2 makes a 36 x 36 pixmap that still counts as 18 x 18.
  QPixmap blank(button->iconSize() * button->devicePixelRatioF());
  blank.setDevicePixelRatio(button->devicePixelRatioF());
  blank.fill(Qt::transparent);
  button->setIcon(QIcon(blank));
  spinner = new QorSpinner(kSpinnerSize, QorStyles::button(qorButtonKind(button)).disabledForeground, false, button);
  spinner->setObjectName(busyKey(button));
  // Mouse events go through the circle to the button below it.
  spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
  spinner->setFixedSize(kSpinnerSize, kSpinnerSize);
  new IconSpot(button, spinner);
  spinner->show();
}

// Wording for the button only. Call keys are labelled with streamDeckModelLabel, so changing this
// text does not affect which older keys are recognised.
QString buttonText(StreamDeckModel model) {
  return model == StreamDeckModel::mk2 ? QStringLiteral("Stream Deck MK.2 / 15-key") : streamDeckModelLabel(model);
}

// This deck's older keys: the user's own keys that are live now, labelled as
// the model and made for a Stream Deck. Someone else's key never is one,
// whatever a manager's list holds.
QList<CallKey> olderKeysOf(const CallKeyList& list, const QString& label, const QDateTime& now) {
  QList<CallKey> out;
  for (const CallKey& key : list.keys)
    if (key.mine && key.liveAt(now) && key.label == label && key.kind == CallKeyKind::streamdeck) out.append(key);
  return out;
}

// An empty result means the failure was not a StreamDeckProfileError, or that its text was empty;
// downloadOf then shows the general text.
QString failureText(const std::exception_ptr& failure) {
  return withException<StreamDeckProfileError, QString>(
      failure, [](const StreamDeckProfileError& e) { return e.text(); }, QString());
}

// Builds the profile with the new key and writes it where the user chose.
QCoro::Task<> makeAndWrite(StreamDeckProfiles* profiles, StreamDeckTeam team, RaceProfileJob job, QString key,
                           QString path) {
  const StreamDeckCalls calls = StreamDeckCalls::make(std::move(key), job.backend, job.names);
  QCoro::Task<StreamDeckProfile> built = profiles->build(std::move(team), job.model, job.faces, calls);
  // A build that fails throws here, before writeProfileFile is called.
  const StreamDeckProfile profile = co_await std::move(built);
  QCoro::Task<> written = profiles->writeProfileFile(path, profile.bytes);
  co_await std::move(written);
}

}  // namespace

QCoro::Task<std::optional<RaceProfileSaved>> buildRaceProfile(RaceProfileJob job) {
  StreamDeckProfiles* profiles = job.profiles;
  CallKeyApi* api = job.callKeys;
  QCoro::Task<StreamDeckTeam> teamTask = profiles->team(job.teamId);
  StreamDeckTeam team = co_await std::move(teamTask);
  // Serves both as the new key's label and as the match for older ones. If the label of a model
  // changed, keys made under the former label would no longer be found and revoked.
  const QString label = streamDeckModelLabel(job.model);

  // Where the file goes, before any key exists.
  if (!job.dialogParent) co_return std::nullopt;
  QCoro::Task<std::optional<QString>> asked =
      profiles->askProfilePath(job.dialogParent, StreamDeckProfile::raceFileName(team.name, job.model));
  const std::optional<QString> path = co_await std::move(asked);
  if (!path) co_return std::nullopt;

  // Listed only after the dialog has closed, so keys made or revoked while it stood open are taken
  // into account.
  QCoro::Task<CallKeyList> listed = api->list(job.teamId);
  const CallKeyList list = co_await std::move(listed);
  const QDateTime now = clock().nowDateTime();
  QList<CallKey> older = olderKeysOf(list, label, now);
  int revoked = 0;
  // At the live maximum the new key needs a free place first.
  if (list.liveMineAt(now) >= list.liveMax && !older.isEmpty()) {
    // Taken out of the list so that the loop at the end does not revoke it again. With a maximum
    // of 3, three live keys and two of them older ones for this deck, one goes here and the other
    // after the write, giving a count of 2.
    const CallKey first = older.takeFirst();
    QCoro::Task<CallKeyResult> freed = api->revoke(first.id);
    const CallKeyResult result = co_await std::move(freed);
    // A refused revoke is merely not counted; the create call still runs and its answer decides.
    if (result.ok) ++revoked;
  }

  QCoro::Task<CallKeyResult> creating = api->create(job.teamId, label, CallKeyKind::streamdeck, CallKeyScope::send);
  const CallKeyResult made = co_await std::move(creating);
  // Thrown before anything is written, so the older keys still in the list stay live.
  if (!made.ok || !made.key) throw StreamDeckProfileError(made.reason.value_or(CallKeyResult::standardFailureText()));
  // A profile that fails from here leaves the new key live: its text never
  // leaves memory, and the next download frees a place at the live maximum.
  QCoro::Task<> writing = makeAndWrite(profiles, team, job, *made.key, *path);
  co_await std::move(writing);

  // The file is on disk: the deck's older keys can go now.
  for (const CallKey& key : older) {
    // Settled one by one: the file is already saved, so a revoke that fails must neither turn the
    // download into an error nor stop the remaining ones. It is left out of the count.
    Settled<CallKeyResult> result = co_await settle(api->revoke(key.id));
    if (!result.failure && result.value->ok) ++revoked;
  }
  RaceProfileSaved saved;
  saved.fileName = QFileInfo(*path).fileName();
  saved.path = *path;
  saved.revoked = revoked;
  co_return saved;
}

RadeVaziCard::RadeVaziCard(RaceCallContext context, QString teamId, RadeVaziSeams seams, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), teamId_(std::move(teamId)), seams_(std::move(seams)) {
  using namespace ui;
  setObjectName(QStringLiteral("race-deck"));
  QPointer<RadeVaziCard> self(this);
  QWidget* actions = nullptr;
  // Without the right to send there are no buttons: downloads_ stays empty and pin_ null, which
  // refresh allows for.
  if (context_.sender) {
    std::vector<Item> buttons;
    for (const StreamDeckModel model : streamDeckModels()) {
      QPushButton* b = qorButton(buttonText(model), QStringLiteral("race-deck-profile-") + streamDeckModelId(model),
                                 QorButtonKind::outlined, QorButtonTone::accent, kDownload, kIconSize);
      b->setMinimumHeight(44);
      connect(b, &QPushButton::clicked, this, [self, model] { startDetached(downloadOf(self, model)); });
      // The order must stay that of streamDeckModels(), because refresh pairs buttons and models
      // by index.
      downloads_.append(b);
      buttons.push_back(Item(b));
    }
    QWidget* row = Wrap{gap(QorSpace::s8), std::move(buttons)}.widget();
    row->setObjectName(QStringLiteral("race-deck-profiles"));
    pin_ = qorButton(QStringLiteral("My decks follow this race"), QStringLiteral("race-deck-pin"), QorButtonKind::text,
                     QorButtonTone::accent, kPushPin, kIconSize);
    pin_->setMinimumHeight(44);
    connect(pin_, &QPushButton::clicked, this, [self] { startDetached(pinOf(self)); });
    actions =
        Column{
            gap(QorSpace::s8),
            raceDayText(QStringLiteral(
                            "The race profile adds Calls pages with today's names: one press = one call. It needs the "
                            "free API Monkey plugin. Each download makes a new call key for that deck."),
                        QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("race-deck-text")),
            row, Row{pin_, Stretch{}},
            raceDayText(QStringLiteral("Only needed when two of your team's races run at once."),
                        QorType::captionStyle().font, &QorColors::textMuted, QStringLiteral("race-deck-caption"))}
            .widget();
  }
  doneLabel_ = raceDayText(QString(), QorType::bodyStyle().font, &QorColors::success, QStringLiteral("race-deck-done"));
  errorLabel_ = raceDayText(QString(), QorType::bodyStyle().font, &QorColors::error, QStringLiteral("race-deck-error"));
  Column{padding(QorSpace::card),
         gap(QorSpace::s12),
         raceDayCardTitle(QStringLiteral("STREAM DECK"), nullptr, QStringLiteral("race-deck-title")),
         when(actions != nullptr, Item(actions)),
         doneLabel_,
         errorLabel_}
      .into(this);
  // Sets the first state; with no result yet, both result labels are hidden.
  refresh();
}

QCoro::Task<> RadeVaziCard::_download(StreamDeckModel model) {
  return downloadOf(QPointer<RadeVaziCard>(this), model);
}

QCoro::Task<> RadeVaziCard::_pin() {
  return pinOf(QPointer<RadeVaziCard>(this));
}

RaceDayKind RadeVaziCard::_kind() const {
  return context_.kind == u"stage" ? RaceDayKind::stage : RaceDayKind::zrl;
}

// Only whether the count is above zero matters: 1 and 3 revoked keys give the same sentence.
QString RadeVaziCard::savedText(const QString& fileName, int revoked) {
  return QStringLiteral("Saved ") + fileName + QStringLiteral(". Double-click it on the PC with the Stream Deck") +
         (revoked > 0 ? QStringLiteral("; the older key of this deck was revoked, so import this one in its place")
                      : QString()) +
         QStringLiteral(". Keep the file to yourself: it carries your call key.");
}

CallKeyApi& RadeVaziCard::callKeys() const {
  return seams_.callKeys ? *seams_.callKeys : CallKeyApi::instance();
}

StreamDeckProfiles& RadeVaziCard::profiles() const {
  return seams_.profiles ? *seams_.profiles : StreamDeckProfiles::instance();
}

QCoro::Task<> RadeVaziCard::downloadOf(QPointer<RadeVaziCard> self, StreamDeckModel model) {
  // The marker is checked and set with no suspension in between, so a second click cannot start
  // another action. It covers the pin action too.
  if (!self || self->busy_) co_return;
  self->busy_ = streamDeckModelId(model);
  self->done_.reset();
  self->error_.reset();
  self->refresh();
  // Everything the download needs is taken now: it runs to its end even
  // when the card goes meanwhile.
  RaceProfileJob job;
  // The shared pointer keeps the face cache alive for the job even if the card is destroyed.
  job.faces = self->faces_;
  job.callKeys = &self->callKeys();
  job.profiles = &self->profiles();
  // Relies on starters() giving only riders that have a slot. If two shared a slot, the later
  // one's name would stay.
  for (const RaceCallRider& rider : self->context_.starters()) job.names.insert(int(*rider.slot), rider.name);
  job.model = model;
  job.teamId = self->teamId_;
  job.backend = self->seams_.backend ? *self->seams_.backend : SupabaseService::client().config().projectUrl;
  // The window rather than the card is the dialog's parent, so the dialog does not depend on the
  // card staying alive.
  job.dialogParent = self->window();
  StreamDeckProfiles* profiles = job.profiles;
  Settled<> fonts = co_await settle(profiles->loadKeyArtFonts());
  // A failure to load the fonts is passed over on purpose; the download goes on.
  Q_UNUSED(fonts);
  Settled<std::optional<RaceProfileSaved>> saved = co_await settle(buildRaceProfile(std::move(job)));
  if (!self) co_return;
  // Cleared on success, failure and cancel alike, or the buttons would stay disabled. After a
  // cancel neither text is set, so both labels stay hidden.
  self->busy_.reset();
  if (saved.failure) {
    QString why = failureText(saved.failure);
    if (why.isEmpty()) {
      log(area(), QStringLiteral("profile failed"));
      why = unexpectedText();
    }
    self->error_ = why;
  } else if (const std::optional<RaceProfileSaved>& file = *saved.value) {
    self->done_ = savedText(file->fileName, file->revoked);
  }
  self->refresh();
}

QCoro::Task<> RadeVaziCard::pinOf(QPointer<RadeVaziCard> self) {
  if (!self || self->busy_) co_return;
  self->busy_ = QStringLiteral("pin");
  self->refresh();
  // Taken before the await, since the card may be gone once the answer arrives.
  CallKeyApi* api = &self->callKeys();
  const RaceDayKind kind = self->_kind();
  const QString raceId = self->context_.raceId;
  Settled<CallKeyResult> answer = co_await settle(api->pin(kind, raceId));
  if (!self) co_return;
  self->busy_.reset();
  // The buttons are released before the message is shown. The done and error texts of an earlier
  // download are left as they were.
  self->refresh();
  // A failed request is an answer without a reason.
  QString said = CallKeyResult::standardFailureText();
  if (!answer.failure && answer.value->ok)
    said = QStringLiteral("Your decks now follow this race.");
  else if (!answer.failure && answer.value->reason)
    said = *answer.value->reason;
  if (self->seams_.message)
    self->seams_.message(self, said);
  else
    showSnackBar(self, said);
}

// Safe to repeat, as it derives the widgets from busy_, done_ and error_ alone; call it after
// changing any of them.
void RadeVaziCard::refresh() {
  const bool idle = !busy_.has_value();
  for (qsizetype i = 0; i < downloads_.size(); ++i) {
    downloads_[i]->setEnabled(idle);
    // An empty busy_ equals no model id, so when idle each button gets its icon back. While "pin"
    // runs, the download buttons are disabled but show no circle.
    showBusy(downloads_[i], busy_ == streamDeckModelId(streamDeckModels().at(i)));
  }
  if (pin_) {
    pin_->setEnabled(idle);
    showBusy(pin_, busy_ == QStringLiteral("pin"));
  }
  doneLabel_->setText(done_.value_or(QString()));
  doneLabel_->setVisible(done_.has_value());
  errorLabel_->setText(error_.value_or(QString()));
  errorLabel_->setVisible(error_.has_value());
}

void RadeVaziCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintRaceDayCard(p, rect(), false);
}

}  // namespace qor
