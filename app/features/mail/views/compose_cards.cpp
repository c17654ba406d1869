/*
 * Builds the widgets around a mail being written: the address card, the forwarded mail, the cost
 * fold and the preview of what the receiver will see. The functions read a MailComposeState and
 * build new widgets from its present values; they do not follow later changes, so a changed state
 * needs a new build. Plain-data functions such as composeCost() and composePreviewItem() settle
 * wording and figures first, and the widget builders lay those results out. Two widgets paint
 * themselves: one draws a mail list row outside a list, the other repeats a sweep while a price is
 * being read.
 */
#include "app/features/mail/views/compose_cards.h"

#include "app/core/economy/contract.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/controllers/mail_compose_state.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/views/mail_card.h"
#include "app/features/mail/views/mail_cards.h"
#include "app/features/mail/views/mail_components.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "app/features/mail/views/offer_card.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/see_through_scroll.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

using namespace std::chrono_literals;

namespace {

constexpr char16_t kWalletIcon = 0xe850;  // account_balance_wallet
constexpr int kAddressLabelWidth = 52;
// Stands in for a treasury figure the quote lacks, so that a missing balance is not read as zero.
const QString kUnknown = QStringLiteral("\u2014");

// The templates that carry contract terms. This decides the preview row's category and action hint
// as well as whether the preview gets an offer card.
bool isOffer(ComposeTemplate t) {
  return t == ComposeTemplate::contractOffer || t == ComposeTemplate::renewalOffer;
}

// The first recipient's name up to its first space, as the cost lines name the rider.
QString firstOf(const MailComposeState& state) {
  // There are two ways to the fallback: no recipient, or a name that is blank once trimmed.
  // Otherwise "Ana Maria Silva" gives "Ana".
  if (state.draft().to.isEmpty()) return QStringLiteral("the rider");
  const QString name = state.draft().to.first().name.trimmed();
  const qsizetype space = name.indexOf(u' ');
  const QString first = space < 0 ? name : name.left(space);
  return first.isEmpty() ? QStringLiteral("the rider") : first;
}

// A 1 px line in the subtle border colour.
class Rule : public QWidget {
 public:
  explicit Rule(QWidget* parent = nullptr) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::borderSubtle());
  }
};

// The preview column's ground: the surface at 90 %, with a border on its left.
class PreviewGround : public QWidget {
 public:
  explicit PreviewGround(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor ground = QorColors::surface();
    ground.setAlphaF(0.9f);
    p.fillRect(rect(), ground);
    // Drawn inside the widget's own area, so whatever lies on this ground must leave the leftmost
    // pixel free or it hides the line.
    p.fillRect(QRect(0, 0, 1, height()), QorColors::border());
  }
};

// Made without a parent; the layout it is added to passes it to that layout's widget, which then
// owns it. An empty key leaves the object name unset.
QorTextLine* textLine(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(style.font);
  line->setColor(style.color);
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

// One address row: the label in its fixed column, then the content.
QWidget* addressRow(const QString& label, QWidget* content, const QString& key) {
  auto* row = new QWidget;
  row->setObjectName(key);
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(0, 6, 0, 6);
  l->setSpacing(8);
  auto* head = textLine(label, QorType::captionStyle(QorColors::textMuted(), 600), key + QStringLiteral("-label"));
  // The fixed width makes the contents of the From and To rows start at the same place, 52 + 8 =
  // 60 px from the row's left edge.
  head->setFixedWidth(kAddressLabelWidth);
  l->addWidget(head, 0, Qt::AlignVCenter);
  // Content may be null; the stretch then takes its place and keeps the label at the left.
  if (content)
    l->addWidget(content, 1);
  else
    l->addStretch(1);
  return row;
}

QWidget* costLineView(const ComposeCostLine& line, int index) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("compose-cost-line-%1").arg(index));
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(12);
  // A long seller's name takes a second line rather than pushing the value out.
  l->addWidget(new QorElidedText(line.label, QorType::bodyStyle(QorColors::textSecondary()), 2), 1);
  auto* value = textLine(line.value, QorType::bodyStyle(std::nullopt, line.strong ? 800 : 600));
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Tabular digits share one width, so the right-aligned amounts line up from row to row.
  value->setTabular(true);
  l->addWidget(value, 0, Qt::AlignVCenter);
  return row;
}

