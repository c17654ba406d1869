/*
 * Shows the Zwift ID queue to league admins and carries out their rulings. The base class loads
 * the queue through fetchData, and showContent builds a card for each dispute and claim. A card's
 * button leads to verify, reject or resolve, which word a Decision and pass it to decide: that
 * asks for a note, calls the backend, reports the result and loads the queue again. Between the
 * answer and the end of that reload the item's id sits in busy_, which the cards read while being
 * built to disable their ruling buttons.
 */
#include "app/features/admin/zwift_checks/zwift_checks_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/permission_errors.h"
#include "app/core/utils/time_labels.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kRefreshIcon = 0xe5d5;   // refresh
constexpr char16_t kTicketsIcon = 0xf0e2;   // support_agent
constexpr char16_t kErrorIcon = 0xe000;     // error
constexpr char16_t kShieldIcon = 0xe8e8;    // verified_user
constexpr char16_t kOpenIcon = 0xe89e;      // open_in_new
constexpr char16_t kCheckIcon = 0xe5ca;     // check
constexpr char16_t kQuestionIcon = 0xe8fd;  // help_outline
constexpr char16_t kGavelIcon = 0xe90e;     // gavel
// Counted in UTF-16 units, as QString::size does, so a character outside the basic plane uses up
// two.
constexpr int kNoteLimit = 500;

QLabel* text(const QString& t, const QorTextStyle& style, const QString& key = {}) {
  return qorFlowLabel(t, style, key);
}

QLabel* caption(const QString& t, std::optional<QColor> color = std::nullopt, const QString& key = {}) {
  return text(t, QorType::captionStyle(color.value_or(QorColors::textSecondary())), key);
}

QWidget* iconLine(char16_t icon, const QString& t, const QColor& color, const QString& key = {}) {
  // The icon is aligned to the top so that it stays beside the first line when the text wraps.
  return Row{gap(QorSpace::s4), align(new QorIconGlyph(icon, 16, color), Qt::AlignTop),
             grow(caption(t, color, key))}
      .widget();
}

// The names-match line: the subject, then whether the league name matches.
QWidget* matchLine(bool matches, const std::optional<QString>& name) {
  // A name makes the subject a possessive, such as "Ann's", which a dispute card needs because it
  // can show one such line for each of two riders. A claim card has one rider and passes none,
  // which gives "The".
  const QString subject = name ? *name + QStringLiteral("'s") : QStringLiteral("The");
  const QColor color = QorColors::legible(matches ? QorColors::success() : QorColors::warning());
  return matches ? iconLine(kCheckIcon, subject + QStringLiteral(" Qorvane Dizuro name matches"), color,
                            QStringLiteral("zwift-match"))
                 : iconLine(kQuestionIcon,
                            subject + QStringLiteral(" Qorvane Dizuro name does not match — compare on ZwiftPower"),
                            color, QStringLiteral("zwift-match"));
}

QWidget* ruledBefore() {
  return iconLine(kGavelIcon, QStringLiteral("Previously ruled on by an admin — never confirmed automatically"),
                  QorColors::legible(QorColors::warning()), QStringLiteral("zwift-ruled-before"));
}

// Lists what there is to compare: the names seen with the ID, then the counts that matter to the
// ruling. A name with 3 results and a last race reads as the quoted name, "3 results" and "last"
// with the day, parted by dots.
QWidget* evidenceBlock(const ZwiftEvidence& e) {
  std::vector<Item> rows{gap(QorSpace::s4)};
  if (e.names.isEmpty()) {
    rows.push_back(caption(QStringLiteral("No race results for this ID yet — nothing to compare. Check the ZwiftPower "
                                          "profile."),
                           std::nullopt, QStringLiteral("zwift-no-results")));
  } else {
    rows.push_back(text(e.names.size() == 1 ? QStringLiteral("NAME ON ZWIFTPOWER") : QStringLiteral("NAMES ON ZWIFTPOWER"),
                        QorType::captionStyle(QorColors::textMuted(), 800), QStringLiteral("zwift-names-header")));
    for (const ZwiftSeenName& n : e.names) {
      QString line = u'"' + n.name + QStringLiteral("\" · ") + ZwiftChecksScreen::results(n.results);
      if (n.lastRace) line += QStringLiteral(" · last ") + ZwiftChecksScreen::day(n.lastRace);
      rows.push_back(text(line, QorType::bodyStyle(), QStringLiteral("zwift-seen-name")));
    }
  }
  // A zero count gets no line, so an ordinary claim stays short.
  if (e.held > 0)
    rows.push_back(caption(ZwiftChecksScreen::results(e.held) + QStringLiteral(" waiting for this check"), std::nullopt,
                           QStringLiteral("zwift-held")));
  if (e.linkedOther > 0)
    rows.push_back(caption(ZwiftChecksScreen::results(e.linkedOther) +
                               QStringLiteral(" of this ID stay with an earlier rider (finished seasons)"),
                           std::nullopt, QStringLiteral("zwift-linked-other")));
  return Column{std::move(rows)}.widget();
}

