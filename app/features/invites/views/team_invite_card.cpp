/*
 * Shows a team's invite as a card that starts as one line and, once opened, loads the invite, the
 * riders invited by Zwift ID and the sign-on requests. rebuild() draws the whole content anew from
 * the members, so state is changed first and rebuild() called after. Loading goes through
 * loadFor(), whose ticket drops outdated answers; writes go through act(), one at a time, which
 * reads the changed lists again and reports in a snack bar. Both are static coroutines holding the
 * card by QPointer, because it can be destroyed or given another team while they wait.
 */
#include "app/features/invites/views/team_invite_card.h"

#include "app/core/config/app_flags.h"
#include "app/core/discord/views/discord_live_builder.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/step_row.h"
#include "app/features/invites/views/paste_dialog.h"
#include "app/features/invites/views/sent_sign_on_requests.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kLink = 0xe157;
constexpr char16_t kCopy = 0xe14d;
constexpr char16_t kPersonAdd = 0xe7fe;
constexpr char16_t kRefresh = 0xe5d5;
constexpr char16_t kGroup = 0xe7ef;
constexpr char16_t kBadge = 0xea67;
constexpr char16_t kForum = 0xe0bf;
constexpr char16_t kCalendar = 0xebcc;
constexpr char16_t kTick = 0xe86c;
constexpr char16_t kBlock = 0xe14b;
constexpr char16_t kHourglass = 0xe88b;
constexpr char16_t kClose = 0xe5cd;
constexpr char16_t kInfo = 0xe88e;
constexpr char16_t kChevron = 0xe5cc;

const QString kArea = QStringLiteral("InviteCard");

bool linksLive() {
  return AppFlags::instance().isOn(AppFlag::inviteLinkLive);
}

// Tells an answer that arrived but could not be read from a call that failed. Rethrowing is the
// way to learn the type behind an exception_ptr; the pointer must not be null, so callers test the
// failure first.
bool isFormatError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const RecordFormatError&) {
    return true;
  } catch (...) {
    return false;
  }
}

QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  // The Ignored width keeps a long text from widening the card; the line takes whatever width the
  // layout gives it.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

QorTextLine* heading(const QString& text) {
  return textLine(text, QorType::font(15, 700), &QorColors::textPrimary);
}

// The invite code: large, extra bold, widely spaced, and smaller when the
// card is too narrow for it on one line. Selectable (so drawn by the label,
// whose digits keep the font's own advances), and plain text whatever the
// server sends.
class CodeLabel : public QLabel {
 public:
  explicit CodeLabel(const QString& code) : QLabel(code) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // No width is known yet, so this sets the full 48 px font and the fixed height; resizeEvent()
    // then fits the font to the real width.
    fit(0);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit(event->size().width());
  }

 private:
  static QFont codeFont(qreal size) {
    QFont font = QorType::font(48, 800);
    // Never below 12 px, however narrow the card is; fractions are cut off because pixel sizes are
    // whole numbers.
    font.setPixelSize(std::max(12, int(size)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    return font;
  }
  void fit(int width) {
    qreal size = 48;
    if (width > 0) {
      // Measured at full size each time, not at the current size, so the code grows back when the
      // card gets wider. With a natural width of 400 and a card width of 300 the size becomes
      // floor(48 * 300 / 400) = 36 px; at 400 or wider it stays 48.
      const qreal natural = QFontMetricsF(codeFont(48)).horizontalAdvance(text()) + 8;
      if (natural > width) size = std::floor(48 * width / natural);
    }
    const QFont font = codeFont(size);
    // An unchanged font needs no new layout, so most small resizes end here without touching the
    // label.
    if (font == this->font()) return;
    setFont(font);
    // The height comes from the 48 px font whatever size was chosen, so the rows below the code do
    // not move when it shrinks.
    setFixedHeight(int(std::ceil(QFontMetricsF(codeFont(48)).height())));
  }
};

QPushButton* cardButton(char16_t icon, const QString& key, const QString& label, bool enabled) {
  QPushButton* b = qorButton(label, key, QorButtonKind::outlined, QorButtonTone::accent, icon, 16);
  b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  b->setEnabled(enabled);
  return b;
}

}  // namespace

// --- State -------------------------------------------------------------

QSet<QString>& InviteCard::openedTeams() {
  // Lives as long as the process and is shared by the cards, so a team opened once starts open in
  // a card made later.
  static QSet<QString> teams;
  return teams;
}

