/*
 * Shows a rider the club's offer as terms to change and sends the counter.
 * MailCounterClubTerms::fromFacts reads the offer once into `club_`, the baseline; the rider's
 * picks start equal to it, and extras(), changes() and the marks on the fields come from comparing
 * the two. The choose methods store a pick and call refresh(), which writes the state into the
 * widgets. send() freezes the sheet and awaits the sender it was given; after a success
 * closeSent() closes the sheet with true. showMailCounterSheet() returns that answer, and any
 * other way out counts as not sent.
 */
#include "app/features/mail/views/counter_offer_sheet.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/controllers/mail_action_runner.h"
#include "app/features/mail/views/mail_action_bar.h"
#include "app/features/mail/views/mail_card.h"
#include "app/features/mail/views/mail_cards.h"
#include "app/features/mail/views/mail_components.h"
#include "app/features/mail/views/mail_motion.h"
#include "app/features/mail/views/mail_term_field.h"
#include "app/features/mail_compose/mail_compose_api.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// Counted in graphemes, so an emoji made of several code units uses up one of the 500.
constexpr int kNoteLimit = 500;

// The first entry of `keys` that is not missing or null.
QJsonValue firstPresent(const QJsonObject& facts, std::initializer_list<const char*> keys) {
  // The order of the keys is their priority. Zero, false and an empty string count as present and
  // end the search; when nothing is found the result is null, which whole() and textOf() turn into
  // no value.
  for (const char* key : keys) {
    const QJsonValue v = facts.value(QLatin1String(key));
    if (!v.isUndefined() && !v.isNull()) return v;
  }
  return QJsonValue();
}

// A finite number cut to a whole one, saturating far outside any real amount; none otherwise.
std::optional<qint64> whole(const QJsonValue& v) {
  if (!v.isDouble() || !std::isfinite(v.toDouble())) return std::nullopt;
  // Clamped before the cast, because converting a double outside the range of qint64 is undefined.
  // 2.9 gives 2, -2.9 gives -2 and 1e20 gives 1e15.
  return qint64(std::clamp(std::trunc(v.toDouble()), -1e15, 1e15));
}