QWidget* card(QWidget* content, const QString& key) {
  auto* box = new QorTintedBox(content, {.fill = &QorColors::surface, .border = &QorColors::border, .radius = 12,
                                         .padding = QMargins(16, 14, 16, 14)});
  box->setObjectName(key);
  return box;
}

QPushButton* oneLine(QPushButton* b) {
  // A preferred width lets the layout squeeze a button that carries a long rider name, while the
  // fixed height keeps it at its size hint.
  b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return b;
}

QString holderWord(const ZwiftCheckRider& r) {
  if (r.status == u"verified") return QStringLiteral("confirmed");
  if (r.status == u"pending") return QStringLiteral("waiting for a check");
  // Any status other than the two above lands here, the record's default "none" included.
  return QStringLiteral("no Zwift ID");
}

// Builds the panel that asks for a note before a ruling. Its two ways out differ in what they hand
// to close: Cancel passes no value, the confirm button passes the trimmed text, even when that is
// empty. decide relies on this difference to tell a called-off ruling from one without a note.
QWidget* buildNoteDialog(QorModal& modal, const QString& confirmLabel, bool destructive, const QString& body,
                         const QString& title) {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("zwift-decision-dialog"));
  panel->setMinimumWidth(360);
  panel->setMaximumWidth(520);
  auto* field = new QPlainTextEdit;
  field->setObjectName(QStringLiteral("zwift-decision-note"));
  field->setPlaceholderText(QStringLiteral("e.g. ZwiftPower name and races match"));
  // Tab moves on to the buttons instead of writing a tab into the note, so the dialog can be
  // worked by keyboard.
  field->setTabChangesFocus(true);
  const int line = QFontMetrics(field->font()).lineSpacing();
  // Room for three lines plus 16 pixels for the frame and margins: a line spacing of 17 gives 67.
  field->setFixedHeight(line * 3 + 16);
  QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
    const QString t = field->toPlainText();
    // setPlainText below emits textChanged again. The cut text is within the limit, so that nested
    // run returns here and the recursion ends after one step.
    if (t.size() <= kNoteLimit) return;
    QString cut = t.left(kNoteLimit);
    // The cut may fall inside a surrogate pair. If the 500th unit is a high surrogate, its partner
    // is already gone, so it is dropped as well and 499 units remain.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    field->setPlainText(cut);
    // setPlainText puts the cursor back at the start; without this the next typed character would
    // land before the note.
    field->moveCursor(QTextCursor::End);
  });
  // The handlers hold guarded pointers, since a click handler must not reach a modal that has been
  // destroyed.
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("zwift-decision-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, panel, [layer] {
    if (layer) layer->close();
  });
  auto* confirm = qorButton(qorButtonLabel(confirmLabel), QStringLiteral("zwift-decision-confirm"),
                            QorButtonKind::filled, destructive ? QorButtonTone::danger : QorButtonTone::accent);
  QPointer<QPlainTextEdit> note(field);
  QObject::connect(confirm, &QPushButton::clicked, panel, [layer, note] {
    // A second click while the dialog is closing does nothing, so the answer is given once. The
    // text is read before close is called, while the field still exists.
    if (layer && note && !layer->isClosing()) layer->close(QVariant(note->toPlainText().trimmed()));
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         text(title, QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("zwift-decision-title")),
         text(body, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("zwift-decision-body")),
         caption(QStringLiteral("Note for admins (optional — the rider never sees it)"), QorColors::textPrimary()),
         field,
         caption(QStringLiteral("Don't write riders' names here — note what you checked"), QorColors::textMuted()),
         new QorDialogActions({cancel, confirm})}
      .into(panel);
  return panel;
}

}  // namespace

QCoro::Task<std::optional<QString>> askZwiftCheckNote(QWidget* context, QString confirmLabel, bool destructive,
                                                      QString body, QString title) {
  // The builder captures copies of the texts, so it does not depend on when the modal calls it or
  // on the caller's strings.
  QorModal::Builder builder = [confirmLabel, destructive, body, title](QorModal& modal) -> QWidget* {
    return buildNoteDialog(modal, confirmLabel, destructive, body, title);
  };
  auto shown = showQorDialog<QString>(context, std::move(builder));
  // An empty optional means that no answer was given; an empty string means confirmed without a
  // note.
  co_return co_await std::move(shown);
}