void InviteCard::forgetOpenedTeams() {
  // Affects only cards that are made or given another team afterwards; a card already open keeps
  // its own open_ flag.
  openedTeams().clear();
}

namespace {
InviteCard::NoteMaker& noteMaker() {
  // Empty until setRosterLimitNote() is called, and loadedCard() then leaves the note out. Being a
  // function static, it exists at its first use, whatever the order of static initialisation.
  static InviteCard::NoteMaker maker;
  return maker;
}
}  // namespace

void InviteCard::setRosterLimitNote(NoteMaker maker) {
  // Cards already on screen are not rebuilt here; they use the new maker the next time their
  // loaded card is built.
  noteMaker() = std::move(maker);
}

InviteCard::InviteCard(InviteCardInputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("team-invite"));
  // Must exist before resetState(), whose rebuild() adds the first content to it.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  resetState();
}

InviteCard::~InviteCard() = default;

// Puts the card back to its starting state for the team in inputs_, so the id has to be set before
// the call. Nothing of the previous team may survive here, or its code and riders would show under
// the new one.
void InviteCard::resetState() {
  loads_.take();  // whatever was on its way belongs to the team before
  invite_.reset();
  expected_ = ExpectedList();
  requests_.clear();
  failed_ = false;
  // A write for the previous team may still be running. It does not hold up the buttons of the new
  // team, and act() checks team and number before it touches the card again.
  busy_ = false;
  open_ = openedTeams().contains(inputs_.teamId);
  rebuild();
  if (open_) startDetached(load());
}

void InviteCard::setTeamId(const QString& teamId) {
  // The same id again keeps the loaded data and starts no new load.
  if (teamId == inputs_.teamId) return;
  inputs_.teamId = teamId;
  resetState();
}

void InviteCard::setRosterFacts(int rosterSize, bool hasCaptain, bool hasDs) {
  if (rosterSize == inputs_.rosterSize && hasCaptain == inputs_.hasCaptain && hasDs == inputs_.hasDs) return;
  inputs_.rosterSize = rosterSize;
  inputs_.hasCaptain = hasCaptain;
  inputs_.hasDs = hasDs;
  // Only the loaded card shows these facts. Before that the new values just wait in inputs_ until
  // the load rebuilds the card.
  if (invite_) rebuild();
}

void InviteCard::setDiscordLinked(std::optional<bool> linked) {
  // Compares the optionals, so a change from unknown to false counts as a change too, though both
  // are drawn as not linked.
  if (linked == inputs_.discordLinked) return;
  inputs_.discordLinked = linked;
  if (invite_) rebuild();
}

void InviteCard::open() {
  // Remembered for the team before the load starts, so another card for this team opens by itself
  // even if this load fails.
  openedTeams().insert(inputs_.teamId);
  if (open_) return;
  open_ = true;
  // Shows the loading card at once, since open_ is set and invite_ is still empty.
  rebuild();
  startDetached(load());
}

// The expected riders minus those that are also sign-on requests, matched by id. With expected ids
// a, b, c and a request b, the set holds b and the section is left with a and c, so b appears only
// among the requests.
ExpectedList InviteCard::shownExpected() const {
  QSet<QString> asked;
  for (const SignOnRequest& r : requests_) asked.insert(r.id);
  return expected_.without(asked);
}

QCoro::Task<> InviteCard::load() {
  // Taking a ticket makes earlier ones outdated, so when two loads overlap only the later one may
  // write to the card.
  co_await loadFor(QPointer<InviteCard>(this), loads_.take(), inputs_.teamId);
}

// Reads the invite first and needs it: without it the card hides. The two lists are optional and
// fall back to empty. Team id and ticket are passed by value, as the card may be gone or changed
// when an answer arrives.
QCoro::Task<> InviteCard::loadFor(QPointer<InviteCard> self, LoadTicket ticket, QString teamId) {
  SupabaseInviteService service;
  Settled<TeamInvite> invite = co_await settle(service.teamInvite(teamId));
  if (invite.failure) {
    // An outdated failure must not hide a card that a newer load is filling.
    if (!self || !ticket.isNewest()) co_return;
    log(kArea, QStringLiteral("invite load failed: ") + errorText(invite.failure));
    self->failed_ = true;
    self->rebuild();
    co_return;
  }
  Settled<ExpectedList> expected = co_await settle(service.expectedList(teamId));
  Settled<QList<SignOnRequest>> requests = co_await settle(service.signOnRequests(teamId));
  // Checked once after the last wait and before the first member is written. Nothing is stored
  // earlier, so the card goes from loading to complete in one step and never mixes two teams.
  if (!self || !ticket.isNewest() || self->inputs_.teamId != teamId) co_return;
  self->invite_ = *invite.value;
  self->failed_ = false;
  // A list that could not be read is shown empty, so its section hides.
  if (expected.failure) log(kArea, QStringLiteral("expected list failed: ") + errorText(expected.failure));
  self->expected_ = expected.value ? *expected.value : ExpectedList();
  if (requests.failure) log(kArea, QStringLiteral("sign-on requests failed: ") + errorText(requests.failure));
  self->requests_ = requests.value ? *requests.value : QList<SignOnRequest>();
  self->rebuild();
}

