/*
 * Holds the working draft behind the compose screen and derives from it what the screen shows: the
 * blocker, terms, deadline, subject and sender. start() loads the powers first, then the stored
 * draft, names, source mail and divisions, and asks for the price last, because each later step
 * reads what earlier ones left in draft_ and powers_. Field edits go through update(), which
 * replaces the draft, emits changed() and schedules a delayed save. Coroutines hold a QPointer to
 * the state and test it after a suspension before touching members. quoteGeneration_ sorts out
 * overlapping price requests, and sending_ stops saves.
 */
#include "app/features/mail/controllers/mail_compose_state.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/services/supabase_mail_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QLocale>
#include <QPointer>

namespace qor {

namespace {

using backend::Nulls;
using backend::Order;

// "Ana Maria Lopez" gives "Ana"; a name without a space is used whole.
QString firstName(const QString& name) {
  const qsizetype space = name.indexOf(u' ');
  return space < 0 ? name : name.left(space);
}

// The club name wins over the team name; `otherwise` covers powers that are not loaded yet or name
// neither.
QString clubOf(const std::optional<ComposerPowers>& p, const QString& otherwise) {
  if (p && p->clubName) return *p->clubName;
  if (p && p->teamName) return *p->teamName;
  return otherwise;
}

// Ids may arrive as JSON strings or numbers: "7" and 7 both give "7". Other JSON types give an
// empty string, which loadDivisions() treats as no id.
QString idText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toInteger());
  return {};
}

}  // namespace

// The user is recorded here, at construction, so that flush() can later tell whether the same user
// is still signed in.
MailComposeState::MailComposeState(ComposeLink start, QObject* parent, PowersSource powers)
    : QObject(parent), start_(std::move(start)), powersSource_(std::move(powers)), userId_(currentUserId()) {
  if (!powersSource_) powersSource_ = [] { return loadComposerPowers(); };
  draft_.id = ComposeDrafts::newId();
  draft_.templ = start_.composeTemplate;
  for (qsizetype i = 0; i < start_.to.size(); ++i) {
    Recipient r;
    r.id = start_.to.at(i);
    // The link carries at most one name, for the first recipient. The others show a placeholder
    // until loadNames() replaces the entries it finds in the directory.
    r.name = i == 0 && start_.toName ? *start_.toName : QStringLiteral("Rider");
    draft_.to << r;
  }
  // The link's audience wins. The default depends on the template, so draft_.templ has to be set
  // before this.
  draft_.audience = start_.audience                                 ? *start_.audience
                    : draft_.templ == ComposeTemplate::leagueOffice ? QStringLiteral("all")
                                                                    : QStringLiteral("team");
  draft_.caseKey = start_.caseKey;
  draft_.savedAt = clock().nowDateTime();
}

MailComposeState::~MailComposeState() = default;

// Awaits in sequence where a later step needs the earlier result. The state may be destroyed
// during any suspension, hence the test of `self` after each one.
QCoro::Task<> MailComposeState::start() {
  QPointer<MailComposeState> self(this);
  ComposerPowers powers = co_await powersSource_();
  if (!self) co_return;
  co_await ComposeDrafts::instance().load();
  if (!self) co_return;
  std::optional<ComposeDraft> stored;
  if (start_.draftId) stored = ComposeDrafts::instance().byId(*start_.draftId);
  if (stored) {
    // A reopened draft starts unmarked. This changes the copy taken from the store, so the stored
    // mark stays until the draft is saved again.
    stored->failed = false;
    draft_ = *stored;
    // Counts the stored text as the user's own, otherwise loadNames() would overwrite it through
    // fillLetter(). reopened_ likewise keeps applyPowers() from changing the stored template.
    letterTouched_ = true;
    reopened_ = true;
  }
  // Has to run before fillLetter(): it may change the template, and the letter is built from both
  // the template and the powers.
  applyPowers(std::move(powers));
  if (!stored) fillLetter();
  Q_EMIT changed();
  // QCoro tasks start running when called, so the names and the source mail load side by side; the
  // awaits below only wait for both to end.
  QCoro::Task<> names = loadNames();
  QCoro::Task<> source = loadSource();
  co_await std::move(names);
  co_await std::move(source);
  if (self && draft_.templ == ComposeTemplate::leagueOffice) co_await loadDivisions();
  if (!self) co_return;
  // Comes last because loadSource() may have replaced the terms, and the price depends on their
  // number of seasons.
  co_await requote();
}