// Both collaborators can be replaced by the caller. A null backend falls back to the Supabase one
// and an empty opener to launchUrl, so the members are usable from here on without further checks.
ZwiftChecksScreen::ZwiftChecksScreen(std::shared_ptr<const ZwiftChecksBackend> backend, LinkOpener opener,
                                     QWidget* parent)
    : QorDataScreen(parent),
      backend_(backend ? std::move(backend) : std::make_shared<const SupabaseZwiftChecks>()),
      opener_(opener ? std::move(opener) : LinkOpener([](QUrl url) -> QCoro::Task<bool> {
        // The lambda captures nothing, so its coroutine frame depends on no closure object; the
        // address is a parameter and lives in the frame.
        co_return launchUrl(url);
      })) {
  setObjectName(QStringLiteral("zwift-checks-screen"));
  QLabel* title = qorPlainLabel(QStringLiteral("Zwift ID checks"), QorType::headingStyle());
  title->setWordWrap(false);
  // The ignored width hint lets the title shrink on a narrow screen instead of pushing the two
  // icon buttons out of the bar.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* refresh = new QorIconButton(kRefreshIcon, 22, QorColors::textPrimary(), QStringLiteral("Refresh"));
  refresh->setObjectName(QStringLiteral("zwift-checks-refresh"));
  refresh_ = refresh;
  connect(refresh, &QAbstractButton::clicked, this, [this] { reload(LoadOptions{.force = true}); });
  // Reads the member set just above, and follows each state change, so Refresh cannot be pressed
  // again while the screen is loading.
  connect(this, &QorScreen::stateChanged, this, [this] { refresh_->setEnabled(state() != State::loading); });
  // The support tickets: the admin console's Moderation → Support tickets.
  auto* tickets = new QorIconButton(kTicketsIcon, 22, QorColors::textPrimary(), QStringLiteral("Support tickets"));
  tickets->setObjectName(QStringLiteral("zwift-checks-tickets"));
  connect(tickets, &QAbstractButton::clicked, this, [this] {
    // Without a router around this screen the click does nothing. The push is detached because
    // nothing here waits for its result.
    if (routing::Router* router = routing::Router::of(this))
      startDetached(router->push(QStringLiteral("/admin?tab=tickets")));
  });
  // Relies on the base class having installed a QVBoxLayout, since the cast is not checked at run
  // time. Index 0 puts the bar above everything that the base has added.
  static_cast<QVBoxLayout*>(layout())
      ->insertWidget(0, new QorAppBar(
                            Row{gap(QorSpace::s8), align(grow(title), Qt::AlignVCenter), tickets, refresh}.widget()));
}

// The text for a failed ruling, shown in the snack bar, and the second half of a load error. A
// missing right is tested first because it gets its own sentence instead of the general one.
QString ZwiftChecksScreen::errorTextOf(const std::exception_ptr& error) {
  if (isPermissionDenied(error)) return QStringLiteral("Only league admins can check Zwift IDs.");
  return friendlyErrorText(error);
}

QString ZwiftChecksScreen::results(qint64 count) {
  // Only exactly one is singular: 0 gives "0 results", 1 gives "1 result".
  return QString::number(count) + (count == 1 ? QStringLiteral(" result") : QStringLiteral(" results"));
}

QString ZwiftChecksScreen::day(const std::optional<QDateTime>& instant) {
  return instant ? formatDayMonth(*instant) : QString();
}

QCoro::Task<ZwiftQueue> ZwiftChecksScreen::fetchData(LoadOptions) {
  // Whoever may not check gets the backend's refusal.
  std::shared_ptr<const ZwiftChecksBackend> backend = backend_;
  co_return co_await backend->queue();
}

QString ZwiftChecksScreen::errorText(const std::exception_ptr& error) const {
  // A missing right is the whole message and gets no "Couldn't load" in front; other errors are
  // given the prefix and then their own text.
  if (isPermissionDenied(error)) return QStringLiteral("Only league admins can check Zwift IDs.");
  return QStringLiteral("Couldn't load the Zwift ID checks: ") + errorTextOf(error);
}

QWidget* ZwiftChecksScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) {
  // Being offline is left to the base class's view. Other failures get this screen's message and
  // keys, with the same retry callback behind the button.
  if (offline) return QorDataScreen::failureView(error, offline, std::move(retry));
  QorStateView::Content c;
  c.icon = QChar(kErrorIcon);
  c.message = errorText(error);
  c.messageKey = QStringLiteral("zwift-checks-error");
  c.actionLabel = QStringLiteral("Retry");
  c.actionKey = QStringLiteral("zwift-checks-retry");
  c.action = std::move(retry);
  return new QorStateView(std::move(c), this);
}