// Only replaces the stored list; drawing is left to act(), which rebuilds once after its reads. A
// failed read is logged and not passed on, so the write before it still counts as done.
QCoro::Task<> InviteCard::refreshExpected(QPointer<InviteCard> self, QString teamId) {
  SupabaseInviteService service;
  Settled<ExpectedList> expected = co_await settle(service.expectedList(teamId));
  if (!self || self->inputs_.teamId != teamId) co_return;
  if (expected.failure) {
    // The list shown before stays.
    log(kArea, QStringLiteral("expected list reload failed: ") + errorText(expected.failure));
    co_return;
  }
  self->expected_ = *expected.value;
}

QCoro::Task<> InviteCard::refreshRequests(QPointer<InviteCard> self, QString teamId) {
  SupabaseInviteService service;
  Settled<QList<SignOnRequest>> requests = co_await settle(service.signOnRequests(teamId));
  // The answer belongs to the team asked for, so it is dropped if the card shows another team by
  // now.
  if (!self || self->inputs_.teamId != teamId) co_return;
  if (requests.failure) {
    log(kArea, QStringLiteral("sign-on requests reload failed: ") + errorText(requests.failure));
    co_return;
  }
  self->requests_ = *requests.value;
}

// One write at a time, with the card's buttons disabled until it returns.
// A write the backend refused shows its friendly text; once it went
// through, it is reported as done even when the reads after it fail (the
// list shown before then stays), so nobody sends it twice.
QCoro::Task<> InviteCard::act(QPointer<InviteCard> self, Step step, QString argument) {
  // The callers' dialogs can stay open for a while, so busy_ is tested again here, where the write
  // really starts. Without a loaded invite there is nothing to act on.
  if (!self || self->busy_ || !self->invite_) co_return;
  const QString team = self->inputs_.teamId;
  // Taken before the first wait, so the outcome can still be shown in the window when the card
  // itself has gone.
  const QPointer<QWidget> host(self->window());
  // Numbers this write, so that at the end it can tell whether a later one has taken over busy_.
  const int number = ++self->actions_;
  self->busy_ = true;
  self->rebuild();
  SupabaseInviteService service;
  std::exception_ptr failure;
  std::optional<QString> done;
  std::optional<ExpectedAddResult> added;
  // Copied out of the card before the waits, so the roster is reloaded after a write even if the
  // card was destroyed meanwhile.
  std::function<void()> rosterReload = self->inputs_.rosterReload;
  switch (step) {
    case Step::renew: {
      Settled<TeamInvite> renewed = co_await settle(service.renew(team));
      if (renewed.failure && isFormatError(renewed.failure)) {
        // The new code was made; its answer could not be read, so it is read again.
        log(kArea, QStringLiteral("renew answered an unreadable invite: ") + errorText(renewed.failure));
        renewed = co_await settle(service.teamInvite(team));
        // The renewal itself went through, so a failed second read is emptied instead of being
        // shown as an error.
        if (renewed.failure) renewed = Settled<TeamInvite>{};
      }
      failure = renewed.failure;
      if (!failure) {
        // The new code belongs to the team that asked for it; a card that has moved on keeps its
        // own invite.
        if (self && self->inputs_.teamId == team && renewed.value) self->invite_ = *renewed.value;
        done = linksLive() ? QStringLiteral("New link made \u2014 the old one no longer works")
                           : QStringLiteral("New code made \u2014 the old one no longer works");
      }
      break;
    }
    case Step::paste: {
      Settled<ExpectedAddResult> result = co_await settle(service.addExpected(team, argument));
      if (result.failure && isFormatError(result.failure)) {
        log(kArea, QStringLiteral("expected add answered an unreadable result: ") + errorText(result.failure));
        // The add went through and only its answer was unreadable. Clearing the failure avoids an
        // error message that would invite a second send, and the list and the roster are still
        // read again below.
        result.failure = nullptr;
      }
      failure = result.failure;
      if (!failure) {
        added = result.value;
        co_await refreshExpected(self, team);
        // Called after the list is read again, and without looking at self, since it is the copy
        // taken above.
        if (rosterReload) rosterReload();
      }
      break;
    }
    // Sets no message on success: the row leaving the list is the answer. Here argument is the id
    // of the expected rider.
    case Step::remove: {
      Settled<> removed = co_await settle(service.removeExpected(team, argument));
      failure = removed.failure;
      if (!failure) co_await refreshExpected(self, team);
      break;
    }
    case Step::liftBlock: {
      // Here argument is the id of the blocked rider, not the id of a list row as in the remove
      // step.
      Settled<> lifted = co_await settle(service.liftBlock(team, argument));
      failure = lifted.failure;
      if (!failure) {
        co_await refreshExpected(self, team);
        if (rosterReload) rosterReload();
        done = QStringLiteral("Invited again");
      }
      break;
    }
    case Step::withdraw: {
      // A request is withdrawn with the same call that removes an expected rider, as both go by
      // the same kind of id. For that reason both lists are read again: shownExpected() filters
      // one by the other, and a stale list could show the withdrawn entry once more.
      Settled<> removed = co_await settle(service.removeExpected(team, argument));
      failure = removed.failure;
      if (!failure) {
        co_await refreshRequests(self, team);
        co_await refreshExpected(self, team);
        done = QStringLiteral("Request withdrawn");
      }
      break;
    }
  }
  if (host) {
    // A failure comes first, then the counts of an add, then the plain message. This happens
    // before the check of self below, so leaving the card does not swallow the result.
    if (failure) {
      showSnackBar(host, friendlyErrorText(failure));
    } else if (added) {
      // Adding 3 new riders and 2 known ones gives "3 invited · 2 already on the list"; lines that
      // could not be read are appended so the user can correct them.
      QString summary = QStringLiteral("%1 invited \u00b7 %2 already on the list").arg(added->added).arg(added->skipped);
      if (!added->badLines.isEmpty())
        summary += QStringLiteral(" \u00b7 could not read: ") + added->badLines.join(QStringLiteral(", "));
      showSnackBar(host, summary);
    } else if (done) {
      showSnackBar(host, *done);
    }
  }
  // Only the latest write may release the buttons. If write 1 for one team is still running when
  // the card changes team and write 2 starts, actions_ is 2, and write 1 ends here without ending
  // the busy state of write 2.
  if (!self || self->actions_ != number) co_return;
  self->busy_ = false;
  self->rebuild();
}