// Powers without the owned club may wrongly refuse an offer: the offer
// template stays as the link asked until a complete answer says otherwise.
void MailComposeState::applyPowers(ComposerPowers powers) {
  const bool unsure = powers.ownedClubUnknown && composeTemplateIsOffer(draft_.templ);
  // A template the powers do not allow falls back to a plain message. A reopened draft keeps its
  // template, and blocker() then explains why it cannot be sent.
  if (!unsure && !reopened_ && !powers.allows(draft_.templ)) draft_.templ = ComposeTemplate::message;
  powers_ = std::move(powers);
}

QCoro::Task<> MailComposeState::loadNames() {
  if (draft_.to.isEmpty()) co_return;
  QPointer<MailComposeState> self(this);
  try {
    const QList<Recipient> all = co_await RecipientDirectory::instance().all();
    if (!self) co_return;
    // Copied after the await, so recipients changed while the directory was loading are respected.
    // Recipients the directory does not know keep the entry they had.
    ComposeDraft next = draft_;
    for (Recipient& r : next.to) {
      for (const Recipient& known : all)
        if (known.id == r.id) {
          r = known;
          break;
        }
    }
    draft_ = next;
    Q_EMIT changed();
    // The greeting uses the first recipient's name, so an untouched letter is written again now
    // that real names are in.
    fillLetter();
  } catch (const std::exception& e) {
    log(u"Compose", QStringLiteral("recipient names not loaded: ") + errorText(e));
  }
}

QCoro::Task<> MailComposeState::loadSource() {
  if (!start_.caseKey) co_return;
  QPointer<MailComposeState> self(this);
  // The cache is asked first; the mail service is called only when the cache has no such item.
  std::optional<MailItem> mail = MailCache::instance().item(*start_.caseKey);
  if (!mail) {
    try {
      mail = co_await mailServiceProvider().item(*start_.caseKey);
    } catch (const std::exception& e) {
      log(u"Compose", QStringLiteral("source mail not loaded: ") + errorText(e));
    }
  }
  if (!self || !mail) co_return;
  // Set before the terms are read, so the source mail stays available even when its facts cannot
  // be parsed; the draft then keeps the terms it had.
  source_ = mail;
  if (draft_.templ == ComposeTemplate::contractOffer && mail->factsKind() == QStringLiteral("transfer_offer") &&
      mail->facts) {
    try {
      draft_.terms = OfferTerms::fromFacts(*mail->facts);
    } catch (const std::exception& e) {
      log(u"Compose", QStringLiteral("offer terms of the source mail not read: ") + errorText(e));
    }
  }
  Q_EMIT changed();
}

QCoro::Task<> MailComposeState::loadDivisions() {
  QPointer<MailComposeState> self(this);
  try {
    // The inner join makes the filter on the season's status drop the division row itself, not
    // just its embedded season. Divisions with the highest tier number come first.
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("divisions"))
                            .select(QStringLiteral("id, name, tier, seasons!inner(status)"))
                            .neq(QStringLiteral("seasons.status"), QStringLiteral("archived"))
                            .order(QStringLiteral("tier"), Order::Desc, Nulls::Last)
                            .execute();
    if (!self) co_return;
    // Collected aside and assigned at the end, so divisions_ is replaced in one step and a failed
    // request leaves it as it was.
    QList<QPair<QString, QString>> out;
    for (const QJsonValue& v : result.rows()) {
      const QJsonObject row = v.toObject();
      const QString id = idText(row.value(u"id"));
      if (!id.isEmpty()) out.append({id, row.value(u"name").toString()});
    }
    divisions_ = out;
    Q_EMIT changed();
  } catch (const std::exception& e) {
    log(u"Compose", QStringLiteral("divisions not loaded: ") + errorText(e));
  }
}