QString ZwiftChecksScreen::resolveTitle(const ZwiftCheck& check, ZwiftCheckOutcome outcome) {
  const QString n = QString::number(check.zwiftId);
  switch (outcome) {
    case ZwiftCheckOutcome::claimant:
      return QStringLiteral("Give Zwift ID ") + n + QStringLiteral(" to ") + check.claimant.name + u'?';
    case ZwiftCheckOutcome::holder:
      // A dispute can lack a holder, so the title falls back to a description instead of reading
      // an empty optional.
      return QStringLiteral("Keep Zwift ID ") + n + QStringLiteral(" with ") +
             (check.holder ? check.holder->name : QStringLiteral("the rider who has it")) + u'?';
    case ZwiftCheckOutcome::neither:
      break;
  }
  return QStringLiteral("Zwift ID ") + n + QStringLiteral(" belongs to neither?");
}

// Tells the admin, before the ruling is sent, what it will do to each rider. The text only
// describes: the change itself is made by the backend's procedure, so the wording here has to stay
// in step with it. The cases depend on the outcome, on whether anybody holds the ID, and on
// whether that holder is the claimant or has changed since the dispute was opened.
QString ZwiftChecksScreen::resolveMessage(const ZwiftCheck& check, ZwiftCheckOutcome outcome) {
  const QString c = check.claimant.name;
  // The claimant can be the current holder as well. Then there is one rider to speak of, and the
  // two-rider sentences below would name the same person as winner and loser.
  const bool holderIsClaimant = check.holder && check.holder->riderId == check.claimant.riderId;
  switch (outcome) {
    case ZwiftCheckOutcome::claimant:
      if (holderIsClaimant)
        return c + QStringLiteral(" already holds it: it is confirmed as theirs, and they are told by Mail.");
      return (check.holder ? check.holder->name +
                                 QStringLiteral(" loses it and is told by Mail; their results for it in seasons still "
                                                "running move with it (a finished season stays as scored). ")
                           : QStringLiteral("Nobody holds it now. ")) +
             c + QStringLiteral(" gets it, confirmed, and is told by Mail.");
    case ZwiftCheckOutcome::holder: {
      QString s = (check.holder ? check.holder->name : QStringLiteral("The rider who has it")) +
                  QStringLiteral(" keeps it, confirmed");
      // A holder who is already verified sees no change, so the Mail is mentioned just for one
      // whose status is something else.
      if (check.holder && check.holder->status != u"verified") s += QStringLiteral(" (they are told by Mail)");
      return s + QStringLiteral(". ") + c + QStringLiteral(" is told by Mail that it stays with the other rider.");
    }
    case ZwiftCheckOutcome::neither:
      break;
  }
  // From here on the outcome is neither. The order of the tests counts: the holder must exist
  // before it is read, and the claimant as holder is handled before the question whether the
  // holder changed.
  if (!check.holder) return QStringLiteral("Nobody holds it now. ") + c + QStringLiteral(" does not get it and is told by Mail.");
  if (holderIsClaimant)
    return c + QStringLiteral(" holds it now: it is removed from their account and they are told by Mail; their results "
                              "for it in seasons still running go back to unassigned. It is never confirmed "
                              "automatically again.");
  // The rider named when the dispute was opened still holds the ID and loses it. A holder who came
  // later is not part of this ruling and keeps it, as the last sentence says.
  if (check.holder->sameAsWhenOpened)
    return check.holder->name +
           QStringLiteral(" loses it and is told by Mail; their results for it in seasons still running go back to "
                          "unassigned (a finished season stays as scored). ") +
           c + QStringLiteral(" does not get it and is told by Mail. It is never confirmed automatically again.");
  return check.holder->name + QStringLiteral(" keeps it: they are not the rider who had it when this was opened. ") + c +
         QStringLiteral(" does not get it and is told by Mail.");
}

// Opens an outside page and reports a failure. It takes a guarded pointer instead of using this,
// because the screen can be closed while the opener is still running.
QCoro::Task<> ZwiftChecksScreen::open(QPointer<ZwiftChecksScreen> self, QUrl address) {
  if (!self) co_return;
  // The copy keeps the opener alive across the wait, even when the screen that owns it is gone.
  LinkOpener opener = self->opener_;
  const Settled<bool> opened = co_await settle(opener(address));
  if (!self) co_return;
  // An exception, a false and a missing value all count as not opened, and the notice is given the
  // address as well.
  if (opened.failure || !opened.value.value_or(false))
    showOutsideLinkFailure(self, address, QStringLiteral("the page"));
}

