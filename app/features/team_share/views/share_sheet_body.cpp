/*
 * Runs the "Share your team" sheet: it reads the team's status and identity, shows them, and sends
 * switch changes and freshly drawn cards to the service. Methods change state_ and then call
 * rebuild(), which replaces the whole face, so no widget is updated in place. The slow work sits
 * in static coroutines that hold the sheet through a QPointer and check it after waiting, since
 * the sheet may close meanwhile. Load tickets discard outdated loads, and statusVersion_ keeps a
 * slow publish from undoing a newer switch answer.
 */
#include "app/features/team_share/views/share_sheet_body.h"

#include "app/core/errors/error_texts.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/features/team_share/services/team_share_links.h"
#include "app/features/team_share/services/team_share_service.h"
#include "app/features/team_share/views/share_card_painter.h"
#include "app/features/team_share/views/share_card_preview.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/time_limit.h"
#include "lib/base/unhandled.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr char16_t kLinkIcon = 0xe157;   // "link"
constexpr char16_t kImageIcon = 0xe3f4;  // "image"

QorTextStyle smallStyle(const QColor& color) {
  return QorTextStyle{QorType::font(14), color, std::nullopt};
}

// Changes the label it is given and returns the same one, so calls can be nested while a face is
// put together.
QLabel* centred(QLabel* label) {
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

QString cardErrorText() {
  return QStringLiteral("Could not update the card — Save image shows the last one.");
}

// Names the first condition that still keeps the code off the card, so the order matters:
// recruiting comes before the invite link, and only when both are in place does the text say what
// the code does.
QString codeSubtitle(const TeamPublicStatus& status) {
  if (!status.recruiting) return QStringLiteral("Turn on recruiting under My Team → Recruiting to show the code.");
  if (!status.hasLiveCode) return QStringLiteral("Make an invite link first: My Team → Invite riders.");
  if (status.isManagerTeam()) return QStringLiteral("Anyone with the code can join — the same code as your invite link.");
  return QStringLiteral("Anyone with the code can apply — you decide every application.");
}

}  // namespace