QWidget* costBody(const ComposeCost& cost) {
  auto* body = new QWidget;
  auto* l = new QVBoxLayout(body);
  l->setContentsMargins(0, 8, 0, 0);
  l->setSpacing(8);
  int index = 0;
  for (const ComposeCostLine& line : cost.lines) {
    // An empty label is the mark composeCost() uses for the divider. It does not advance the
    // index, so object names stay consecutive: for a transfer the fee and the clause are 0 and 1,
    // and the first line after the divider is 2.
    if (line.label.isEmpty()) {
      l->addWidget(new Rule);  // the divider between the price and its totals
      continue;
    }
    l->addWidget(costLineView(line, index++));
  }
  if (cost.blockReason)
    l->addWidget(mailPlainText(*cost.blockReason, QorType::bodyStyle(QorColors::error(), 600),
                               QStringLiteral("compose-cost-reason")));
  return body;
}

// Length and salary are present in every offer; role and clause join only when set, so the grid
// gets two to four terms in this fixed order.
QList<OfferTerm> previewTerms(const OfferTerms& terms) {
  QList<OfferTerm> out;
  out << OfferTerm{
      QStringLiteral("Contract"), seasonsLabel(terms.seasons), QStringLiteral("date_range"), std::nullopt, std::nullopt,
      QStringLiteral("length")};
  out << OfferTerm{QStringLiteral("Salary"),
                   terms.salary ? salaryLabel(*terms.salary) : QStringLiteral("value"),
                   QStringLiteral("payments"),
                   std::nullopt,
                   std::nullopt,
                   QStringLiteral("salary")};
  if (terms.role)
    out << OfferTerm{QStringLiteral("Role"), contractRoleLabel(*terms.role), QStringLiteral("terrain"), std::nullopt,
                     std::nullopt,           QStringLiteral("role")};
  if (terms.clause)
    out << OfferTerm{
        QStringLiteral("Release clause"), lcLabel(*terms.clause), QStringLiteral("lock"), std::nullopt, std::nullopt,
        QStringLiteral("clause")};
  return out;
}

// The club's name wins over the team's. The general wording covers both a state without powers and
// powers that name neither.
QString clubOf(const MailComposeState& state) {
  if (const auto& p = state.powers()) {
    if (p->clubName) return *p->clubName;
    if (p->teamName) return *p->teamName;
  }
  return QStringLiteral("Your club");
}

}  // namespace

// For offers and invitations the signer's name comes first, as in "signed Ana Silva, Manager"; the
// role word is left out when empty. Without powers or a display name these templates fall back to
// the sender's role like the others. None means there is nothing to show beside the sender's name.
std::optional<QString> composeFromDetail(const MailComposeState& state) {
  const ComposeTemplate t = state.draft().templ;
  const auto& powers = state.powers();
  if ((isOffer(t) || t == ComposeTemplate::inviteToApply) && powers && powers->displayName) {
    QString detail = QStringLiteral("signed ") + *powers->displayName;
    if (!powers->roleWord.isEmpty()) detail += QStringLiteral(", ") + powers->roleWord;
    return detail;
  }
  const std::optional<QString> role = state.fromSender().role;
  if (role && !role->isEmpty()) return role;
  return std::nullopt;
}

// Joins the first two lines that are not blank: "Hi Ana,", an empty line, "We want you." and "Bye"
// give "Hi Ana, We want you." A letter of nothing but white space gives none rather than an empty
// text.
std::optional<QString> composePreviewText(const QString& letter) {
  QStringList lines;
  for (const QString& line : letter.trimmed().split(u'\n')) {
    if (line.trimmed().isEmpty()) continue;
    lines << line;
    if (lines.size() == 2) break;
  }
  if (lines.isEmpty()) return std::nullopt;
  return lines.join(u' ');
}