// Runs one ruling from question to refreshed list. The guarded pointer is tested again after each
// wait, since the dialog, the backend call and the reload each give the screen time to disappear.
// The Decision is held by value in this frame, and its action holds a shared backend, so the call
// can finish without the screen.
QCoro::Task<> ZwiftChecksScreen::decide(QPointer<ZwiftChecksScreen> self, Decision decision) {
  if (!self || self->busy_.contains(decision.itemId)) co_return;
  const std::optional<QString> answer =
      co_await askZwiftCheckNote(self, decision.confirmLabel, decision.destructive, decision.body, decision.title);
  // A cancelled dialog ends here, before anything was marked busy or sent.
  if (!answer || !self) co_return;
  // Marked before the cards are rebuilt, since they read busy_ only while being built. The order
  // gives the item disabled buttons during the call.
  self->busy_.insert(decision.itemId);
  self->showContent();
  // A confirmed but empty note goes on as no note.
  const std::optional<QString> note = answer->isEmpty() ? std::nullopt : answer;
  const Settled<void> done = co_await settle(decision.action(note));
  // If the screen has closed, the ruling has still been sent; just the message and the reload are
  // dropped.
  if (!self) co_return;
  if (done.failure)
    showSnackBar(self, errorTextOf(done.failure));
  else
    showSnackBar(self, decision.doneMessage);
  // The queue is loaded again after a failure too, so that the cards follow what the backend now
  // holds. The load is forced because the held data dates from before the ruling.
  const LoadOptions quiet{.force = true, .silent = true};
  co_await self->load(quiet);
  if (!self) co_return;
  // The mark is lifted only after the reload, so the old card cannot be ruled on a second time in
  // between. The rebuild that follows enables the buttons of whatever is still listed.
  self->busy_.remove(decision.itemId);
  self->showContent();
}

void ZwiftChecksScreen::verify(const ZwiftClaimItem& claim) {
  QString body = claim.name + QStringLiteral("'s results count from now on");
  // The waiting results are mentioned only if there are some: with 3 held, the body goes on with
  // "and the 3 that waited for this check".
  if (claim.evidence.held >= 1)
    body += QStringLiteral(", and the ") + QString::number(claim.evidence.held) +
            QStringLiteral(" that waited for this check");
  body += QStringLiteral(". They are told by Mail.");
  std::shared_ptr<const ZwiftChecksBackend> backend = backend_;
  // Copied out of the claim because the action runs after the dialog, and by then the card whose
  // handler owns this claim has been replaced by showContent.
  const QString rider = claim.riderId;
  const qint64 id = claim.zwiftId;
  // The rider's id is the busy key, so all claim cards of that rider are locked together, while a
  // dispute card goes by its dispute's id.
  startDetached(decide(this, {.itemId = rider,
                              .title = QStringLiteral("Confirm Zwift ID ") + QString::number(id) + u'?',
                              .body = body,
                              .confirmLabel = QStringLiteral("Confirm"),
                              .doneMessage = claim.name + QStringLiteral("'s Zwift ID is confirmed."),
                              .destructive = false,
                              .action = [backend, rider, id](std::optional<QString> note) {
                                return backend->verify(rider, id, note);
                              }}));
}

// Removes a rider's ID, whether it is still waiting or was confirmed automatically. It follows the
// path of verify but is marked destructive, which gives the confirm button the danger tone.
void ZwiftChecksScreen::reject(const ZwiftClaimItem& claim) {
  std::shared_ptr<const ZwiftChecksBackend> backend = backend_;
  const QString rider = claim.riderId;
  const qint64 id = claim.zwiftId;
  startDetached(decide(
      this, {.itemId = rider,
             .title = QStringLiteral("Zwift ID ") + QString::number(id) + QStringLiteral(" is not ") + claim.name +
                      QStringLiteral("'s?"),
             .body = QStringLiteral("It is removed from their account and they are told why by Mail. Its results in "
                                    "seasons still running go back to unassigned (a finished season stays as scored); "
                                    "nothing is deleted. It is never confirmed automatically again."),
             .confirmLabel = QStringLiteral("Not theirs"),
             .doneMessage = claim.name + QStringLiteral("'s Zwift ID was removed. They have been told why."),
             .destructive = true,
             .action = [backend, rider, id](std::optional<QString> note) { return backend->reject(rider, id, note); }}));
}