QCoro::Task<> InviteCard::confirmRenew(QPointer<InviteCard> self) {
  if (!self || self->busy_) co_return;
  // Read once, so heading, text and button label of the dialog agree with each other.
  const bool links = linksLive();
  const QString label = links ? QStringLiteral("New link") : QStringLiteral("New code");
  ConfirmDialogTexts texts{
      .dialogKey = QStringLiteral("team-invite-renew-dialog"),
      .heading = links ? QStringLiteral("Make a new link?") : QStringLiteral("Make a new code?"),
      .headingKey = QStringLiteral("team-invite-renew-title"),
      .text = links ? QStringLiteral("The old link and code stop working at once. Riders who already joined stay.")
                    : QStringLiteral("The old code stops working at once. Riders who already joined stay."),
      .textKey = QStringLiteral("team-invite-renew-text"),
      .yes = label,
      .yesKey = QStringLiteral("team-invite-renew-confirm"),
      .noKey = QStringLiteral("team-invite-renew-cancel")};
  ConfirmDialogOptions options;
  const bool yes = co_await confirmInDialog(self, std::move(texts), std::move(options));
  // The card may have gone while the dialog was open. Whether another write has started meanwhile
  // is left to act(), which then does nothing.
  if (!self || !yes) co_return;
  co_await act(self, Step::renew, QString());
}

QCoro::Task<> InviteCard::askPaste(QPointer<InviteCard> self) {
  if (!self || self->busy_) co_return;
  // The result is empty when the dialog gives no text, which is kept apart from a text that is
  // only blanks; neither starts a write.
  const std::optional<QString> text = co_await PasteDialog::show(self);
  // The server reads the raw text again; a blank one is not sent.
  if (!self || !text || text->trimmed().isEmpty()) co_return;
  co_await act(self, Step::paste, *text);
}