// Fills in a list row as the receiver would get it, so the preview can go through the same row
// painting as real mail. The case key is a fixed placeholder that belongs to no stored mail;
// ComposePreviewRow derives its object name from it.
MailListItem composePreviewItem(const MailComposeState& state) {
  const bool offer = isOffer(state.draft().templ);
  MailListItem item;
  item.kind = MailItemKind::mail;
  item.caseKey = QStringLiteral("preview:compose");
  item.id = QStringLiteral("preview");
  item.category = offer ? QStringLiteral("transfer_offer_received") : QStringLiteral("team");
  item.sender = state.fromSender();
  item.subject = state.previewSubject();
  item.preview = composePreviewText(state.draft().text);
  // Taken anew at each build, so the row looks as if the mail had arrived at this moment.
  item.eventAt = clock().nowDateTime();
  item.unread = true;
  item.hasAction = offer;
  // Set for offers alone, in step with hasAction; other templates leave the hint unset.
  if (offer) item.actionHint = MailCaseState{MailCaseStatus::yourTurn};
  item.kindTag = state.previewTag();
  return item;
}

QString composeArrivalLine(const MailComposeState& state) {
  const ComposeTemplate t = state.draft().templ;
  // Tested for the contract offer only, not through isOffer(): a renewal offer goes on to the
  // lines below and promises no pop-up.
  if (t == ComposeTemplate::contractOffer) {
    QString who = state.receiverWord();
    // The check for empty is needed because who[0] must not be touched on an empty string.
    if (!who.isEmpty()) who[0] = who[0].toUpper();  // it opens the sentence
    return who + QStringLiteral(" gets a pop-up in the app.");
  }
  if (composeTemplateUndoable(t)) return QStringLiteral("A quiet mail: no ping, in their Mail at once.");
  return QStringLiteral("Lands in their Mail at once.");
}

// None until there is both a recipient and a quote. A missing fee counts as 0, but a missing
// balance stays unknown. With a balance of 500,000 and a fee of 120,000 the treasury after is
// 380,000.
std::optional<ComposeCost> composeCost(const MailComposeState& state) {
  const std::optional<ComposeQuote>& quote = state.quote();
  if (state.draft().to.isEmpty() || !quote) return std::nullopt;
  const QString first = firstOf(state);
  const qint64 fee = quote->fee.value_or(0);
  // A balance the answer left out is unknown, and so is what is left of it.
  const std::optional<qint64> balance = quote->clubBalance;
  const QString after = balance ? formatCredits(double(*balance - fee)) : kUnknown;

  ComposeCost cost;
  cost.blockReason = quote->blockReason();
  // The summary is what shows while the fold is closed, so a reason that blocks the offer takes
  // the place of the price there.
  cost.summary = cost.blockReason
                     ? *cost.blockReason
                     : formatCredits(double(fee)) + QStringLiteral(", paid only if ") + first +
                           QStringLiteral(" accepts · treasury after ") + after;
  // The kind changes only the lines above the divider. The totals below it use fee in both cases,
  // not transferFee.
  if (quote->kind == QStringLiteral("transfer")) {
    QString label = QStringLiteral("Transfer fee");
    if (quote->sellingClubName) label += QStringLiteral(" to ") + *quote->sellingClubName;
    cost.lines << ComposeCostLine{label, lcLabel(quote->transferFee.value_or(0))};
    cost.lines << ComposeCostLine{QStringLiteral("Release clause"), lcLabel(quote->releaseClause.value_or(0))};
  } else {
    cost.lines << ComposeCostLine{
        QStringLiteral("League signing cost (") + seasonsLabel(state.draft().terms.seasons) + QStringLiteral(")"),
        lcLabel(fee)};
  }
  cost.lines << ComposeCostLine{};  // the divider
  cost.lines << ComposeCostLine{QStringLiteral("Paid only if ") + first + QStringLiteral(" accepts"), lcLabel(fee),
                                true};
  // Reads as before and after, such as 500,000 → 380,000. Without a balance both sides are dashes.
  cost.lines << ComposeCostLine{QStringLiteral("Treasury after"),
                                (balance ? formatWholeNumber(double(*balance)) : kUnknown) + QStringLiteral(" \u2192 ") + after};
  // Listed for information and only when the terms have a salary; it is not part of the fee and
  // does not lower the treasury figure above.
  if (const std::optional<qint64> salary = state.effectiveTerms().salary)
    cost.lines << ComposeCostLine{QStringLiteral("Salary each season"), salaryLabel(*salary)};
  return cost;
}