// Words a dispute's ruling and hands it to decide. The question comes from resolveTitle and
// resolveMessage, the button label and closing message from the switch, all from the same check as
// it stood on the card.
void ZwiftChecksScreen::resolve(const ZwiftCheck& check, ZwiftCheckOutcome outcome) {
  const QString n = QString::number(check.zwiftId);
  const QString c = check.claimant.name;
  QString confirm;
  QString done;
  switch (outcome) {
    case ZwiftCheckOutcome::claimant:
      confirm = QStringLiteral("Give it to ") + c;
      done = QStringLiteral("Zwift ID ") + n + QStringLiteral(" now belongs to ") + c + u'.';
      break;
    case ZwiftCheckOutcome::holder:
      confirm = QStringLiteral("Keep it with ") + (check.holder ? check.holder->name : QStringLiteral("them"));
      done = QStringLiteral("Zwift ID ") + n + QStringLiteral(" stays with ") +
             (check.holder ? check.holder->name : QStringLiteral("the rider who has it")) + u'.';
      break;
    case ZwiftCheckOutcome::neither: {
      confirm = QStringLiteral("Neither");
      // Follows the cases of resolveMessage. With no holder, or with one who came later and is not
      // the claimant, nothing is taken away, so the message says that the claimant does not get
      // the ID. If the original holder or the claimant has it, the ID is taken from them and
      // becomes nobody's.
      const bool claimantGetsNothing =
          !check.holder || (!check.holder->sameAsWhenOpened && check.holder->riderId != check.claimant.riderId);
      done = claimantGetsNothing ? QString(c + QStringLiteral(" does not get Zwift ID ") + n + u'.')
                                 : QString(QStringLiteral("Zwift ID ") + n + QStringLiteral(" is now nobody's."));
      break;
    }
  }
  std::shared_ptr<const ZwiftChecksBackend> backend = backend_;
  const QString dispute = check.disputeId;
  // The holder shown on the card travels with the ruling. The copies matter here as in verify: the
  // action outlives the card that holds the check.
  const std::optional<QString> holder = check.holder ? std::optional<QString>(check.holder->riderId) : std::nullopt;
  startDetached(decide(this, {.itemId = dispute,
                              .title = resolveTitle(check, outcome),
                              .body = resolveMessage(check, outcome),
                              .confirmLabel = confirm,
                              .doneMessage = done,
                              .destructive = outcome != ZwiftCheckOutcome::holder,
                              .action = [backend, dispute, outcome, holder](std::optional<QString> note) {
                                return backend->resolve(dispute, outcome, holder, note);
                              }}));
}

// Builds the card of one claim, for the waiting list and the automatic one alike. The key prefix
// keeps the object names of the two lists apart, and verifiable says whether the Confirm button
// may be used.
QWidget* ZwiftChecksScreen::claimCard(const ZwiftClaimItem& claim, const QString& key, bool verifiable) {
  const bool busy = busy_.contains(claim.riderId);
  QLabel* name = qorPlainLabel(claim.name, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("zwift-claim-name"));
  name->setWordWrap(false);
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Confirmed is tested before disputed, so a confirmed claim keeps its "Name match" chip even
  // while its ID is disputed.
  QorChip* chip = claim.confirmed ? new QorChip(QStringLiteral("Name match"), QorColors::legible(QorColors::success()))
                  : claim.disputed ? new QorChip(QStringLiteral("Disputed"), QorColors::legible(QorColors::error()))
                                   : new QorChip(QStringLiteral("Waiting"), QorColors::legible(QorColors::warning()));
  chip->setObjectName(QStringLiteral("zwift-claim-chip"));
  QString line = QStringLiteral("Zwift ID ") + QString::number(claim.zwiftId);
  if (claim.confirmed)
    line += QStringLiteral(" · confirmed ") + day(claim.confirmedAt);
  else if (claim.enteredAt)
    line += QStringLiteral(" · entered ") + day(claim.enteredAt);
  if (claim.banned) line += QStringLiteral(" · banned");
  std::vector<Item> rows{gap(QorSpace::s8), Row{gap(QorSpace::s8), grow(name), chip},
                         caption(line, std::nullopt, QStringLiteral("zwift-claim-line"))};
  if (claim.ruledBefore) rows.push_back(ruledBefore());
  rows.push_back(evidenceBlock(claim.evidence));
  // Without seen names there is nothing to compare, and a "does not match" would mislead;
  // evidenceBlock already says that results are missing.
  if (!claim.evidence.names.isEmpty()) rows.push_back(matchLine(claim.namesMatch, std::nullopt));
  if (claim.disputed && !claim.confirmed)
    rows.push_back(caption(QStringLiteral("Another rider says this ID is theirs: decide that check above."),
                           std::nullopt, QStringLiteral("zwift-claim-disputed")));
  const QString id = claim.riderId;
  auto* profile = qorButton(QStringLiteral("ZwiftPower profile"), QStringLiteral("zwift-open-") + id,
                            QorButtonKind::text, QorButtonTone::accent, kOpenIcon);
  QPointer<ZwiftChecksScreen> self(this);
  const QUrl address = claim.profile();
  // Hands the guarded pointer and a copied address to the static coroutine, which may still be
  // running when this card is gone.
  connect(profile, &QPushButton::clicked, this, [self, address] { startDetached(open(self, address)); });
  auto* notTheirs = qorButton(QStringLiteral("Not theirs"), QStringLiteral("zwift-reject-") + id, QorButtonKind::outlined);
  notTheirs->setEnabled(!busy);
  // The claim is captured by value, because a reload can replace the queue that the reference
  // points into.
  connect(notTheirs, &QPushButton::clicked, this, [this, claim] { reject(claim); });
  std::vector<Item> buttons{gap(QorSpace::s8, QorSpace::s8), profile, notTheirs};
  // A confirmed claim can only be rejected, so it has no Confirm button. For a waiting one the
  // button is shown but disabled while a ruling runs or a dispute is open.
  if (!claim.confirmed) {
    auto* confirm = qorButton(QStringLiteral("Confirm"), QStringLiteral("zwift-verify-") + id, QorButtonKind::filled);
    confirm->setEnabled(!busy && verifiable);
    connect(confirm, &QPushButton::clicked, this, [this, claim] { verify(claim); });
    buttons.push_back(confirm);
  }
  rows.push_back(align(Wrap{std::move(buttons)}.widget(), Qt::AlignRight));
  return card(Column{std::move(rows)}.widget(), key + id);
}