// Depends on its arguments alone, so fillLetter() can call it again whenever the recipients,
// powers or template change. Templates without a case here start with an empty letter.
QString MailComposeState::letterFor(ComposeTemplate t, const QList<Recipient>& to,
                                    const std::optional<ComposerPowers>& powers) {
  const QString club = clubOf(powers, QStringLiteral("our club"));
  // The parts that are known are joined: name "Ana", role "Manager" and club "Velo" give "Ana ·
  // Manager, Velo". Without powers the signature is empty.
  QStringList sig;
  if (powers && powers->displayName) sig << *powers->displayName;
  if (powers && !powers->roleWord.isEmpty()) sig << powers->roleWord + QStringLiteral(", ") + club;
  const QString signature = sig.join(QStringLiteral(" · "));
  const QString greeting =
      to.isEmpty() ? QStringLiteral("Hi,") : QStringLiteral("Hi ") + firstName(to.first().name) + u',';
  switch (t) {
    case ComposeTemplate::contractOffer:
      return greeting + QStringLiteral("\n\n") + club +
             QStringLiteral(
                 " would like you to ride for us. The terms are below; take your time to look them "
                 "over.\n\n") +
             signature;
    case ComposeTemplate::renewalOffer:
      return greeting + QStringLiteral("\n\nWe want to keep you at ") + club +
             QStringLiteral(". Here is our offer for the next seasons.\n\n") + signature;
    case ComposeTemplate::inviteToApply:
      return greeting + QStringLiteral("\n\n") + club +
             QStringLiteral(" would like you to apply to join the team.\n\n") + signature;
    case ComposeTemplate::callUp:
      return QStringLiteral(
          "You are called up for the next race. Check the briefing and be on the start line on time.");
    default:
      return {};
  }
}

// Rewrites the letter until the user has edited it; from then on letterTouched_ protects the text.
// An unchanged result returns early, so no needless changed() is emitted.
void MailComposeState::fillLetter() {
  if (letterTouched_) return;
  const QString text = letterFor(draft_.templ, draft_.to, powers_);
  if (text == draft_.text) return;
  draft_.text = text;
  Q_EMIT changed();
}

// The common path of the field edits: callers pass a changed copy of draft_, and listeners see the
// whole new draft at once.
void MailComposeState::update(ComposeDraft draft) {
  draft_ = std::move(draft);
  draft_.failed = false;  // an edited draft is no longer the one that failed
  Q_EMIT changed();
  scheduleSave();
}

void MailComposeState::scheduleSave() {
  if (sending_) return;
  // The save runs kSaveDelay (400 ms) later through flush(). The local task may go out of scope,
  // since dropping a QCoro task does not cancel its coroutine.
  saveTimer_ = clock().singleShot(kSaveDelay, [this] {
    QCoro::Task<> saving = flush();
    Q_UNUSED(saving);
  });
}

QCoro::Task<> MailComposeState::flush() {
  // Cancelled first, so a direct call to flush() also takes the place of the delayed save that was
  // still waiting.
  saveTimer_.cancel();
  // The drafts store holds the signed-in user's drafts: once another user
  // signed in, this draft has no place there.
  if (sending_ || currentUserId() != userId_) co_return;
  // The time is stamped on a copy, which the save then owns, so edits made while it is running
  // cannot alter what is being written.
  ComposeDraft d = draft_;
  d.savedAt = clock().nowDateTime();
  saved_ = true;
  co_await ComposeDrafts::instance().save(std::move(d));
}