// --- View --------------------------------------------------------------

void InviteCard::rebuild() {
  // The click that led here may come from a button inside the old content, so that content is
  // hidden now and deleted only when control is back in the event loop.
  if (content_) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  // The order of the tests matters: a failure hides the card even when it is open, and the loaded
  // card is chosen last, when invite_ is known to be set, because openedView() dereferences it.
  QWidget* made = nullptr;
  if (failed_)
    made = nullptr;
  else if (!open_)
    made = collapsedCard();
  else if (!invite_)
    made = loadingCard();
  else
    made = loadedCard();
  if (!made) {
    // A team whose invite cannot be read shows nothing at all.
    setFixedHeight(0);
    return;
  }
  // Undoes setFixedHeight(0), which sets both the minimum and the maximum. Without these two lines
  // a card hidden for one team would stay at height zero after a change to a team that can be
  // read.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  content_ = made;
  layout_->addWidget(made);
  // In place at once: the card never shows an empty frame between two states.
  if (isVisible()) made->show();
}

QWidget* InviteCard::collapsedCard() {
  using namespace ui;
  auto* line = new QPushButton;
  line->setObjectName(QStringLiteral("team-invite-open"));
  line->setFlat(true);
  line->setCursor(Qt::PointingHandCursor);
  line->setMinimumHeight(56);
  // The button has no text of its own, only child widgets, so assistive tools would otherwise find
  // no name for it.
  line->setAccessibleName(QStringLiteral("Invite riders"));
  line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* icon = new QorIconGlyph(kLink, QorSize::iconLg, QorColors::primary());
  auto* title = textLine(QStringLiteral("Invite riders"), QorType::font(15, 700), &QorColors::textPrimary,
                         QStringLiteral("team-invite-collapsed-title"));
  auto* sub = textLine(linksLive() ? QStringLiteral("Your invite link and 8-character code, invitations by Zwift ID, "
                                                    "sign-on requests")
                                   : QStringLiteral("Your 8-character invite code, invitations by Zwift ID, sign-on "
                                                    "requests"),
                       QorType::font(13), &QorColors::textSecondary, QStringLiteral("team-invite-collapsed-subline"));
  auto* chevron = new QorIconGlyph(kChevron, QorSize::iconLg, QorColors::textMuted());
  Row{padding(QorSpace::s4, QorSpace::s8), gap(QorSpace::s12), align(icon, Qt::AlignVCenter),
      grow(Column{gap(QorSpace::s2), title, sub}, 1), align(chevron, Qt::AlignVCenter)}
      .into(line);
  // Child widgets would catch the mouse before the button does; letting the events through makes
  // the whole line clickable, including icon and text.
  for (QWidget* w : line->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A push button works out its size from its own text and icon, not from a layout set on it, so
  // the height is taken from the layout by hand. A hint of 64 gives 64, a hint of 48 stays at 56.
  line->setMinimumHeight(std::max(56, line->layout()->sizeHint().height()));
  connect(line, &QPushButton::clicked, this, [this] { open(); });
  auto* card = new QorCard(line);
  card->setObjectName(QStringLiteral("team-invite-collapsed"));
  return card;
}

QWidget* InviteCard::loadingCard() {
  using namespace ui;
  auto* body = new QWidget;
  Row{gap(QorSpace::s12), align(new QorSpinner(22), Qt::AlignVCenter),
      grow(textLine(QStringLiteral("Invite riders"), QorType::font(15, 700), &QorColors::textPrimary), 1)}
      .into(body);
  auto* card = new QorCard(body);
  card->setObjectName(QStringLiteral("team-invite-loading"));
  return card;
}

QWidget* InviteCard::loadedCard() {
  using namespace ui;
  auto* box = new QWidget;
  // Asked anew on each rebuild, as the previous note was deleted with the old content. The maker
  // may return null, and the note is then left out of the column.
  QWidget* note = noteMaker() ? noteMaker()(inputs_.teamId) : nullptr;
  QPointer<InviteCard> self(this);
  // Only the part that depends on the Discord state sits inside the builder; the roster note stays
  // outside it. The callback can be asked for a view later than this call, so it holds the card by
  // QPointer.
  auto* live = new DiscordLiveBuilder([self](QWidget* parent, bool discordLive) -> QWidget* {
    if (!self) return nullptr;
    QWidget* view = self->openedView(discordLive);
    view->setParent(parent);
    return view;
  });
  Column{gap(QorSpace::s8), when(note != nullptr, Item(note)), live}.into(box);
  return box;
}

QWidget* InviteCard::openedView(bool discordLive) {
  using namespace ui;
  // A reference into the card, good only while this view is being built. A renewal or a reload
  // replaces invite_, so the click handlers below take copies of the texts they need.
  const TeamInvite& invite = *invite_;
  const bool links = linksLive();
  std::vector<Item> items;
  items.push_back(textLine(QStringLiteral("Invite riders"), QorType::font(17, 800), &QorColors::textPrimary,
                           QStringLiteral("team-invite-title")));
  const QString intro =
      links ? (discordLive ? QStringLiteral("Post the link in your Discord") : QStringLiteral("Share the link")) +
                  QStringLiteral(", or give riders the code. They join when they tap Join \u2014 nobody is added "
                                 "without saying yes.")
            : QStringLiteral("Give riders this 8-character code. They enter it in the app (Get started \u2192 Have an "
                             "invite code?) and join when they tap Join \u2014 nobody is added without saying yes.");
  items.push_back(qorFlowLabel(intro, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("team-invite-intro")));
  auto* code = new CodeLabel(invite.code);
  code->setObjectName(QStringLiteral("team-invite-code"));
  items.push_back(code);
  if (links) {
    auto* url = qorFlowLabel(invite.url, QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("team-invite-url"));
    url->setAlignment(Qt::AlignCenter);
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    items.push_back(url);
  }
  QString validity;
  if (invite.expiresAt) validity = QStringLiteral("valid until ") + formatDayMonth(*invite.expiresAt) + QStringLiteral(" \u00b7 ");
  // With 50 uses allowed and 13 used this reads "37 of 50 uses left"; the date goes in front only
  // when the invite has an expiry.
  validity += QStringLiteral("%1 of %2 uses left").arg(invite.maxUses - invite.uses).arg(invite.maxUses);
  auto* validityLine = textLine(validity, QorType::font(13), &QorColors::textSecondary, QStringLiteral("team-invite-validity"));
  validityLine->setAlignment(Qt::AlignCenter);
  validityLine->setTabular(true);
  items.push_back(validityLine);
  if (invite.recruitingWarning) {
    auto* warning = new QWidget;
    warning->setObjectName(QStringLiteral("team-invite-recruiting"));
    Row{gap(QorSpace::s8), align(new QorIconGlyph(kInfo, QorSize::iconSm, QorColors::textSecondary()), Qt::AlignTop),
        grow(qorFlowLabel(*invite.recruitingWarning, QorType::captionStyle(QorColors::textSecondary()),
                          QStringLiteral("team-invite-recruiting-text")),
             1)}
        .into(warning);
    items.push_back(warning);
  }

  std::vector<Item> buttons;
  if (links) {
    // The copy buttons stay enabled during a write, because they send nothing to the backend; the
    // paste and renew buttons follow busy_.
    auto* copyLink = cardButton(kLink, QStringLiteral("team-invite-copy-link"), QStringLiteral("Copy link"), true);
    const QString url = invite.url;
    connect(copyLink, &QPushButton::clicked, this, [this, url] { copyAndTell(url, QStringLiteral("Link copied")); });
    buttons.push_back(copyLink);
  }
  auto* copyCode = cardButton(kCopy, QStringLiteral("team-invite-copy-code"), QStringLiteral("Copy code"), true);
  // Copied for the handler: it copies the code this view shows, and a new code comes with a
  // rebuilt view.
  const QString codeText = invite.code;
  connect(copyCode, &QPushButton::clicked, this, [this, codeText] { copyAndTell(codeText, QStringLiteral("Code copied")); });
  buttons.push_back(copyCode);
  auto* paste = cardButton(kPersonAdd, QStringLiteral("team-invite-paste"), QStringLiteral("Invite by Zwift ID"), !busy_);
  QPointer<InviteCard> self(this);
  connect(paste, &QPushButton::clicked, this, [self] {
    if (self) startDetached(askPaste(self));
  });
  buttons.push_back(paste);
  auto* renew = cardButton(kRefresh, QStringLiteral("team-invite-renew"),
                           links ? QStringLiteral("New link") : QStringLiteral("New code"), !busy_);
  connect(renew, &QPushButton::clicked, this, [self] {
    if (self) startDetached(confirmRenew(self));
  });
  buttons.push_back(renew);
  items.push_back(Wrap{gap(QorSpace::s8), Item(std::move(buttons))}.widget());

  // Both sections return null when they have nothing to show, so no empty heading or gap is left
  // behind.
  if (QWidget* expected = expectedSection()) items.push_back(expected);
  if (QWidget* requests = requestsSection()) items.push_back(requests);
  items.push_back(nextSteps(discordLive));

  auto* body = new QWidget;
  Column{gap(QorSpace::s12), Item(std::move(items))}.into(body);
  auto* card = new QorCard(body);
  card->setObjectName(QStringLiteral("team-invite-card"));
  return card;
}

QWidget* InviteCard::expectedSection() {
  using namespace ui;
  // Filtered before the test for emptiness, so a list made up only of sign-on requests hides this
  // section. The rows and the counts below come from the same filtered list.
  const ExpectedList shown = shownExpected();
  // Blocked riders alone are enough to show the section, since the button to invite one again is
  // found only here.
  const bool any = !shown.rows.isEmpty() || !shown.blocked.isEmpty();
  if (!any) return nullptr;
  std::vector<Item> items;
  items.push_back(heading(QStringLiteral("Invited by Zwift ID")));
  items.push_back(textLine(QStringLiteral("%1 waiting \u00b7 %2 joined \u00b7 %3 declined")
                               .arg(shown.invited)
                               .arg(shown.joined)
                               .arg(shown.declined),
                           QorType::font(14), &QorColors::textMuted, QStringLiteral("team-invite-counts")));
  for (const ExpectedRider& row : shown.rows) items.push_back(expectedRow(row));
  for (const InviteBlock& block : shown.blocked) items.push_back(blockRow(block));
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("team-invite-expected"));
  Column{gap(QorSpace::s4), Item(std::move(items))}.into(section);
  return section;
}