// The recipient widget comes from the caller and becomes a child of its row here, so it is deleted
// along with the card. The caller must not delete it separately or put it into a second card.
QWidget* composeAddressCard(const MailComposeState& state, QWidget* to, QWidget* parent) {
  auto* inner = new QWidget;
  auto* l = new QVBoxLayout(inner);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(4);

  const MailSender sender = state.fromSender();
  auto* from = new QWidget;
  auto* fl = new QHBoxLayout(from);
  fl->setContentsMargins(0, 0, 0, 0);
  fl->setSpacing(8);
  fl->addWidget(new MailSenderAvatar(sender, 32), 0, Qt::AlignVCenter);
  auto* name = textLine(sender.name, QorType::bodyStyle(std::nullopt, 800), QStringLiteral("compose-from-name"));
  fl->addWidget(name, 0, Qt::AlignVCenter);
  // The detail takes the spare width when there is one; otherwise a stretch does, which keeps the
  // avatar and name at the left in both cases.
  if (const std::optional<QString> detail = composeFromDetail(state)) {
    fl->addWidget(textLine(QStringLiteral("  · ") + *detail, QorType::captionStyle(QorColors::textSecondary()),
                           QStringLiteral("compose-from-detail")),
                  1, Qt::AlignVCenter);
  } else {
    fl->addStretch(1);
  }
  l->addWidget(addressRow(QStringLiteral("From"), from, QStringLiteral("compose-address-from")));
  l->addWidget(new Rule);
  l->addWidget(addressRow(QStringLiteral("To"), to, QStringLiteral("compose-address-to")));
  return new MailCard(inner, 12, false, QStringLiteral("compose-address-card"), parent);
}

// Shows only subject, sender, time and the start of the text, in line with the note at the bottom
// that the facts are not passed on.
QWidget* composeForwardedCard(const MailItem& source, QWidget* parent) {
  auto* inner = new QWidget;
  auto* l = new QVBoxLayout(inner);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);
  l->addWidget(mailCapsText(QStringLiteral("Forwarded mail"), QorColors::textMuted(),
                            QStringLiteral("compose-forwarded-caption")));
  l->addWidget(mailPlainText(source.subject, QorType::bodyStyle(std::nullopt, 800),
                             QStringLiteral("compose-forwarded-subject")));
  l->addWidget(textLine(source.sender.name + QStringLiteral(" · ") + mailLongTime(source.eventAt),
                        QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("compose-forwarded-from")));
  // A body of white space alone gets no widget, which avoids an empty gap; a longer one is cut to
  // four lines.
  if (source.body && !source.body->trimmed().isEmpty()) {
    auto* body = new QorElidedText(*source.body, QorType::bodyStyle(QorColors::textSecondary()), 4);
    body->setObjectName(QStringLiteral("compose-forwarded-body"));
    l->addWidget(body);
  }
  l->addSpacing(2);
  l->addWidget(mailPlainText(
      QStringLiteral("Your teammates get its title and text with \"Forwarded by you\" \u2014 never its facts."),
      QorType::captionStyle(QorColors::textMuted()), QStringLiteral("compose-forwarded-note")));
  return new MailCard(inner, 14, false, QStringLiteral("compose-forwarded-card"), parent);
}