void MailComposeState::editLetter(const QString& text) {
  // Text equal to the draft's is ignored, so a field that merely reports back the filled-in letter
  // does not mark it as touched.
  if (text == draft_.text) return;
  letterTouched_ = true;
  ComposeDraft next = draft_;
  next.text = text;
  update(std::move(next));
}

void MailComposeState::editSubject(const QString& text) {
  if (text == draft_.subject) return;
  ComposeDraft next = draft_;
  next.subject = text;
  update(std::move(next));
}

void MailComposeState::setAudience(const QString& audience) {
  ComposeDraft next = draft_;
  next.audience = audience;
  update(std::move(next));
}

void MailComposeState::removeRecipient(const QString& id) {
  ComposeDraft next = draft_;
  next.to.removeIf([&](const Recipient& r) { return r.id == id; });
  // The price belonged to the recipient list as it was. An answer still on its way for the removed
  // rider is dropped by the check in requote().
  quote_.reset();
  update(std::move(next));
}

void MailComposeState::setTerms(const OfferTerms& terms) {
  // Compared before update() replaces draft_. A price is asked for a rider and a number of
  // seasons, so a change to salary or role alone needs no new request.
  const bool seasonsChanged = terms.seasons != draft_.terms.seasons;
  ComposeDraft next = draft_;
  next.terms = terms;
  update(std::move(next));
  if (seasonsChanged) {
    QCoro::Task<> asking = requote();
    Q_UNUSED(asking);
  }
}

void MailComposeState::setRecipients(const QList<Recipient>& recipients) {
  ComposeDraft next = draft_;
  next.to = recipients;
  update(std::move(next));
  fillLetter();
  QCoro::Task<> asking = requote();
  Q_UNUSED(asking);
}

void MailComposeState::pickTemplate(ComposeTemplate t) {
  if (t == draft_.templ) return;
  ComposeDraft next = draft_;
  // Keeps the first entries of the list, as many as the new template takes over. This and the
  // audience are worked out from the old template, which draft_ still holds here.
  next.to = next.to.mid(0, composeRecipientsKept(draft_.templ, t, draft_.to.size()));
  next.audience = composeAudienceAfter(draft_.templ, t, draft_.audience);
  next.templ = t;
  quote_.reset();
  draft_ = next;
  Q_EMIT changed();
  fillLetter();
  // start() loads the divisions only when the draft is already a league office mail, so switching
  // to that template later has to fetch them here.
  if (t == ComposeTemplate::leagueOffice && divisions_.isEmpty()) {
    QCoro::Task<> loading = loadDivisions();
    Q_UNUSED(loading);
  }
  QCoro::Task<> asking = requote();
  Q_UNUSED(asking);
  scheduleSave();
}

void MailComposeState::markFailed() {
  // Set directly and not through update(), which would clear the mark again. A later flush()
  // stores it with the draft.
  draft_.failed = true;
  Q_EMIT changed();
}

void MailComposeState::setSending(bool sending) {
  sending_ = sending;
  // Drops the save already waiting; scheduleSave() and flush() refuse new ones while sending_ is
  // set. Setting it back to false does not bring the dropped save back.
  if (sending) saveTimer_.cancel();
  Q_EMIT changed();
}

// Each request carries its own number: only the newest one's answer or
// failure applies, so `quoting` follows the last request asked.
QCoro::Task<> MailComposeState::requote() {
  const ComposeTemplate t = draft_.templ;
  // A price exists for an offer to exactly one rider; otherwise nothing is asked and the request
  // number stays as it is.
  if ((t != ComposeTemplate::contractOffer && t != ComposeTemplate::renewalOffer) || draft_.to.size() != 1) co_return;
  QPointer<MailComposeState> self(this);
  const quint64 generation = ++quoteGeneration_;
  // The rider and seasons are copied because draft_ may change during the await, and the answer
  // has to be compared with what was asked.
  const QString riderId = draft_.to.first().id;
  const int seasons = draft_.terms.seasons;
  quoting_ = true;
  quoteError_ = nullptr;
  Q_EMIT changed();
  try {
    ComposeQuote answer = co_await MailComposeApi::instance().quote(riderId, seasons);
    // If request 4 is answered after request 5 has started, 4 leaves here without touching
    // quoting_, which stays true until 5 ends.
    if (!self || generation != quoteGeneration_) co_return;
    quoting_ = false;
    // Even the newest answer can be out of date, for example when the recipient was removed
    // without a new request. It then ends the waiting but is not stored.
    if (!draft_.to.isEmpty() && draft_.to.first().id == riderId && draft_.terms.seasons == seasons)
      quote_ = std::move(answer);
    Q_EMIT changed();
  } catch (...) {
    if (!self || generation != quoteGeneration_) co_return;
    quoteError_ = std::current_exception();
    quoting_ = false;
    Q_EMIT changed();
  }
}