QWidget* InviteCard::expectedRow(const ExpectedRider& rider) {
  using namespace ui;
  auto* row = new QWidget;
  row->setFixedHeight(QorSize::tapTarget);
  QorIconGlyph* icon = nullptr;
  // The status is compared as text, and a value other than these two gets the hourglass, just like
  // a rider who has not answered.
  if (rider.status == u"joined")
    icon = new QorIconGlyph(kTick, QorSize::iconMd, QorColors::success());
  else if (rider.status == u"declined")
    icon = new QorIconGlyph(kBlock, QorSize::iconMd, QorColors::textMuted());
  else
    icon = new QorIconGlyph(kHourglass, QorSize::iconMd, QorColors::textMuted());
  // Falls back step by step: the name, then the Zwift ID, as in "Zwift ID 12345", then a general
  // wording when neither is known.
  const QString name = rider.name ? *rider.name
                       : rider.zwiftId ? QStringLiteral("Zwift ID %1").arg(*rider.zwiftId)
                                       : QStringLiteral("A Qorvane Dizuro rider");
  auto* text = textLine(name + QStringLiteral(" \u00b7 ") + rider.label, QorType::font(14), &QorColors::textPrimary,
                        QStringLiteral("expected-") + rider.id);
  QorIconButton* remove = nullptr;
  // Only an open entry can be taken off the list; after an answer the row just reports it.
  if (rider.open()) {
    remove = new QorIconButton(kClose, QorSize::iconMd, QorColors::textSecondary(), QStringLiteral("Remove from the list"));
    remove->setObjectName(QStringLiteral("expected-remove-") + rider.id);
    remove->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    remove->setEnabled(!busy_);
    QPointer<InviteCard> self(this);
    // The rider belongs to a temporary list made in expectedSection(), so the handler keeps its
    // own copy of the id.
    const QString id = rider.id;
    connect(remove, &QAbstractButton::clicked, this, [self, id] {
      if (self) startDetached(act(self, Step::remove, id));
    });
  }
  Row{gap(QorSpace::s12), align(icon, Qt::AlignVCenter), grow(text, 1),
      when(remove != nullptr, align(remove, Qt::AlignVCenter))}
      .into(row);
  return row;
}