// The order of the cases matters. A missing recipient comes first, because a price means nothing
// without one. Progress and error show only while there is no quote, so an earlier price stays on
// screen during a new reading or after a failed one. With no quote, no reading and no error the
// card stays empty.
QWidget* composeCostCard(const MailComposeState& state, QWidget* parent) {
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("compose-cost"));
  auto* l = new QVBoxLayout(card);
  l->setContentsMargins(0, 0, 0, 0);
  if (state.draft().to.isEmpty()) {
    l->addWidget(mailPlainText(QStringLiteral("Choose a rider to see what it costs."),
                               QorType::captionStyle(QorColors::textMuted()), QStringLiteral("compose-cost-caption")));
  } else if (state.quoting() && !state.quote()) {
    l->addWidget(new ComposeProgressLine);
  } else if (state.quoteError() && !state.quote()) {
    l->addWidget(mailPlainText(QStringLiteral("Could not read the price. ") + friendlyErrorText(state.quoteError()),
                               QorType::captionStyle(QorColors::error(), 600), QStringLiteral("compose-cost-error")));
  } else if (std::optional<ComposeCost> cost = composeCost(state)) {
    MailFold fold;
    fold.title = QStringLiteral("What it costs");
    fold.summary = cost->summary;
    fold.icon = kWalletIcon;
    fold.boxed = true;
    fold.initiallyOpen = false;
    if (cost->blockReason) fold.open = true;  // the reason must be seen, not folded away
    fold.key = QStringLiteral("compose-cost-fold");
    // Holds its own copy of the cost, because the fold calls it to build the body and must not
    // depend on the local variable or the state still being there.
    fold.child = [c = *cost] { return costBody(c); };
    l->addWidget(mailFold(fold));
  }
  return card;
}

QWidget* composePreview(const MailComposeState& state, QWidget* parent) {
  auto* column = new QWidget(parent);
  column->setObjectName(QStringLiteral("compose-preview"));
  auto* l = new QVBoxLayout(column);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(12);
  l->addWidget(new ComposePreviewRow(composePreviewItem(state)));
  // The row shows the subject only: what the receiver reads once they open it comes under it.
  const QString letter = state.draft().text.trimmed();
  if (!letter.isEmpty()) {
    QLabel* text = mailPlainText(letter, QorType::bodyStyle(QorColors::textSecondary()),
                                 QStringLiteral("compose-preview-text"));
    text->setContentsMargins(12, 0, 12, 0);
    l->addWidget(text);
  }

  const ComposeTemplate t = state.draft().templ;
  // Only the offer templates get this card. It shows the effective terms, the same source as the
  // salary line in composeCost(), so the two cannot disagree on the salary.
  if (isOffer(t)) {
    auto* inner = new QWidget;
    auto* il = new QVBoxLayout(inner);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(6);
    il->addWidget(mailCapsText(
        t == ComposeTemplate::renewalOffer ? QStringLiteral("Renewal offer") : QStringLiteral("Contract offer"),
        QorColors::primary(), QStringLiteral("compose-preview-kicker")));
    il->addWidget(
        mailPlainText(clubOf(state), QorType::headingStyle(std::nullopt, 800), QStringLiteral("compose-preview-club")));
    il->addSpacing(6);
    il->addWidget(new OfferTermsGrid(previewTerms(state.effectiveTerms()), false, 2));
    l->addWidget(new MailCard(inner, 16, true, QStringLiteral("compose-preview-offer")));
  }

  auto* bell = new QWidget;
  auto* bl = new QHBoxLayout(bell);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->setSpacing(6);
  bl->addWidget(mailIcon(QStringLiteral("notifications"), 14, QorColors::textMuted()), 0, Qt::AlignVCenter);
  // Given the stretch so that a long sentence can use the full width beside the bell.
  bl->addWidget(mailPlainText(composeArrivalLine(state), QorType::captionStyle(QorColors::textMuted()),
                              QStringLiteral("compose-preview-arrival")),
                1);
  l->addWidget(bell);
  return column;
}