// The first reason found is returned, so the order matters: powers come before recipients,
// recipients before text, and text before price.
std::optional<QString> MailComposeState::blocker() const {
  if (!powers_) return QStringLiteral("Loading…");
  const ComposeTemplate t = draft_.templ;
  if (powers_->ownedClubUnknown && composeTemplateIsOffer(t))
    return QStringLiteral("Could not check what you may send.");
  if (!powers_->allows(t)) return QStringLiteral("Your role cannot send this.");
  const ComposeTo to = composeTemplateTo(t);
  if ((to == ComposeTo::one || to == ComposeTo::oneTeammate) && draft_.to.isEmpty())
    return QStringLiteral("Choose who gets it.");
  if (t == ComposeTemplate::forward && draft_.to.isEmpty()) return QStringLiteral("Choose your teammates.");
  if (t == ComposeTemplate::leagueOffice && draft_.subject.trimmed().size() < kComposeMinimumText)
    return QStringLiteral("Write a subject.");
  // Both limits count the trimmed text, so spaces and line breaks at the ends neither reach the
  // minimum nor exceed the maximum.
  const qsizetype letter = draft_.text.trimmed().size();
  if (!composeLetterOptional(t) && t != ComposeTemplate::inviteToApply && letter < kComposeMinimumText)
    return QStringLiteral("Write your message.");
  if (letter > composeLetterLimit(t))
    return QStringLiteral("At most ") + QString::number(composeLetterLimit(t)) + QStringLiteral(" characters.");
  // Only a contract offer waits for the price here. Once a quote is there, its own reason, or
  // none, is the answer.
  if (t == ComposeTemplate::contractOffer) {
    if (quoting_) return QStringLiteral("Checking the price…");
    if (quote_) return quote_->blockReason();
  }
  return std::nullopt;
}

// Fills the terms left open from the price bands and leaves the user's choices alone: with a band
// value of 50000, an unset salary becomes 50000 and a chosen 60000 stays. Without bands the
// draft's terms are returned unchanged.
OfferTerms MailComposeState::effectiveTerms() const {
  const OfferTerms& d = draft_.terms;
  if (!quote_ || !quote_->bands) return d;
  const OfferBands& b = *quote_->bands;
  OfferTerms out = d;
  out.salary = d.salary ? d.salary : std::optional<qint64>(b.value);
  out.role = d.role ? d.role : b.roleBest;
  out.leadership = d.leadership ? d.leadership : std::optional<ContractLeadership>(ContractLeadership::rider);
  out.clause = d.clause ? d.clause : b.clauseSuggested;
  return out;
}

std::optional<QString> MailComposeState::deadlineLine() const {
  const std::optional<int> hours = offerOpenForHours(draft_.terms.openFor);
  std::optional<QDateTime> closes;
  if (quote_ && quote_->bands) closes = quote_->bands->windowClosesAt;
  std::optional<QDateTime> deadline =
      hours ? std::optional(clock().nowDateTime().addSecs(qint64(*hours) * 3600)) : closes;
  // The offer cannot outlast the window: 48 hours from Monday 10:00 would be Wednesday 10:00, but
  // a window closing Tuesday 18:00 makes it Tuesday 18:00. Without a number of hours the window's
  // end is used, and with neither there is no line.
  if (deadline && closes && *deadline > *closes) deadline = closes;
  if (!deadline) return std::nullopt;
  return QStringLiteral("closes ") + QLocale::c().toString(deadline->toLocalTime(), QStringLiteral("ddd d MMM, HH:mm"));
}