// Builds the card of a dispute: who asked, who holds the ID now, how both names compare, and the
// race evidence. The buttons map to the three outcomes, and each handler carries its own copy of
// the check.
QWidget* ZwiftChecksScreen::checkCard(const ZwiftCheck& check) {
  const bool busy = busy_.contains(check.disputeId);
  const QString id = check.disputeId;
  QLabel* title = qorPlainLabel(QStringLiteral("Zwift ID ") + QString::number(check.zwiftId),
                                QorType::bodyStyle(std::nullopt, 700), QStringLiteral("zwift-check-id"));
  title->setWordWrap(false);
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Every kind but "report" is shown as two claims, which includes the record's default "claim".
  auto* kind = new QorChip(check.kind == u"report" ? QStringLiteral("Reported") : QStringLiteral("Two claims"),
                           QorColors::legible(QorColors::warning()));
  kind->setObjectName(QStringLiteral("zwift-check-kind"));
  std::vector<Item> rows{gap(QorSpace::s8), Row{gap(QorSpace::s8), grow(title), kind}};
  if (check.openedAt) rows.push_back(caption(QStringLiteral("Opened ") + day(check.openedAt)));
  if (check.ruledBefore) rows.push_back(ruledBefore());
  rows.push_back(text(QStringLiteral("Asked by ") + check.claimant.name +
                          (check.claimant.banned ? QStringLiteral(" (banned)") : QString()),
                      QorType::bodyStyle(std::nullopt, 600), QStringLiteral("zwift-check-claimant")));
  // This line speaks of the claimant and the one after the holder's text of the holder, so each
  // rider's name is compared on its own.
  if (!check.evidence.names.isEmpty()) rows.push_back(matchLine(check.claimant.namesMatch, check.claimant.name));
  if (check.note) {
    QorTextStyle italic = QorType::bodyStyle(QorColors::textSecondary());
    italic.font.setItalic(true);
    rows.push_back(text(u'"' + *check.note + u'"', italic, QStringLiteral("zwift-check-note")));
  }
  QString holder;
  if (!check.holder) {
    holder = QStringLiteral("Nobody holds this ID now.");
  } else {
    holder = QStringLiteral("Held by ") + check.holder->name +
             (check.holder->banned ? QStringLiteral(" (banned)") : QString()) + QStringLiteral(" · ") +
             holderWord(*check.holder);
    // Warns that the ID has changed hands since the dispute began; the same flag hides the "Keep
    // with" button below.
    if (!check.holder->sameAsWhenOpened)
      holder += QStringLiteral(" (not the rider who held it when this was opened)");
  }
  rows.push_back(text(holder, QorType::bodyStyle(std::nullopt, 600), QStringLiteral("zwift-check-holder")));
  if (check.holder && !check.evidence.names.isEmpty())
    rows.push_back(matchLine(check.holder->namesMatch, check.holder->name));
  rows.push_back(evidenceBlock(check.evidence));

  auto* profile = qorButton(QStringLiteral("ZwiftPower profile"), QStringLiteral("zwift-open-") + id,
                            QorButtonKind::text, QorButtonTone::accent, kOpenIcon);
  QPointer<ZwiftChecksScreen> self(this);
  const QUrl address = check.profile();
  connect(profile, &QPushButton::clicked, this, [self, address] { startDetached(open(self, address)); });
  auto* neither = qorButton(QStringLiteral("Neither"), QStringLiteral("zwift-neither-") + id, QorButtonKind::outlined);
  neither->setEnabled(!busy);
  connect(neither, &QPushButton::clicked, this, [this, check] { resolve(check, ZwiftCheckOutcome::neither); });
  std::vector<Item> buttons{gap(QorSpace::s8, QorSpace::s8), profile, neither};
  // Keeping is offered only for the holder from when the dispute was opened. Without a holder, or
  // with a later one, the choices are to give the ID to the claimant or to neither.
  if (check.holder && check.holder->sameAsWhenOpened) {
    auto* keep = oneLine(qorButton(QStringLiteral("Keep with ") + qorButtonLabel(check.holder->name),
                                   QStringLiteral("zwift-keep-") + id, QorButtonKind::outlined));
    keep->setEnabled(!busy);
    connect(keep, &QPushButton::clicked, this, [this, check] { resolve(check, ZwiftCheckOutcome::holder); });
    buttons.push_back(keep);
  }
  // Offered whether or not somebody holds the ID, and also when the claimant already does: the
  // ruling then confirms it as theirs.
  auto* give = oneLine(qorButton(QStringLiteral("Give to ") + qorButtonLabel(check.claimant.name),
                                 QStringLiteral("zwift-give-") + id, QorButtonKind::filled));
  give->setEnabled(!busy);
  connect(give, &QPushButton::clicked, this, [this, check] { resolve(check, ZwiftCheckOutcome::claimant); });
  buttons.push_back(give);
  rows.push_back(align(Wrap{std::move(buttons)}.widget(), Qt::AlignRight));
  return card(Column{std::move(rows)}.widget(), QStringLiteral("zwift-check-") + id);
}