QWidget* InviteCard::blockRow(const InviteBlock& block) {
  using namespace ui;
  auto* row = new QWidget;
  row->setFixedHeight(QorSize::tapTarget);
  // Lifting a block needs the rider's id and the text needs the name. With either one missing the
  // row speaks of an unnamed rider who declined, and has no button.
  const bool named = block.riderId && block.name;
  // Serves only as the object name of the row's text: the rider's id, else the time of the block
  // in milliseconds, else "0".
  const QString key = block.riderId ? *block.riderId
                      : block.at    ? QString::number(block.at->toMSecsSinceEpoch())
                                    : QStringLiteral("0");
  auto* text = textLine(named ? *block.name + QStringLiteral(" \u00b7 removed from the roster")
                              : QStringLiteral("A rider declined your invite"),
                        QorType::font(14), &QorColors::textSecondary, QStringLiteral("block-") + key);
  QPushButton* lift = nullptr;
  if (named) {
    lift = qorButton(QStringLiteral("Invite again"), QStringLiteral("block-lift-") + *block.riderId, QorButtonKind::text);
    lift->setEnabled(!busy_);
    QPointer<InviteCard> self(this);
    const QString rider = *block.riderId;
    connect(lift, &QPushButton::clicked, this, [self, rider] {
      if (self) startDetached(act(self, Step::liftBlock, rider));
    });
  }
  Row{gap(QorSpace::s12), align(new QorIconGlyph(kBlock, QorSize::iconMd, QorColors::textMuted()), Qt::AlignVCenter),
      grow(text, 1), when(lift != nullptr, align(lift, Qt::AlignVCenter))}
      .into(row);
  return row;
}

