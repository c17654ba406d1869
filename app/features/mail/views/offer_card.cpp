/*
 * Turns the loose JSON facts of an offer mail into a list of terms and shows them as a card of
 * tiles. The model decides in one place, all(), which terms exist, in what order, and whether each
 * carries an earlier value; the grid, the tiles and the card then only ask whether a term is
 * changed. The card picks a few headline terms for an open grid and puts the others in a fold with
 * a grid of its own. The grid uses no Qt layout: it measures and positions its tiles by hand, so
 * its height depends on the width it is given.
 */
#include "app/features/mail/views/offer_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/features/mail/views/mail_card.h"
#include "app/features/mail/views/mail_cards.h"
#include "app/features/mail/views/mail_motion.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// Used both between columns and between rows. tileWidthFor(), heightForWidth() and place() all
// count on the same value.
constexpr int kGap = 8;

// Drops the fraction rather than rounding, so 2.9 is worded as 2.
QString plainSeasons(double count) {
  return seasons(qint64(std::trunc(count)));
}

// One tile: label in capitals, the earlier value struck, the value, a note.
class OfferTermTile : public QWidget {
 public:
  OfferTermTile(const OfferTerm& term, bool compact, bool animate) : changed_(term.changed()) {
    // A term without a key falls back to its label in lower case, so a label change then also
    // changes the object name.
    setObjectName(QStringLiteral("mail-term-") + term.termKey.value_or(term.label.toLower()));
    setProperty("mailTermChanged", changed_);
    auto* l = new QVBoxLayout(this);
    const int pad = compact ? 8 : 12;
    l->setContentsMargins(pad, pad, pad, pad);
    l->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    const QColor ink = changed_ ? QorColors::warning() : QorColors::textMuted();
    if (!compact) head->addWidget(mailIcon(term.icon, 14, ink));
    head->addWidget(mailCapsText(term.label, ink, QStringLiteral("mail-term-label")), 1);
    l->addLayout(head);
    if (term.was) {
      QLabel* was = mailPlainText(*term.was, QorType::captionStyle(QorColors::textMuted(), 500),
                                  QStringLiteral("mail-term-earlier"));
      QFont f = was->font();
      f.setStrikeOut(true);
      was->setFont(f);
      l->addWidget(was);
    }
    // Counts up only if the value starts with digits. A dash or a role word goes through the same
    // widget and shows as plain text.
    auto* value = new MailCountUpText(term.value, QorType::bodyStyle(std::nullopt, 800), animate);
    value->setObjectName(QStringLiteral("mail-term-value"));
    l->addWidget(value);
    if (term.note) {
      l->addSpacing(2);
      l->addWidget(
          mailPlainText(*term.note, QorType::captionStyle(std::nullopt, 400), QStringLiteral("mail-term-note")));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = changed_ ? QorColors::warning() : QorColors::surfaceLight();
    fill.setAlphaF(changed_ ? 0.08 : 0.6);
    QColor edge = changed_ ? QorColors::warning() : QorColors::border();
    if (changed_) edge.setAlphaF(0.55);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    // The half-pixel inset puts the centre of the 1 px pen inside the edge pixels; without it half
    // of the line would fall outside the widget and be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  bool changed_;
};

// One line for the folded state, such as "Price Free · Role" followed by the role word. Earlier
// values and notes are left out.
QString joinTerms(const QList<OfferTerm>& terms) {
  QStringList parts;
  for (const OfferTerm& t : terms) parts << t.label + u' ' + t.value;
  return parts.join(QStringLiteral(" · "));
}

}  // namespace

// --- The model

std::optional<QString> OfferTermsModel::s(const char* key) const {
  // A missing key gives an undefined value, which is not a string, so it takes the same way out as
  // a wrong type.
  const QJsonValue v = facts_.value(QLatin1String(key));
  if (!v.isString() || v.toString().isEmpty()) return std::nullopt;
  return v.toString();
}

std::optional<double> OfferTermsModel::n(const char* key) const {
  // Nothing is converted: a number that arrives as the text "5" counts as missing.
  const QJsonValue v = facts_.value(QLatin1String(key));
  if (!v.isDouble() || !std::isfinite(v.toDouble())) return std::nullopt;
  return v.toDouble();
}

bool OfferTermsModel::countered() const {
  return facts_.value(QStringLiteral("status")) == QJsonValue(QStringLiteral("countered"));
}

// Compares type and value together, so only a JSON true counts; 1 or "true" reads as false.
// founding() and the "live" check in all() work the same way.
bool OfferTermsModel::freeAgent() const {
  return facts_.value(QStringLiteral("free_agent")) == QJsonValue(true);
}

bool OfferTermsModel::founding() const {
  return facts_.value(QStringLiteral("is_founding")) == QJsonValue(true);
}

QString OfferTermsModel::club() const {
  return s("from_club_name").value_or(QStringLiteral("The club"));
}

QString OfferTermsModel::rider() const {
  return s("rider_name").value_or(QStringLiteral("The rider"));
}

// The order is part of the contract: key() takes the first three entries and rest() what follows,
// so moving a term here moves it in or out of the headline tiles. Length and price are added in
// every case, so the list holds at least two entries; the others need their fact.
QList<OfferTerm> OfferTermsModel::all() const {
  // Gates every earlier value below, so outside a counter no term reports itself as changed,
  // whatever offered_* facts are present.
  const bool c = countered();
  QList<OfferTerm> out;
  const std::optional<double> length = n("seasons");
  OfferTerm lengthTerm{QStringLiteral("Length"),
                       length ? plainSeasons(*length) : QStringLiteral("—"),
                       QStringLiteral("date_range"),
                       std::nullopt,
                       std::nullopt,
                       QStringLiteral("length")};
  // Both sides are optionals, and an empty one differs from any number. With an offered length but
  // no current one, the tile shows the dash with the offered length struck above it.
  if (const std::optional<double> offered = n("offered_seasons"); c && offered && offered != length)
    lengthTerm.was = plainSeasons(*offered);
  out << lengthTerm;
  if (const std::optional<double> salary = n("salary")) {
    OfferTerm t{QStringLiteral("Salary"),   formatCredits(*salary),  QStringLiteral("payments"), std::nullopt,
                QStringLiteral("a season"), QStringLiteral("salary")};
    const std::optional<double> offered = n("offered_salary");
    const std::optional<double> counter = n("counter_salary");
    // Salary is marked by comparing the offered and the countered figure, not the shown one.
    // Offered 100 and countered 120 strikes 100; without a counter_salary nothing is struck.
    if (c && offered && counter && *offered != *counter) t.was = formatCredits(*offered);
    out << t;
  }
  if (const std::optional<QString> role = s("functional_role")) {
    OfferTerm t{QStringLiteral("Role"), mailRoleWord(*role), QStringLiteral("terrain"),
                std::nullopt,           std::nullopt,        QStringLiteral("role")};
    // Compares the raw codes; the words are made only for display.
    if (const std::optional<QString> offered = s("offered_role"); c && offered && *offered != *role)
      t.was = mailRoleWord(*offered);
    out << t;
  }
  if (const std::optional<QString> lead = s("leadership_role")) {
    OfferTerm t{
        QStringLiteral("Leadership"), mailLeadershipWord(*lead), QStringLiteral("badge"), std::nullopt, std::nullopt,
        QStringLiteral("leadership")};
    if (const std::optional<QString> offered = s("offered_leadership"); c && offered && *offered != *lead)
      t.was = mailLeadershipWord(*offered);
    out << t;
  }
  if (const std::optional<double> clause = n("release_clause")) {
    OfferTerm t{QStringLiteral("Release clause"),
                formatCredits(*clause),
                QStringLiteral("lock"),
                std::nullopt,
                QStringLiteral("what another club pays to buy you out"),
                QStringLiteral("clause")};
    if (const std::optional<double> offered = n("offered_release_clause"); c && offered && *offered != *clause)
      t.was = formatCredits(*offered);
    out << t;
  }
  // A founding offer ignores any fee in the facts and never carries an earlier price, so price
  // cannot turn up among its changes.
  if (founding()) {
    out << OfferTerm{QStringLiteral("Price"),
                     QStringLiteral("Free"),
                     QStringLiteral("celebration"),
                     std::nullopt,
                     QStringLiteral("founding invitation"),
                     QStringLiteral("price")};
  } else {
    // Unlike salary or clause, a missing fee still gives a tile, with a dash. Being a free agent
    // changes the label, icon and note, not the figure.
    const std::optional<double> fee = n("fee");
    OfferTerm t{freeAgent() ? QStringLiteral("Signing cost") : QStringLiteral("Transfer"),
                fee ? formatCredits(*fee) : QStringLiteral("—"),
                freeAgent() ? QStringLiteral("account_balance_wallet") : QStringLiteral("swap_horiz"),
                std::nullopt,
                freeAgent() ? QStringLiteral("league price, follows the length")
                            : QStringLiteral("to ") + s("to_club_name").value_or(QStringLiteral("the current club")) +
                                  QStringLiteral(" · fee + release clause"),
                QStringLiteral("price")};
    if (const std::optional<double> offered = n("offered_fee"); c && offered && offered != fee)
      t.was = formatCredits(*offered);
    out << t;
  }
  // Added only while the offer is live and its time can be formatted. It has no earlier value, so
  // in a counter it belongs to the unchanged terms.
  if (facts_.value(QStringLiteral("live")) == QJsonValue(true))
    if (const std::optional<QString> by = formatMailTime(facts_.value(QStringLiteral("expires_at"))))
      out << OfferTerm{QStringLiteral("Answer by"), *by, QStringLiteral("hourglass_empty"), std::nullopt, std::nullopt,
                       QStringLiteral("expires")};
  return out;
}

// Keeps the order of all(). Together with unchanged() it splits that list in two with no term lost
// or repeated, which the card relies on when it shares the terms between headline and fold.
QList<OfferTerm> OfferTermsModel::changed() const {
  QList<OfferTerm> out;
  for (const OfferTerm& t : all())
    if (t.changed()) out << t;
  return out;
}

QList<OfferTerm> OfferTermsModel::unchanged() const {
  QList<OfferTerm> out;
  for (const OfferTerm& t : all())
    if (!t.changed()) out << t;
  return out;
}

// --- The grid

OfferTermsGrid::OfferTermsGrid(QList<OfferTerm> terms, bool animate, std::optional<int> columns, QWidget* parent)
    : QWidget(parent), terms_(std::move(terms)), animate_(animate), columns_(columns) {
  setObjectName(QStringLiteral("mail-terms"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The width is not known yet, so full-size tiles are built first. They give heightForWidth()
  // something to measure before the first resize, which rebuilds them if they turn out too narrow.
  build(false);
}

// A given count is raised to at least 1, because tileWidthFor() divides by the result.
int OfferTermsGrid::columnsFor(int width, std::optional<int> columns) {
  if (columns) return std::max(1, *columns);
  if (width >= 520) return 3;
  if (width >= 300) return 2;
  return 1;
}

// 520 px in 3 columns gives (520 - 16) / 3 = 168 px. Pixels left by the division stay empty at the
// right, and a width smaller than the gaps gives 0 instead of a negative size.
int OfferTermsGrid::tileWidthFor(int width, int columns) {
  return std::max(0, (width - (columns - 1) * kGap) / columns);
}

// Compactness is fixed when a tile is constructed, so switching it means replacing all the tiles.
// The new ones have no geometry until place() runs.
void OfferTermsGrid::build(bool compact) {
  qDeleteAll(tiles_);
  tiles_.clear();
  compact_ = compact;
  int sweep = 0;
  for (const OfferTerm& t : terms_) {
    QWidget* tile = new OfferTermTile(t, compact, animate_);
    // The sweep wrapper takes the tile's place in tiles_ and holds the tile as its child. The
    // index advances for changed tiles only, so unchanged ones between them leave no hole in the
    // sequence. The radius of 8 matches the tile's own corners.
    if (t.changed()) tile = new MailChangeSweep(tile, sweep++, 8);
    tile->setParent(this);
    // A child added to a parent that is already visible stays hidden until shown, which happens on
    // a rebuild during a resize.
    tile->show();
    tiles_ << tile;
  }
  built_ = true;
}

// Adds up the tallest tile of each row, with a gap before every row but the first: 5 tiles in 2
// columns make 3 rows and 16 px of gaps. The rows and tile heights must be worked out as in
// place(), or the last row gets cut off or leaves space below.
int OfferTermsGrid::heightForWidth(int width) const {
  const int cols = columnsFor(width, columns_);
  const int tile = tileWidthFor(width, cols);
  int total = 0;
  for (qsizetype row = 0; row * cols < tiles_.size(); ++row) {
    int tallest = 0;
    for (qsizetype i = row * cols; i < std::min<qsizetype>(tiles_.size(), (row + 1) * cols); ++i) {
      const QWidget* w = tiles_[i];
      tallest = std::max(tallest, w->hasHeightForWidth() ? w->heightForWidth(tile) : w->sizeHint().height());
    }
    total += (row > 0 ? kGap : 0) + tallest;
  }
  return total;
}

QSize OfferTermsGrid::sizeHint() const {
  const int w = 520;
  return {w, heightForWidth(w)};
}

// Zero width lets the grid shrink freely, while the height follows the current width so that a
// parent layout does not squeeze the rows.
QSize OfferTermsGrid::minimumSizeHint() const {
  return {0, heightForWidth(std::max(width(), 1))};
}

void OfferTermsGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int cols = columnsFor(width(), columns_);
  // With 3 fixed columns the switch lies at 376 px: (376 - 16) / 3 is 120, one pixel less gives
  // 119 and compact tiles.
  const bool compact = tileWidthFor(width(), cols) < 120;
  // Rebuilding must come before place(), which positions whatever tiles_ holds and measures their
  // heights.
  if (compact != compact_) build(compact);
  place();
  // Asks for a new layout pass only when the height is wrong; asking on every resize could keep
  // the parent layout busy without end.
  if (height() != heightForWidth(width())) updateGeometry();
}

// Goes over each row twice: the first pass finds the tallest tile, the second gives that height to
// all, so the tiles of a row end level. At 168 px wide, the third column starts at 2 * 176 = 352.
void OfferTermsGrid::place() {
  const int cols = columnsFor(width(), columns_);
  const int tile = tileWidthFor(width(), cols);
  int y = 0;
  for (qsizetype row = 0; row * cols < tiles_.size(); ++row) {
    int tallest = 0;
    const qsizetype end = std::min<qsizetype>(tiles_.size(), (row + 1) * cols);
    for (qsizetype i = row * cols; i < end; ++i) {
      QWidget* w = tiles_[i];
      tallest = std::max(tallest, w->hasHeightForWidth() ? w->heightForWidth(tile) : w->sizeHint().height());
    }
    for (qsizetype i = row * cols; i < end; ++i)
      tiles_[i]->setGeometry(int(i - row * cols) * (tile + kGap), y, tile, tallest);
    y += tallest + kGap;
  }
}

// --- The card

QWidget* transferOfferCard(const MailItem& item, bool animate) {
  // Mail without facts gives an empty object, and the card still shows length and price as dashes.
  const OfferTermsModel m(item.facts.value_or(QJsonObject()));
  // The sender decides the wording: a mail from a rider is read by the club, any other by the
  // rider.
  const bool clubView = item.sender.kind == MailSenderKind::rider;
  auto* inner = new QWidget;
  auto* l = new QVBoxLayout(inner);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  if (clubView) {
    l->addWidget(mailCardHead(new AvatarCircle(QString(), m.rider(), m.s("rider_id"), 64),
                              m.countered() ? QStringLiteral("Counter-offer") : QStringLiteral("Your offer"), m.rider(),
                              m.freeAgent() ? QStringLiteral("Free agent")
                                            : QStringLiteral("Under contract with ") +
                                                  m.s("to_club_name").value_or(QStringLiteral("a club"))));
  } else {
    // Founding is tested first, so a countered founding offer still reads as an invitation.
    const QString kicker = m.founding()    ? QStringLiteral("Founding invitation")
                           : m.countered() ? QStringLiteral("Your counter")
                                           : QStringLiteral("Contract offer");
    l->addWidget(mailCardHead(
        mailKitCrest(m.s("from_club_id"), m.club(), m.s("from_club_tag"), 64), kicker, m.club(),
        m.freeAgent() ? QStringLiteral("You are a free agent")
                      : QStringLiteral("You ride for ") + m.s("to_club_name").value_or(QStringLiteral("a club"))));
  }
  // The case state's chip stands above the card in the reader, so the card does not repeat it.
  const QList<OfferTerm> changes = m.changed();
  const bool showChanges = m.countered() && !changes.isEmpty();
  // A counter with changes leads with up to three of them; otherwise the first three terms lead.
  // With 4 changes among 7 terms, the fold gets the fourth change and then the 3 unchanged ones.
  const QList<OfferTerm> headline = showChanges ? changes.mid(0, 3) : m.key();
  const QList<OfferTerm> folded = showChanges ? changes.mid(3) + m.unchanged() : m.rest();
  if (showChanges) {
    l->addSpacing(16);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(mailIcon(QStringLiteral("swap_horiz"), 14, QorColors::warning()));
    // Counts every change, including those that ended up in the fold.
    const qsizetype count = changes.size();
    row->addWidget(
        mailPlainText(QString::number(count) + (count == 1 ? QStringLiteral(" change") : QStringLiteral(" changes")) +
                          QStringLiteral(" to ") + (clubView ? QStringLiteral("your") : QStringLiteral("the")) +
                          QStringLiteral(" offer — marked in yellow"),
                      QorType::captionStyle(QorColors::warning(), 700), QStringLiteral("mail-counter-changes")),
        1);
    l->addLayout(row);
  }
  l->addSpacing(12);
  // Exactly three tiles stay in one row even on a narrow card, where they turn compact; fewer let
  // the width decide.
  l->addWidget(new OfferTermsGrid(headline, animate, headline.size() == 3 ? std::optional<int>(3) : std::nullopt));
  if (!folded.isEmpty()) {
    l->addSpacing(4);
    MailFold fold;
    fold.title = QStringLiteral("All terms");
    fold.summary = joinTerms(folded);
    // Captures the list by value, so the grid can be made after this function has returned. It
    // does not count up when opened.
    fold.child = [folded] { return new OfferTermsGrid(folded, false); };
    fold.memoryId = QStringLiteral("mail.offer.terms");
    fold.key = QStringLiteral("mail-fold-terms");
    l->addWidget(mailFold(fold));
  }
  if (clubView)
    if (const std::optional<double> balance = m.n("club_balance")) {
      l->addSpacing(8);
      l->addWidget(mailPlainText(QStringLiteral("Your club has ") + formatCredits(*balance),
                                 QorType::captionStyle(std::nullopt, 600), QStringLiteral("mail-club-balance")));
    }
  return new MailCard(inner, 16, true, QStringLiteral("mail-facts-transfer_offer"));
}

}  // namespace qor