// Rebuilds the whole list from the loaded queue and from busy_. Cards are not updated in place, so
// whoever changes busy_ has to call this for the buttons to follow. It needs a loaded queue, since
// data() is read without a check.
void ZwiftChecksScreen::showContent() {
  const ZwiftQueue& q = *data();
  std::vector<Item> items{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s12),
                          caption(QStringLiteral("A Zwift ID links a rider to their race results. Before you confirm "
                                                 "one, open the ZwiftPower profile and check that the name and the "
                                                 "races fit the rider."),
                                  std::nullopt, QStringLiteral("zwift-checks-intro"))};
  // The isEmpty test covers all three lists, so automatic checks alone are enough to keep this
  // notice away.
  if (q.isEmpty()) {
    QWidget* empty = Column{padding(QorSpace::s24), gap(QorSpace::s8),
                            align(new QorIconGlyph(kShieldIcon, 40, QorColors::textMuted()), Qt::AlignHCenter),
                            align(qorPlainLabel(QStringLiteral("Nothing to check"), QorType::headingStyle()),
                                  Qt::AlignHCenter),
                            caption(QStringLiteral("New Zwift IDs show up here until they're checked. An ID whose "
                                                   "ZwiftPower name matches the rider's Qorvane Dizuro name is checked "
                                                   "automatically."))}
                        .widget();
    empty->setObjectName(QStringLiteral("zwift-checks-empty"));
    items.push_back(empty);
  }
  auto header = [](const QString& t, const QString& key) {
    return qorPlainLabel(t, QorType::captionStyle(QorColors::textMuted(), 800), key);
  };
  // Disputes come first: the card of a disputed claim tells the admin to decide the check "above",
  // which holds only in this order.
  if (!q.disputes.isEmpty()) {
    items.push_back(header(QStringLiteral("TWO RIDERS, ONE ZWIFT ID (%1)").arg(q.disputes.size()),
                           QStringLiteral("zwift-checks-disputes")));
    for (const ZwiftCheck& c : q.disputes) items.push_back(checkCard(c));
  }
  if (!q.pending.isEmpty()) {
    items.push_back(header(QStringLiteral("WAITING FOR A CHECK (%1)").arg(q.pending.size()),
                           QStringLiteral("zwift-checks-pending")));
    // A disputed claim cannot be confirmed from its own card, because the ruling on the dispute
    // decides between the riders. Rejecting it stays possible.
    for (const ZwiftClaimItem& c : q.pending) items.push_back(claimCard(c, QStringLiteral("zwift-claim-"), !c.disputed));
  }
  if (!q.autoVerified.isEmpty()) {
    items.push_back(header(QStringLiteral("CHECKED AUTOMATICALLY — LAST 14 DAYS (%1)").arg(q.autoVerified.size()),
                           QStringLiteral("zwift-checks-auto")));
    // Passed as not verifiable, so that an entry here that is not marked confirmed would show a
    // disabled Confirm button.
    for (const ZwiftClaimItem& c : q.autoVerified) items.push_back(claimCard(c, QStringLiteral("zwift-auto-"), false));
  }
  // Takes up the spare height, so a short list stays at the top instead of being spread over the
  // page.
  items.push_back(ui::Stretch{});
  QWidget* list = Column{std::move(items)}.widget();
  list->setObjectName(QStringLiteral("zwift-checks-list"));
  setScrolledContent(new QorPage(list));
}

}  // namespace qor