QWidget* InviteCard::requestsSection() {
  using namespace ui;
  if (requests_.isEmpty()) return nullptr;
  QPointer<InviteCard> self(this);
  // Gets busy_ as a fixed value when it is made, so it depends on the rebuilds in act() to disable
  // and enable its buttons. It asks the user itself before it calls back with the id, so act() is
  // started directly here.
  return new SentSignOnRequests(requests_, busy_, [self](QString id) {
    if (self) startDetached(act(self, Step::withdraw, id));
  });
}

QWidget* InviteCard::nextSteps(bool discordLive) {
  using namespace ui;
  QPointer<InviteCard> self(this);
  // Returns a handler that keeps its own copy of the path, because it runs long after this
  // function has ended.
  auto tapTo = [self](const QString& path) -> std::function<void()> {
    return [self, path] {
      if (self) self->navigate(path);
    };
  };
  auto step = [](const QString& key, StepRow::Options options) {
    auto* row = new StepRow(std::move(options));
    row->setObjectName(key);
    return row;
  };
  std::vector<Item> items;
  items.push_back(heading(QStringLiteral("Next steps")));
  // Carries no tap action and is never marked done, as the invite it speaks of is this same card;
  // only the roster size in its text changes.
  items.push_back(step(QStringLiteral("ts-riders"),
                       {kGroup, QStringLiteral("Invite riders"),
                        QStringLiteral("%1 on the roster \u00b7 three or more makes a line-up.").arg(inputs_.rosterSize),
                        false, nullptr}));
  // Both roles must be filled. With a captain but no DS the step stays open and still leads to the
  // staff page; once done it loses its tap action.
  const bool staffDone = inputs_.hasCaptain && inputs_.hasDs;
  items.push_back(step(QStringLiteral("ts-staff"),
                       {kBadge, QStringLiteral("Name a captain and a DS"),
                        QStringLiteral("They plan ZRL rounds and line-ups with you."), staffDone,
                        staffDone ? nullptr : tapTo(QStringLiteral("/staff"))}));
  if (discordLive) {
    // An unknown link state counts as not linked, so the step stays tappable until the link is
    // confirmed.
    const bool linked = inputs_.discordLinked.value_or(false);
    items.push_back(step(QStringLiteral("ts-discord"),
                         {kForum, QStringLiteral("Link Discord (optional)"),
                          QStringLiteral("Team channels and Team Radio on the Qorvane Dizuro Discord. Everything else "
                                         "works without it."),
                          linked, linked ? nullptr : tapTo(QStringLiteral("/settings"))}));
  }
  items.push_back(step(QStringLiteral("ts-event"),
                       {kCalendar, QStringLiteral("Plan your first event or ZRL round"),
                        QStringLiteral("Riders answer In / Maybe / Out from Home."), false,
                        tapTo(QStringLiteral("/calendar"))}));
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("team-invite-next-steps"));
  Column{gap(QorSpace::s2), Item(std::move(items))}.into(box);
  return box;
}

void InviteCard::copyAndTell(const QString& text, const QString& message) {
  clipboard().setText(text);
  showSnackBar(window(), message);
}

void InviteCard::navigate(const QString& path) {
  // Outside a router there is nowhere to go, and the tap then does nothing.
  if (routing::Router* router = routing::Router::of(this)) router->push(path);
}

}  // namespace qor