// Does not convert: the number 3 gives no text rather than "3".
std::optional<QString> textOf(const QJsonValue& v) {
  return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Entries that are not numbers are dropped and the rest keep their order: [100, "x", 250.7] gives
// 100 and 250. A missing or wrongly typed value gives an empty list.
QList<qint64> wholeList(const QJsonValue& v) {
  QList<qint64> out;
  if (!v.isArray()) return out;
  for (const QJsonValue& e : v.toArray())
    if (const std::optional<qint64> n = whole(e)) out << *n;
  return out;
}

// The options with `value` in front when it is not among them, so a value
// outside the allowed list stays visible and selected.
QList<qint64> withValue(QList<qint64> options, std::optional<qint64> value) {
  // With the options 100 and 200, the value 150 gives 150, 100, 200, while 200 or no value leaves
  // the list as it is.
  if (value && !options.contains(*value)) options.prepend(*value);
  return options;
}

// A read-only field: label, lock icon, value in bold, caption.
class FixedField : public QWidget {
 public:
  // Hands the value label back through `value`, since its text changes later: the sheet keeps the
  // pointer and refresh() fills it. The label belongs to this field and must not be used after it.
  FixedField(const QString& label, const QString& caption, const QString& key, QLabel** value) {
    setObjectName(key);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 8, 12, 8);
    l->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(mailIcon(QStringLiteral("lock"), 16, QorColors::textMuted()));
    head->addWidget(mailPlainText(label, QorType::captionStyle(QorColors::textMuted(), 600),
                                  QStringLiteral("mail-counter-price-label")),
                    1);
    l->addLayout(head);
    *value =
        mailPlainText(QString(), QorType::bodyStyle(std::nullopt, 800), QStringLiteral("mail-counter-price-value"));
    l->addWidget(*value);
    l->addWidget(mailPlainText(caption, QorType::captionStyle(QorColors::textMuted()),
                               QStringLiteral("mail-counter-price-caption")));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    // Without a brush the field shows what lies behind it, and just the outline is drawn.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// The rule line on a primary tint.
class RuleBox : public QWidget {
 public:
  explicit RuleBox(const QString& club) {
    setObjectName(QStringLiteral("mail-counter-rule"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(mailIcon(QStringLiteral("swap_horiz"), 18, QorColors::primary()), 0, Qt::AlignTop);
    row->addWidget(
        mailPlainText(QStringLiteral("One counter only. ") + club +
                          QStringLiteral(" then accept it — and you sign — or decline it."),
                      QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("mail-counter-rule-text")),
        1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::primary();
    // The tint and the edge are the same primary colour at two opacities.
    fill.setAlphaF(0.10);
    QColor edge = QorColors::primary();
    edge.setAlphaF(0.45);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }
};

QString countText(qint64 n) {
  return seasonsLabel(n);
}

}  // namespace

// --- Senders

namespace {

// Free coroutines, so that nothing they read lives in a lambda that may be
// gone before they end.
QCoro::Task<bool> sendGatewayCounter(const OfferGateway* gateway, QString offerId, MailCounterTerms terms) {
  // Passes on the length and the note; `terms.extras` does not travel this way. The parameters are
  // taken by value so that they live in the coroutine's frame across the wait; the gateway is just
  // pointed to and has to outlive the call.
  QCoro::Task<QJsonObject> sent = gateway->counter(std::move(offerId), terms.message, terms.seasons);
  co_await std::move(sent);
  // There is no false result: a failure leaves as an exception from the awaited call and is caught
  // in MailCounterSheet::send.
  co_return true;
}

QCoro::Task<bool> sendTermsCounter(const OfferGateway* gateway, QString offerId, MailCounterTerms terms) {
  // A counter that changes just the length, or carries just a note, goes through the gateway;
  // changed salary, role, leadership or clause need the wider call below.
  if (terms.extras.isEmpty()) {
    QCoro::Task<bool> sent = sendGatewayCounter(gateway, std::move(offerId), std::move(terms));
    co_return co_await std::move(sent);
  }
  // value() gives Undefined for a missing key, and a QJsonObject drops a key whose value is
  // Undefined. Turning it into null keeps the argument in the call.
  const auto extra = [&terms](const char* key) {
    const QJsonValue v = terms.extras.value(QLatin1String(key));
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
  };
  // The length is sent whether it changed or not, the other terms just when they differ from the
  // club's. A rider who changes the salary alone to 900 sends p_counter_salary 900 and null for
  // role, leadership and clause.
  QJsonObject args{{QStringLiteral("p_offer"), offerId},
                   {QStringLiteral("p_action"), QStringLiteral("counter")},
                   {QStringLiteral("p_counter_fee"), QJsonValue(QJsonValue::Null)},
                   {QStringLiteral("p_counter_message"), terms.message ? QJsonValue(*terms.message) : QJsonValue()},
                   {QStringLiteral("p_counter_seasons"), terms.seasons},
                   {QStringLiteral("p_counter_salary"), extra("salary")},
                   {QStringLiteral("p_counter_role"), extra("role")},
                   {QStringLiteral("p_counter_leadership"), extra("leadership")},
                   {QStringLiteral("p_counter_clause"), extra("clause")}};
  QCoro::Task<QJsonValue> call = SupabaseService::client().rpc(QStringLiteral("respond_to_offer"), args);
  co_await std::move(call);
  co_return true;
}

}  // namespace

MailCounterSender gatewayCounterSender(const OfferGateway& gateway) {
  // The sender keeps a pointer, not a copy, so the gateway must outlive the sender and any counter
  // still on its way.
  const OfferGateway* g = &gateway;
  return [g](QString offerId, MailCounterTerms terms) {
    return sendGatewayCounter(g, std::move(offerId), std::move(terms));
  };
}

// Unlike gatewayCounterSender, this one also carries the extras. The gateway has to live as long
// here too.
MailCounterSender termsCounterSender(const OfferGateway& gateway) {
  const OfferGateway* g = &gateway;
  return [g](QString offerId, MailCounterTerms terms) {
    return sendTermsCounter(g, std::move(offerId), std::move(terms));
  };
}

// --- The club's terms

MailCounterClubTerms MailCounterClubTerms::fromFacts(const QJsonObject& f) {
  MailCounterClubTerms c;
  // Missing or 0 becomes 1 and 7 becomes 4, so the value is among the four lengths the sheet
  // offers.
  c.seasons = std::clamp<qint64>(whole(f.value(QStringLiteral("seasons"))).value_or(1), 1, 4);
  // An offer that names no salary falls back to "value". Whichever is taken becomes the baseline,
  // so leaving it alone is not a change.
  c.salary = whole(firstPresent(f, {"offered_salary", "salary", "value"}));
  c.clause = whole(firstPresent(f, {"offered_release_clause", "clause"}));
  // A text that names no role does not fall through to the next key.
  c.role = contractRoleFromSql(textOf(firstPresent(f, {"offered_role", "role", "functional_role"})));
  // Unlike the role, the leadership has a default, so a baseline to compare with is there even
  // when the facts name none.
  c.leadership =
      contractLeadershipFromSql(textOf(firstPresent(f, {"offered_leadership", "leadership", "leadership_role"})))
          .value_or(ContractLeadership::rider);
  c.salaryOptions = wholeList(f.value(QStringLiteral("salary_options")));
  c.clauseOptions = wholeList(f.value(QStringLiteral("clause_options")));
  const QJsonValue club = f.value(QStringLiteral("from_club_name"));
  // A missing or empty name becomes "The club", as the title, the rule, the note's label and the
  // hint all build a sentence around it.
  c.club = club.isString() && !club.toString().isEmpty() ? club.toString() : QStringLiteral("The club");
  return c;
}

// --- The sheet

MailCounterSheet::MailCounterSheet(QorModal& modal, MailItem item, MailCounterSender sender)
    : modal_(modal),
      item_(std::move(item)),
      facts_(item_.facts.value_or(QJsonObject())),
      sender_(std::move(sender)),
      club_(MailCounterClubTerms::fromFacts(facts_)),
      seasons_(club_.seasons),
      salary_(club_.salary),
      clause_(club_.clause),
      role_(club_.role),
      lead_(club_.leadership) {
  // The initialisers above build on one another: `facts_` reads `item_`, `club_` reads `facts_`
  // and the picks read `club_`. Members are initialised in the order the class declares them, so
  // that order has to match.
  setObjectName(QStringLiteral("mail-counter-sheet"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 16, 24, 16);
  l->setSpacing(12);

  auto* head = new QHBoxLayout;
  head->addWidget(
      mailPlainText(QStringLiteral("Your counter to ") + club_.club,
                    QorType::headingStyle(QorColors::textPrimary(), 800), QStringLiteral("mail-counter-title")),
      1);
  close_ = mailIconButton(QStringLiteral("close"), QStringLiteral("Close"), QStringLiteral("mail-counter-close"),
                          QorColors::textSecondary());
  connect(close_, &QPushButton::clicked, this, [this] {
    if (!sending_) modal_.close(QVariant(false));
  });
  head->addWidget(close_, 0, Qt::AlignTop);
  l->addLayout(head);
  l->addWidget(new RuleBox(club_.club));

  QList<MailTermField::Option> lengths;
  // The same 1 to 4 that fromFacts() and chooseSeasons() clamp to; the three must change together.
  for (qint64 n = 1; n <= 4; ++n) lengths << MailTermField::Option{n, countText(n)};
  auto* seasons = new MailTermField(QStringLiteral("mail-counter-seasons"), QStringLiteral("Contract"),
                                    char16_t(0xe916), lengths, [this](qint64 v) { chooseSeasons(v); });
  // Kept as a plain widget pointer, which refresh() casts back to MailTermField without a check.
  // Nothing but a MailTermField may be stored here, and the same holds for the salary and clause
  // fields.
  seasonsField_ = seasons;
  l->addWidget(seasons);

  // Without these terms the salary, clause and fold are not built. refresh() tests their pointers
  // before it uses them.
  if (hasTerms()) {
    QList<MailTermField::Option> salaries;
    for (qint64 v : withValue(club_.salaryOptions, club_.salary)) salaries << MailTermField::Option{v, salaryLabel(v)};
    auto* salary = new MailTermField(QStringLiteral("mail-counter-salary"), QStringLiteral("Salary"), char16_t(0xef63),
                                     salaries, [this](qint64 v) { chooseSalary(v); });
    salaryField_ = salary;
    l->addWidget(salary);
    // No clause options means no clause field, even if the club named a clause.
    if (!club_.clauseOptions.isEmpty()) {
      QList<MailTermField::Option> clauses;
      for (qint64 v : withValue(club_.clauseOptions, club_.clause)) clauses << MailTermField::Option{v, lcLabel(v)};
      auto* clause = new MailTermField(QStringLiteral("mail-counter-clause"), QStringLiteral("Release clause"),
                                       char16_t(0xe897), clauses, [this](qint64 v) { chooseClause(v); });
      clauseField_ = clause;
      l->addWidget(clause);
    }
    MailFold fold;
    fold.title = QStringLiteral("Other terms");
    fold.summary = summary();
    fold.key = QStringLiteral("mail-counter-other");
    // Builds the fold's body when the fold asks for it. The sheet keeps no pointers to the two
    // fields; refresh() finds them by the names given here, so the strings in both places must
    // agree.
    fold.child = [this] {
      auto* body = new QWidget;
      auto* bl = new QVBoxLayout(body);
      bl->setContentsMargins(0, 8, 0, 0);
      bl->setSpacing(12);
      QList<MailTermField::Option> roles;
      // The enum travels through the field as a qint64 and is cast back in the callback.
      for (ContractRole r : offerRoleOptions()) roles << MailTermField::Option{qint64(r), contractRoleLabel(r)};
      auto* role = new MailTermField(QStringLiteral("mail-counter-role"), QStringLiteral("Role"), char16_t(0xe564),
                                     roles, [this](qint64 v) { chooseRole(ContractRole(v)); });
      QList<MailTermField::Option> leads;
      for (ContractLeadership x : offerLeadershipOptions())
        leads << MailTermField::Option{qint64(x), contractLeadershipLabel(x)};
      auto* lead =
          new MailTermField(QStringLiteral("mail-counter-leadership"), QStringLiteral("Leadership"), char16_t(0xea67),
                            leads, [this](qint64 v) { chooseLeadership(ContractLeadership(v)); });
      bl->addWidget(role);
      bl->addWidget(lead);
      // The fields are new and refresh() may have run before they existed, so they get the current
      // picks here.
      showOtherTerms(role, lead);
      return body;
    };
    other_ = mailFold(fold);
    l->addWidget(other_);
  }

  // Just a JSON true counts; a missing key, 1 or "true" is treated as a transfer.
  const bool freeAgent = facts_.value(QStringLiteral("free_agent")) == QJsonValue(true);
  const QJsonValue toClub = facts_.value(QStringLiteral("to_club_name"));
  const QString priceLabel =
      freeAgent
          ? QStringLiteral("Signing cost")
          : QStringLiteral("Transfer to ") +
                (toClub.isString() && !toClub.toString().isEmpty() ? toClub.toString() : QStringLiteral("your club"));
  // `price_` is set by this constructor and stays without text until the refresh() at the end.
  l->addWidget(new FixedField(priceLabel,
                              freeAgent ? QStringLiteral("Set by the league: the signing cost follows the length")
                                        : QStringLiteral("Set by the league: transfer fee + your release clause"),
                              QStringLiteral("mail-counter-price"), &price_));

  l->addWidget(mailPlainText(QStringLiteral("Note to ") + club_.club,
                             QorType::captionStyle(QorColors::textMuted(), 600),
                             QStringLiteral("mail-counter-note-label")));
  note_ = new QPlainTextEdit;
  note_->setObjectName(QStringLiteral("mail-counter-note"));
  note_->setAccessibleName(QStringLiteral("Note to ") + club_.club);
  const int line = note_->fontMetrics().lineSpacing();
  // The note is between two and five text lines high, plus 16: with a line spacing of 18 that is
  // 52 to 106.
  note_->setMinimumHeight(line * 2 + 16);
  note_->setMaximumHeight(line * 5 + 16);
  connect(note_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = note_->toPlainText();
    // Also catches a long paste: the whole text is cut to its first 500 graphemes, wherever the
    // new part went in.
    if (graphemeCount(text) > kNoteLimit) {
      // setPlainText() emits textChanged, which would run this handler again from within itself.
      // The block ends with this scope, and the refresh() below then covers the cut text.
      const QSignalBlocker block(note_);
      note_->setPlainText(firstGraphemes(text, kNoteLimit));
      // setPlainText() puts the cursor at the start, where the next typed letter would land.
      note_->moveCursor(QTextCursor::End);
    }
    refresh();
  });
  l->addWidget(note_);
  noteCount_ = mailPlainText(QString(), QorType::captionStyle(QorColors::textMuted()),
                             QStringLiteral("mail-counter-note-count"));
  noteCount_->setAlignment(Qt::AlignRight);
  l->addWidget(noteCount_);

  cancel_ = mailQuiet(QStringLiteral("Cancel"), QStringLiteral("mail-counter-cancel"));
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!sending_) modal_.close(QVariant(false));
  });
  MailSendButton::Options send;
  send.label = QStringLiteral("Send counter");
  send.sentLabel = QStringLiteral("Counter sent");
  send.key = QStringLiteral("mail-counter-send");
  send.moment = moment::counterSent;
  // The button gets static coroutines and a QPointer instead of `this`, because the sheet may be
  // deleted while the request or the closing delay is still running.
  send.send = [this] { return MailCounterSheet::send(QPointer<MailCounterSheet>(this)); };
  send.done = [this] { startDetached(closeSent(QPointer<MailCounterSheet>(this))); };
  sendButton_ = new MailSendButton(send);
  auto* bar = new MailActionBar({cancel_, sendButton_}, QString(), false, nullptr);
  // The hint is the bar's own info label, found by its name and then renamed for this sheet. If
  // the bar has none, refresh() leaves the hint out.
  hint_ = bar->findChild<QLabel*>(QStringLiteral("mail-action-info"));
  if (hint_) hint_->setObjectName(QStringLiteral("mail-counter-hint"));
  l->addWidget(bar);
  // Has to come last: refresh() uses the price, the note, the count and the buttons without
  // testing for null.
  refresh();
}

// Names a role if either side has one, the rider's pick first. "Any role" appears when neither
// does.
QString MailCounterSheet::summary() const {
  const std::optional<ContractRole> role = role_ ? role_ : club_.role;
  return (role ? contractRoleLabel(*role) : QStringLiteral("Any role")) + QStringLiteral(" · ") +
         contractLeadershipLabel(lead_);
}

// Holds just what differs from the club's terms, under the keys sendTermsCounter reads. With an
// offered salary of 800, picking 900 gives {salary: 900} and going back to 800 gives an empty
// object. If the club named no salary, any pick counts as a difference.
QJsonObject MailCounterSheet::extras() const {
  QJsonObject out;
  if (!hasTerms()) return out;
  if (salary_ && salary_ != club_.salary) out.insert(QStringLiteral("salary"), *salary_);
  if (clause_ && clause_ != club_.clause) out.insert(QStringLiteral("clause"), *clause_);
  if (role_ && role_ != club_.role) out.insert(QStringLiteral("role"), contractRoleSql(*role_));
  if (lead_ != club_.leadership) out.insert(QStringLiteral("leadership"), contractLeadershipSql(lead_));
  return out;
}

// A longer contract and another role make 2. The note is not counted, so refresh() looks at it
// separately.
int MailCounterSheet::changes() const {
  return int(extras().size()) + (seasons_ != club_.seasons ? 1 : 0);
}

MailCounterTerms MailCounterSheet::terms() const {
  MailCounterTerms t;
  t.seasons = seasons_;
  const QString note = note_->toPlainText().trimmed();
  // A note of nothing but blanks leaves the message unset, so the senders see no note rather than
  // an empty one.
  if (!note.isEmpty()) t.message = note;
  t.extras = extras();
  return t;
}

QString MailCounterSheet::hint() const {
  const int n = changes();
  // 0 gives "No changes yet", 1 gives "1 change" and 2 gives "2 changes".
  const QString count = n == 0 ? QStringLiteral("No changes yet")
                               : QString::number(n) + (n == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
  return count + QStringLiteral(" · ") + club_.club + QStringLiteral(" see your counter straight away");
}

void MailCounterSheet::chooseSeasons(qint64 seasons) {
  // The choose methods ignore picks while a counter is on its way: its terms have been read
  // already, and the sheet would show something other than what was sent.
  if (sending_) return;
  seasons_ = std::clamp<qint64>(seasons, 1, 4);
  refresh();
}

// Picking the club's own salary again undoes the change, since extras() compares values and does
// not remember that the field was touched.
void MailCounterSheet::chooseSalary(qint64 salary) {
  if (sending_) return;
  salary_ = salary;
  refresh();
}

void MailCounterSheet::chooseClause(qint64 clause) {
  if (sending_) return;
  clause_ = clause;
  refresh();
}

void MailCounterSheet::chooseRole(ContractRole role) {
  if (sending_) return;
  role_ = role;
  refresh();
}

void MailCounterSheet::chooseLeadership(ContractLeadership leadership) {
  if (sending_) return;
  lead_ = leadership;
  refresh();
}

// Called by the fold's builder for new fields and by refresh() for existing ones; either pointer
// may be null.
void MailCounterSheet::showOtherTerms(MailTermField* role, MailTermField* lead) const {
  if (role) {
    // The rider's pick, else the club's role, else all-rounder. The last is for display alone:
    // `role_` stays empty, so no role is sent.
    const ContractRole shown = role_.value_or(club_.role.value_or(ContractRole::allRounder));
    // No earlier value to mark when the club named no role.
    role->showValue(
        std::optional<qint64>(qint64(shown)),
        club_.role && shown != *club_.role ? std::optional<QString>(contractRoleLabel(*club_.role)) : std::nullopt,
        std::nullopt);
    role->setEnabled(!sending_);
  }
  if (lead) {
    // The club's leadership is passed as the earlier value just when the pick differs from it, so
    // an unchanged field carries no mark.
    lead->showValue(
        std::optional<qint64>(qint64(lead_)),
        lead_ != club_.leadership ? std::optional<QString>(contractLeadershipLabel(club_.leadership)) : std::nullopt,
        std::nullopt);
    lead->setEnabled(!sending_);
  }
}

// Brings the widgets in line with the picks, the note and `sending_`. It runs after a pick or an
// edit and when sending starts or fails, and it may be called again at any time without a change
// of state.
void MailCounterSheet::refresh() {
  auto* seasons = static_cast<MailTermField*>(seasonsField_);
  seasons->showValue(seasons_,
                     seasons_ != club_.seasons ? std::optional<QString>(countText(club_.seasons)) : std::nullopt,
                     std::nullopt);
  if (auto* salary = static_cast<MailTermField*>(salaryField_)) {
    // Without a pick the first option is shown, or 0 when the list is empty. `salary_` itself
    // stays empty, so this is not sent.
    const qint64 shown = salary_.value_or(club_.salaryOptions.value(0));
    const bool changed = salary_ && salary_ != club_.salary;
    std::optional<QString> caption;
    // The rider's value is a caption just while the salary is unchanged; after that the earlier
    // salary is marked instead. The precision of 15 writes 1250000 in full, where the default of 6
    // would give 1.25e+06.
    const QJsonValue value = facts_.value(QStringLiteral("value"));
    if (value.isDouble() && !changed)
      caption = QStringLiteral("your value: ") + QString::number(value.toDouble(), 'g', 15) +
                QStringLiteral(" LC · 0.8–1.5 ×");
    salary->showValue(std::optional<qint64>(shown),
                      changed && club_.salary ? std::optional<QString>(salaryLabel(*club_.salary)) : std::nullopt,
                      caption);
  }
  if (auto* clause = static_cast<MailTermField*>(clauseField_)) {
    // The same fallback as for the salary: for display, without setting `clause_`.
    const qint64 shown = clause_.value_or(club_.clauseOptions.value(0));
    const bool changed = clause_ && clause_ != club_.clause;
    clause->showValue(std::optional<qint64>(shown),
                      changed && club_.clause ? std::optional<QString>(lcLabel(*club_.clause)) : std::nullopt,
                      std::nullopt);
  }
  if (other_) {
    other_->setSubtitle(summary());
    // The body is null until the fold has built it; until then the subtitle alone tells the picks.
    if (QWidget* body = other_->body())
      showOtherTerms(body->findChild<MailTermField*>(QStringLiteral("mail-counter-role")),
                     body->findChild<MailTermField*>(QStringLiteral("mail-counter-leadership")));
    // Opens by itself when a difference appears; the rider may close it again meanwhile.
    const bool differs = role_ != club_.role || lead_ != club_.leadership;
    // Acts just when the difference appears or goes. If the rider changes the role, closes the
    // fold and then changes the salary, `differs` is still true and the fold stays closed.
    // Returning to the club's terms withdraws the forced opening.
    if (differs != foldForced_) {
      foldForced_ = differs;
      other_->setParentOpen(differs ? std::optional<bool>(true) : std::nullopt);
    }
  }
  const bool freeAgent = facts_.value(QStringLiteral("free_agent")) == QJsonValue(true);
  const QJsonValue fee = facts_.value(QStringLiteral("fee"));
  // A free agent's cost follows the length, and the facts hold a fee for the offered length alone,
  // so another length shows "follows" and that length instead of a stale amount. In other cases
  // the fee is shown, or a dash if it is not a number.
  price_->setText(freeAgent && seasons_ != club_.seasons ? QStringLiteral("follows ") + countText(seasons_)
                  : fee.isDouble()                                   ? formatCredits(fee.toDouble())
                                                                     : QStringLiteral("—"));
  // Counts the note as typed, while sending looks at it trimmed: three blanks show "3/500" but do
  // not enable the button.
  noteCount_->setText(QString::number(graphemeCount(note_->toPlainText())) + QStringLiteral("/") +
                      QString::number(kNoteLimit));
  if (hint_) {
    hint_->setText(hint());
    hint_->show();
  }
  // One changed term or a note with some text is enough, so a rider may send the club's terms back
  // with just a message.
  const bool canSend = changes() > 0 || !note_->toPlainText().trimmed().isEmpty();
  sendButton_->setSendEnabled(canSend);
  // Busy while sending: nothing but the outcome changes the sheet.
  for (QWidget* w : {seasonsField_, salaryField_, clauseField_, static_cast<QWidget*>(other_)})
    if (w) w->setEnabled(!sending_);
  // Read-only rather than disabled, so the text can still be selected and scrolled while it is
  // being sent.
  note_->setReadOnly(sending_);
  cancel_->setEnabled(!sending_);
  close_->setEnabled(!sending_);
}

QCoro::Task<bool> MailCounterSheet::send(QPointer<MailCounterSheet> self) {
  // A second call during a running send ends here, so one sheet never has two counters on their
  // way.
  if (!self || self->sending_) co_return false;
  QPointer<QWidget> host = self->window();
  const QJsonValue id = self->facts_.value(QStringLiteral("offer_id"));
  // The id may come as text or as a number. 15 digits keep 1234567 from turning into 1.23457e+06;
  // any other type gives an empty id.
  const QString offerId = id.isString()   ? id.toString()
                          : id.isDouble() ? QString::number(id.toDouble(), 'g', 15)
                                          : QString();
  // Leaves before `sending_` and the hold are set, so the sheet stays usable.
  if (offerId.isEmpty()) {
    showSnackBar(host, QStringLiteral("This is no longer available."));
    co_return false;
  }
  // Held from here until the sheet closes with the outcome: Escape, Back,
  // the scrim and Cancel do nothing, so the caller never hears "not sent"
  // for a counter that is on its way.
  self->sending_ = true;
  self->hold_ = OverlayHold::of(self);
  // Comes after `sending_` is set, because refresh() reads it to disable the fields and buttons.
  self->refresh();
  // The exception is kept and dealt with after the try block, so a throwing sender and one that
  // returns false share the same path. In the second case `failure` stays null.
  std::exception_ptr failure;
  bool sent = false;
  try {
    QCoro::Task<bool> sending = self->sender_(offerId, self->terms());
    sent = co_await std::move(sending);
  } catch (...) {
    failure = std::current_exception();
  }
  // The sheet may have been deleted during the wait. Then there is nothing left to restore, and
  // just the result is passed back.
  if (!self) co_return sent;
  if (!sent) {
    // Cleared before refresh(), which would otherwise keep the fields disabled. The picks and the
    // note are untouched, so the rider can try again.
    self->sending_ = false;
    self->hold_.release();
    self->refresh();
    showSnackBar(host, mailActionErrorText(failure));
    co_return false;
  }
  // `sending_` and the hold stay set on success, so the sheet remains frozen until closeSent()
  // closes it.
  co_return true;
}

QCoro::Task<> MailCounterSheet::closeSent(QPointer<MailCounterSheet> self) {
  if (!self) co_return;
  // Leaves the sheet open for a moment after the counter is sent. It can go away during the delay,
  // so the pointer is tested again before the modal is closed.
  co_await delay(qorMotion(self, std::chrono::milliseconds(400)));
  if (self) self->modal_.close(QVariant(true));
}

QCoro::Task<bool> showMailCounterSheet(QWidget* context, MailItem item, MailCounterSender sender) {
  QCoro::Task<std::optional<bool>> shown = showQorSheet<bool>(
      context,
      [item = std::move(item), sender = std::move(sender)](QorModal& modal) {
        // The lambda is not mutable, so its captures are const here and the sheet receives copies
        // of the item and the sender.
        return new MailCounterSheet(modal, item, sender);
      },
      true);
  const std::optional<bool> answer = co_await std::move(shown);
  // A sheet dismissed without an answer gives none, which the caller sees as false, the same as
  // Cancel.
  co_return answer.value_or(false);
}

}  // namespace qor