ShareSheetBody::ShareSheetBody(QString teamId, TeamShareService& shares, TeamIdentityService& identities,
                               QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), shares_(&shares), identities_(&identities) {
  setObjectName(QStringLiteral("share-sheet-body"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // Texts take their colours when built: a new palette builds them again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  load();
}

QString ShareSheetBody::cardFontFamily() {
  return QorType::font(14).family();
}

std::optional<QString> ShareSheetBody::pageAddress() const {
  if (!state_.status || !state_.status->enabled || !kTeamPageLive()) return std::nullopt;
  return state_.status->pageUrl();
}

// None until both reads have delivered, and also when the team has no identity; then the face has
// no preview and publish() does nothing. The result is a separate value, so a render under way is
// not touched by later changes to state_.
std::optional<ShareCardData> ShareSheetBody::cardData() const {
  if (!state_.identity || !state_.status) return std::nullopt;
  ShareCardData data;
  data.identity = *state_.identity;
  data.roster = state_.status->roster;
  data.divisionName = state_.status->divisionName;
  data.isManagerTeam = state_.status->isManagerTeam();
  data.code = state_.status->printableCode();
  data.pageUrl = pageAddress();
  return data;
}

void ShareSheetBody::load() {
  // Clearing the error first lets rebuild() leave the error face after "Try again": the spinner
  // shows if no status has arrived yet, otherwise the loaded face.
  state_.loadError = nullptr;
  rebuild();
  startDetached(runLoad(QPointer<ShareSheetBody>(this), loads_.take(), shares_, identities_, teamId_));
}

// Static, with its arguments taken by value, because the coroutine may outlive the sheet; the
// services are used through the pointers passed in, not through self.
QCoro::Task<> ShareSheetBody::runLoad(QPointer<ShareSheetBody> self, LoadTicket ticket, TeamShareService* shares,
                                      TeamIdentityService* identities, QString teamId) {
  // Both reads run at once; either failing fails the load.
  QCoro::Task<TeamPublicStatus> statusRead = shares->status(teamId);
  QCoro::Task<std::optional<TeamIdentity>> identityRead = identities->fetchIdentity(teamId);
  // settle hands a failure back as a value instead of throwing, so the second read is still
  // awaited when the first one fails.
  Settled<TeamPublicStatus> status = co_await settle(std::move(statusRead));
  Settled<std::optional<TeamIdentity>> identity = co_await settle(std::move(identityRead));
  // Stops if the sheet is gone or a later load() took a newer ticket, so an old answer cannot
  // overwrite a newer one.
  if (!self || !ticket.isNewest()) co_return;
  if (status.failure || identity.failure) {
    // When both reads fail, the status failure is the one shown.
    self->state_.loadError = status.failure ? status.failure : identity.failure;
    self->rebuild();
    co_return;
  }
  self->state_.status = *status.value;
  self->state_.identity = *identity.value;
  // Shows the card at once without waiting for the logo, which may take up to 8 seconds; loadLogo
  // rebuilds again when it arrives.
  self->rebuild();
  if (self->state_.identity) co_await loadLogo(self, *self->state_.identity);
  if (!self || !ticket.isNewest()) co_return;
  // Publishing comes after the logo step so that the stored card carries the logo. A logo that
  // failed to load does not stop it: the card is then drawn without one.
  if (self->state_.status->canEdit && self->state_.status->enabled) self->publish();
}

QCoro::Task<> ShareSheetBody::loadLogo(QPointer<ShareSheetBody> self, TeamIdentity identity) {
  // The identity is a copy kept in the coroutine's frame, so the address stays valid across the
  // wait below.
  const std::optional<QString>& url = identity.logoUrl();
  if (!url || url->trimmed().isEmpty() || !crestIsLogo(identity)) co_return;
  std::optional<QImage> image;
  QString failure;
  if (!isShareImageAddress(*url)) {
    failure = QStringLiteral("not an address of the team's files");
  } else {
    Settled<std::optional<QImage>> loaded =
        co_await settle(withTimeLimit(loadKitImage(*url), 8s, QStringLiteral("the logo took longer than 8 s")));
    // Three outcomes: a read that failed or ran out of time, a read that gave no usable image, and
    // an image. The first two end in the log only; the sheet shows no error for a logo.
    if (loaded.failure)
      failure = errorText(loaded.failure);
    else if (!*loaded.value || (*loaded.value)->isNull())
      failure = QStringLiteral("no image");
    else
      image = **loaded.value;
  }
  if (!failure.isEmpty()) {
    log(u"Share", u"could not load the logo: " + failure);
    co_return;
  }
  if (!self) co_return;
  // Held as a shared constant image, so each rebuilt preview can refer to the same pixels. A new
  // logo replaces the pointer and leaves painters that hold the old image unaffected.
  self->state_.logo = std::make_shared<const QImage>(*image);
  self->rebuild();
}

// Does not look at whether the page is on; runLoad, runSet and runPublish check that before they
// call it. At most one publish runs at a time, and however many requests arrive during it, they
// lead to a single further one.
void ShareSheetBody::publish() {
  const std::optional<ShareCardData> data = cardData();
  if (!data) return;
  if (state_.publishing) {
    // One more publish follows the running one, drawn from the state as it
    // then stands, so a change made meanwhile reaches the stored card.
    publishAgain_ = true;
    return;
  }
  state_.publishing = true;
  rebuild();
  // Data, logo and version are fixed here, at the start. The version tells runPublish whether a
  // switch answer landed while it was busy.
  startDetached(runPublish(QPointer<ShareSheetBody>(this), shares_, teamId_, *data, cardFontFamily(),
                           state_.logo ? std::optional<QImage>(*state_.logo) : std::nullopt, statusVersion_));
}

QCoro::Task<> ShareSheetBody::runPublish(QPointer<ShareSheetBody> self, TeamShareService* shares, QString teamId,
                                         ShareCardData data, QString fontFamily, std::optional<QImage> logo,
                                         int version) {
  std::optional<TeamPublicStatus> published;
  Settled<QByteArray> png = co_await settle(ShareCardExporter::render(data, fontFamily, std::move(logo)));
  std::exception_ptr failure = png.failure;
  // A card that could not be drawn is not sent; its failure takes the same path as a failed
  // upload.
  if (!failure) {
    Settled<TeamPublicStatus> stored = co_await settle(shares->publishCard(teamId, *png.value));
    failure = stored.failure;
    published = stored.value;
  }
  // Logged before the check on self, so a failure is recorded even when the sheet has been closed.
  if (failure) log(u"Share", u"could not store the card: " + errorText(failure));
  if (!self) co_return;
  if (published) {
    // Example: a publish starts at version 2 and a switch answer raises it to 3. The publish's
    // answer may still carry the old switch values, so only its card address and time are taken
    // over. With the version still at 2, the whole answer replaces the status.
    if (self->statusVersion_ == version || !self->state_.status) {
      self->state_.status = published;
    } else {
      // A switch answer landed meanwhile: it is newer than this read, except for the card.
      self->state_.status->shareCardUrl = published->shareCardUrl;
      self->state_.status->cardAt = published->cardAt;
    }
  } else {
    self->state_.cardError = cardErrorText();
  }
  // Must be cleared before the publish() below, which would otherwise take this run for one still
  // going, set publishAgain_ and return.
  self->state_.publishing = false;
  const bool again = std::exchange(self->publishAgain_, false);
  // Asks the current status, since the change that requested another run may have been followed by
  // one that turned the page off.
  if (again && self->state_.status && self->state_.status->enabled && self->state_.status->canEdit) {
    self->publish();
    // A publish that has started has already rebuilt the face, and its own end will do so again.
    // If it returned without starting, the rebuild below removes the "Updating" note.
    if (self && self->state_.publishing) co_return;
  }
  if (self) self->rebuild();
}

// An empty argument keeps the stored value, because the service is sent all three switches
// together. With the page on and the other two off, set(nullopt, true, nullopt) sends true, true,
// false. Calls made before the status has loaded or while another change is running are dropped,
// not queued.
void ShareSheetBody::set(std::optional<bool> enabled, std::optional<bool> showCode, std::optional<bool> listRiders) {
  if (!state_.status || state_.busy) return;
  state_.busy = true;
  state_.cardError.reset();
  rebuild();
  const TeamPublicStatus& s = *state_.status;
  startDetached(runSet(QPointer<ShareSheetBody>(this), shares_, teamId_, enabled.value_or(s.enabled),
                       showCode.value_or(s.showCode), listRiders.value_or(s.listRiders)));
}

QCoro::Task<> ShareSheetBody::runSet(QPointer<ShareSheetBody> self, TeamShareService* shares, QString teamId,
                                     bool enabled, bool showCode, bool listRiders) {
  Settled<TeamPublicStatus> changed = co_await settle(shares->setPublic(teamId, enabled, showCode, listRiders));
  if (!self) co_return;
  self->state_.busy = false;
  // The status is left as it was, so the rebuilt switches show the stored values again, with the
  // error above them.
  if (changed.failure) {
    self->state_.cardError = friendlyErrorText(changed.failure);
    self->rebuild();
    co_return;
  }
  self->state_.status = *changed.value;
  // Raised before publish() so that the new run starts from this version, while a run already
  // under way sees that its own is out of date.
  ++self->statusVersion_;
  self->rebuild();
  // Switching the page off draws no new card.
  if (self->state_.status->enabled) self->publish();
}

// The stored card's public address, handed to the program that opens it
// (the browser), where it can be saved. Where no browser opens, the message
// bar shows the address to copy.
void ShareSheetBody::saveImage(const QString& address) {
  state_.cardError.reset();
  // The address is checked first, and one that is refused is never handed to openOutsideLink; both
  // cases give the same message.
  const bool opened = isShareImageAddress(address) && openOutsideLink(window(), QUrl(address), QStringLiteral("the image"));
  if (!opened) state_.cardError = QStringLiteral("Could not open the image.");
  rebuild();
}

void ShareSheetBody::copyLink(const QString& address) {
  clipboard().setText(address);
  state_.note = QStringLiteral("Link copied");
  rebuild();
}

// Builds the face from state_ alone: a load error comes first, even over a status loaded earlier,
// then the spinner while there is no status, then the loaded face.
void ShareSheetBody::rebuild() {
  using namespace ui;
  if (face_) {
    face_->hide();
    // Deleted later, not at once, because rebuild() often runs inside the click of a button or
    // switch that belongs to this face. Hiding it keeps the old and new faces from showing
    // together until then.
    face_->deleteLater();
    face_ = nullptr;
  }
  if (state_.loadError) {
    face_ = new QWidget;
    QLabel* line = centred(qorPlainLabel(
        QStringLiteral("Could not load the share settings. ") + friendlyErrorText(state_.loadError),
        smallStyle(QorColors::textMuted()), QStringLiteral("share-load-error")));
    QPushButton* retry = qorTextButton(QStringLiteral("Try again"), QStringLiteral("share-retry"));
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    Column{padding(QorSpace::s16), gap(QorSpace::s8), line, align(retry, Qt::AlignHCenter)}.into(face_);
  } else if (!state_.status) {
    face_ = new QWidget;
    Column{padding(QorSpace::s24), align(new QorSpinner(46), Qt::AlignCenter)}.into(face_);
  } else {
    face_ = loadedFace();
  }
  layout_->addWidget(face_);
}

// Needs state_.status to be set, which rebuild() has checked. The items are stacked in the order
// they are added.
QWidget* ShareSheetBody::loadedFace() {
  using namespace ui;
  const TeamPublicStatus& status = *state_.status;
  const bool live = kTeamPageLive();
  const std::optional<QString> address = pageAddress();
  std::vector<Item> items;

  if (const std::optional<ShareCardData> data = cardData()) {
    ShareCardPainter painter(std::make_shared<const ShareCardData>(*data), cardFontFamily(), state_.logo);
    // The preview is smaller while the page is off: at most 328 wide and about 172 high, against
    // 520 by 273 when it is on.
    items.push_back(Item(new ShareCardPreview(std::move(painter), status.enabled ? 520 : 328)));
  }

  QString note;
  // The first case that fits wins: a page that is off says so even while a publish is still
  // finishing, and a running publish hides the date of the last card. The C locale keeps the month
  // in English, as in "5 Mar".
  if (!status.enabled)
    note = live ? QStringLiteral("The public page is off. Switch it on to share a link anyone can open without the app.")
                : QStringLiteral("The public page is off.");
  else if (state_.publishing)
    note = QStringLiteral("Updating the card…");
  else if (!status.cardAt)
    note = QStringLiteral("No card stored yet");
  else
    note = QStringLiteral("Last card: ") + QLocale::c().toString(status.cardAt->date(), QStringLiteral("d MMM"));
  items.push_back(Item(centred(qorPlainLabel(note, smallStyle(QorColors::textMuted()), QStringLiteral("share-card-note")))));
  if (!live)
    items.push_back(Item(centred(qorPlainLabel(
        QStringLiteral("The public web page goes online soon. Until then, share the card image and your invite code."),
        smallStyle(QorColors::textMuted()), QStringLiteral("share-page-soon")))));

  auto* buttons = new QWidget;
  buttons->setObjectName(QStringLiteral("share-buttons"));
  QPushButton* copy = nullptr;
  if (live) {
    copy = qorButton(QStringLiteral("Copy link"), QStringLiteral("share-copy-link"), QorButtonKind::filled,
                     QorButtonTone::accent, kLinkIcon);
    copy->setMinimumSize(44, 44);
    copy->setEnabled(address.has_value());
    if (address) {
      // The handler keeps its own copy, as the local address is gone by the time of the click.
      const QString link = *address;
      connect(copy, &QPushButton::clicked, this, [this, link] { copyLink(link); });
    }
  }
  QPushButton* save = qorButton(QStringLiteral("Save image"), QStringLiteral("share-save-image"),
                                QorButtonKind::outlined, QorButtonTone::accent, kImageIcon);
  save->setMinimumSize(44, 44);
  save->setEnabled(status.enabled && status.shareCardUrl.has_value());
  if (status.shareCardUrl) {
    const QString image = *status.shareCardUrl;
    connect(save, &QPushButton::clicked, this, [this, image] { saveImage(image); });
  }
  auto* buttonRow = new QWidget;
  Wrap{gap(QorSpace::s8, QorSpace::s8), when(copy != nullptr, Item(copy)), save}.into(buttonRow);
  Row{Stretch{}, buttonRow, Stretch{}}.into(buttons);
  items.push_back(Item(buttons));

  if (address) {
    QLabel* url = centred(qorPlainLabel(*address, smallStyle(QorColors::textMuted()), QStringLiteral("share-url")));
    // Lets the address be selected by hand as well as through the button.
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    items.push_back(Item(url));
  }
  if (state_.note)
    items.push_back(Item(centred(qorPlainLabel(*state_.note, smallStyle(QorColors::success()), QStringLiteral("share-note")))));
  if (state_.cardError)
    items.push_back(Item(centred(qorPlainLabel(*state_.cardError, smallStyle(QorColors::error()), QStringLiteral("share-error")))));

  if (status.canEdit) {
    auto* divider = new QWidget;
    divider->setObjectName(QStringLiteral("share-divider"));
    divider->setFixedHeight(1);
    // A plain widget paints no background of its own; this makes it fill itself with the palette's
    // Window colour set below.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, QorColors::borderSubtle());
    divider->setPalette(pal);
    items.push_back(Item(divider));
    // All three switches are disabled during a change, matching set(), which would drop the click.
    const bool busy = state_.busy;
    items.push_back(Item(switchRow(
        QStringLiteral("share-public"), QStringLiteral("Public page"),
        QStringLiteral("Anyone with the page's address sees the team's name, tag, crest, colours and kit, motto, country, "
                       "sponsors, founding year, League status and division, roster size, trophies, whether you are "
                       "recruiting, and the share card. Rider names and the invite code only if you switch them on "
                       "below."),
        status.enabled, !busy, [this](bool on) { set(on, std::nullopt, std::nullopt); })));
    // Shown as on only while the team is recruiting, so a stored "on" appears off when recruiting
    // stops and returns when it starts again.
    items.push_back(Item(switchRow(QStringLiteral("share-show-code"), QStringLiteral("Show the invite code on it"),
                                   codeSubtitle(status), status.showCode && status.recruiting,
                                   !busy && status.enabled && status.recruiting,
                                   [this](bool on) { set(std::nullopt, on, std::nullopt); })));
    // The roster size picks the verb: "1 of 1 has", "3 of 12 have".
    items.push_back(Item(switchRow(
        QStringLiteral("share-list-riders"), QStringLiteral("List rider names"),
        QStringLiteral("Only riders who opt in under Settings → Privacy & Data are listed (name and 2-letter country) · ") +
            QString::number(status.optedIn) + QStringLiteral(" of ") + QString::number(status.roster) + u' ' +
            (status.roster == 1 ? QStringLiteral("has") : QStringLiteral("have")),
        status.listRiders, !busy && status.enabled, [this](bool on) { set(std::nullopt, std::nullopt, on); })));
  }

  auto* face = new QWidget;
  face->setObjectName(QStringLiteral("share-sheet"));
  Column{gap(QorSpace::s12), padding(QorSpace::s16, 0, QorSpace::s16, QorSpace::s8), Item(std::move(items))}.into(face);
  return face;
}

QWidget* ShareSheetBody::switchRow(const QString& key, const QString& title, const QString& subtitle, bool on,
                                   bool enabled, std::function<void(bool)> change) {
  using namespace ui;
  auto* row = new QWidget;
  row->setObjectName(key + QStringLiteral("-row"));
  auto* text = new QWidget;
  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s2);
  column->addWidget(qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary()), key + QStringLiteral("-title")));
  column->addWidget(qorFlowLabel(subtitle, smallStyle(QorColors::textMuted()), key + QStringLiteral("-subtitle")));
  auto* toggle = new QorSwitch;
  toggle->setObjectName(key);
  toggle->setCheckable(true);
  toggle->setChecked(on);
  toggle->setEnabled(enabled);
  toggle->setAccessibleName(title);
  // Listens to clicked, which setChecked does not emit, so putting the old value back cannot call
  // this handler again. The change rebuilds the face, but the toggle outlives the handler because
  // its deletion is deferred.
  connect(toggle, &QAbstractButton::clicked, this, [toggle, on, change](bool wanted) {
    // The switch shows the stored value until the server's answer.
    toggle->setChecked(on);
    change(wanted);
  });
  Row{gap(QorSpace::s12), grow(text), align(toggle, Qt::AlignVCenter)}.into(row);
  return row;
}

void showShareSheet(QWidget* context, const QString& teamId) {
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Share your team");
  // The body grows from a spinner to the whole sheet once it has loaded:
  // the overlay's own scrolling body places the panel again as it does.
  options.scrollable = false;
  // The builder below holds its own copy of the id and does not depend on the caller's string.
  const QString team = teamId;
  AdaptiveSheet::show(
      context,
      [team](AdaptiveSheet*) -> QWidget* {
        return new ShareSheetBody(team, TeamShareService::instance(), TeamIdentityService::instance());
      },
      options);
}

}  // namespace qor