QString MailComposeState::receiverWord() const {
  const ComposeTemplate t = draft_.templ;
  if (t == ComposeTemplate::teamMessage)
    return draft_.audience == QStringLiteral("staff") ? QStringLiteral("the staff") : QStringLiteral("the team");
  if (t == ComposeTemplate::leagueOffice) return QStringLiteral("each rider");
  // Call-ups and training notes may go out without a named recipient, and then mean the whole
  // team.
  if (draft_.to.isEmpty())
    return t == ComposeTemplate::callUp || t == ComposeTemplate::trainingNote ? QStringLiteral("the team")
                                                                              : QStringLiteral("the receiver");
  return firstName(draft_.to.first().name);
}

QString MailComposeState::previewSubject() const {
  const QString club = clubOf(powers_, QStringLiteral("Your club"));
  const std::optional<QString> name = powers_ ? powers_->displayName : std::nullopt;
  switch (draft_.templ) {
    case ComposeTemplate::message:
      return name.value_or(QStringLiteral("You"));
    case ComposeTemplate::contractOffer:
      return QStringLiteral("Contract offer from ") + club;
    case ComposeTemplate::renewalOffer:
      return QStringLiteral("Renewal offer from ") + club;
    case ComposeTemplate::inviteToApply:
      return club + QStringLiteral(" invite you to apply");
    case ComposeTemplate::teamMessage:
      return (draft_.audience == QStringLiteral("staff") ? QStringLiteral("Staff message")
                                                         : QStringLiteral("Message")) +
             QStringLiteral(" from ") + name.value_or(QStringLiteral("you")) + QStringLiteral(" · ") + club;
    case ComposeTemplate::callUp:
      return QStringLiteral("Race call-up from ") + name.value_or(QStringLiteral("your staff"));
    case ComposeTemplate::trainingNote:
      return QStringLiteral("Training note from ") + name.value_or(QStringLiteral("your staff"));
    case ComposeTemplate::leagueOffice: {
      // Trimmed as in blocker(), so a subject of spaces alone shows the placeholder.
      const QString s = draft_.subject.trimmed();
      return s.isEmpty() ? QStringLiteral("Subject") : s;
    }
    case ComposeTemplate::forward:
      return QStringLiteral("Fwd: ") + (source_ ? source_->subject : QStringLiteral("a mail"));
  }
  return {};
}

MailSender MailComposeState::fromSender() const {
  MailSender s;
  const ComposeTemplate t = draft_.templ;
  // A league office mail keeps the default-constructed sender, without any of the user's details.
  if (t == ComposeTemplate::leagueOffice) return s;
  if (t == ComposeTemplate::contractOffer || t == ComposeTemplate::renewalOffer ||
      t == ComposeTemplate::inviteToApply) {
    s.kind = MailSenderKind::club;
    // Offers and invitations come from the club: the owned club's id wins, then the team's, and
    // before the powers are loaded there is none.
    s.id = powers_ && powers_->ownedClubId ? powers_->ownedClubId : powers_ ? powers_->teamId : std::nullopt;
    s.name = clubOf(powers_, QStringLiteral("Your club"));
    return s;
  }
  s.kind = MailSenderKind::rider;
  s.id = powers_ ? powers_->riderId : std::nullopt;
  s.name = powers_ && powers_->displayName ? *powers_->displayName : QStringLiteral("You");
  s.role = powers_ ? std::optional(powers_->roleWord) : std::nullopt;
  s.clubId = powers_ ? powers_->teamId : std::nullopt;
  return s;
}

}  // namespace qor