QWidget* composePreviewColumn(const MailComposeState& state, QWidget* parent) {
  auto* ground = new PreviewGround(parent);
  ground->setObjectName(QStringLiteral("compose-preview-column"));
  auto* gl = new QVBoxLayout(ground);
  gl->setContentsMargins(1, 0, 0, 0);  // the border stays clear

  auto* content = new QWidget;
  auto* l = new QVBoxLayout(content);
  l->setContentsMargins(16, 16, 16, 16);
  l->setSpacing(12);
  auto* caption = new QWidget;
  auto* cl = new QHBoxLayout(caption);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(6);
  cl->addWidget(mailIcon(QStringLiteral("visibility"), 16, QorColors::textMuted()), 0, Qt::AlignVCenter);
  cl->addWidget(mailCapsText(QStringLiteral("Preview · how ") + state.receiverWord() + QStringLiteral(" sees it"),
                             QorColors::textMuted(), QStringLiteral("compose-preview-caption")),
                1);
  l->addWidget(caption);
  l->addWidget(composePreview(state));
  // Takes up the spare height, so a short preview stays at the top of a tall column instead of
  // spreading out.
  l->addStretch(1);
  gl->addWidget(ui::seeThroughScroll(content));
  return ground;
}

ComposePreviewRow::ComposePreviewRow(MailListItem item, QWidget* parent)
    : QWidget(parent), row_(std::make_unique<MailRowItem>(std::move(item), false, false, QHash<QString, QString>{})) {
  // The item was moved into row_ in the initialiser list, so it has to be read back through row_;
  // the parameter is no longer usable here.
  setObjectName(MailRowItem::keyOf(row_->item().caseKey));
  // The row is only a picture of a mail: clicks pass through it and it cannot take the focus. Its
  // text is painted rather than held in labels, so the accessible name below is what a screen
  // reader gets.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(row_->accessibleText());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Defined in this file because unique_ptr needs the complete MailRowItem to delete it.
ComposePreviewRow::~ComposePreviewRow() = default;

const MailListItem& ComposePreviewRow::item() const {
  return row_->item();
}

int ComposePreviewRow::heightForWidth(int width) const {
  return row_->height(width);
}

QSize ComposePreviewRow::sizeHint() const {
  // The height is measured at the same width the hint reports, so the two belong together; the
  // minimum size does the same at 160.
  return {320, row_->height(320)};
}

QSize ComposePreviewRow::minimumSizeHint() const {
  return {160, row_->height(160)};
}

void ComposePreviewRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The row stands outside any list, so it is painted with a default state.
  row_->paint(p, rect(), ui::ListRowState{});
}

ComposeProgressLine::ComposeProgressLine(QWidget* parent)
    : QWidget(parent), run_(this, [this] {
        update();
        // The callback repaints on each step and, once a sweep has ended, starts the next, which
        // makes the motion endless. A hidden widget or disabled animation breaks the chain, so
        // nothing keeps running out of sight.
        if (!run_.isRunning() && isVisible() && qorAnimate(this)) run_.start(1400ms, CubicBezier::linear());
      }) {
  setObjectName(QStringLiteral("compose-cost-progress"));
  setAccessibleName(QStringLiteral("Reading the price"));
  setFixedHeight(2);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ComposeProgressLine::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Starts the first sweep and revives the chain after a hidden spell. The check leaves a sweep
  // that is still running alone instead of jumping back to its start.
  if (!run_.isRunning() && qorAnimate(this)) run_.start(1400ms, CubicBezier::linear());
}

void ComposeProgressLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor track = QorColors::primary();
  track.setAlphaF(0.2f);
  p.fillRect(rect(), track);
  // A third of the width sweeps from the left edge out past the right one.
  const double t = run_.isRunning() ? run_.linearProgress() : 0.0;
  const int w = width() / 3;
  // At 300 px the bar is 100 px wide: x is -100 at the start, 100 halfway and 300 at the end. Both
  // ends lie out of view, so the restart shows no jump, and without a running animation only the
  // pale track is seen.
  const int x = int((width() + w) * t) - w;
  p.fillRect(QRect(x, 0, w, height()), QorColors::primary());
}

}  // namespace qor
