/*
 * Builds the widgets for single rows of the career lists, along with the small text helpers they
 * use. Each card function pulls values out of the raw JSON through text, careerEmbedded or
 * careerWhole, replaces or leaves out what is missing, and lays the pieces out in a Row that
 * framed wraps in a CareerFrame. The place badge and the status chip paint themselves; the other
 * texts are paragraph widgets. The cards keep no link to their row, so changed data needs a new
 * card. Object names serve as the keys by which the parts are found.
 */
#include "app/features/career/views/career_cards.h"

#include "app/core/economy/credit_ledger_entry.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/graphemes.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/time_labels.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/career/services/career_reads.h"
#include "app/features/career/views/career_frame.h"
#include "app/features/career/views/coach_take_button.h"
#include "lib/base/checked_number.h"
#include "lib/ui/layout/layout_builder.h"

#include <QDateTime>
#include <QPainter>

namespace qor {

namespace {

constexpr char16_t kDocument = 0xe873;   // description
constexpr char16_t kArrowUp = 0xe5d8;    // arrow_upward
constexpr char16_t kArrowDown = 0xe5db;  // arrow_downward
constexpr char16_t kMail = 0xe0e1;       // mail_outline
constexpr char16_t kClose = 0xe5cd;

QString text(const QJsonValue& v) {
  // A missing key, a null and a value of another type all become an empty string, which is what
  // the callers test before using a fallback.
  return v.isString() ? v.toString() : QString();
}

QorStateText* words(const QString& value, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* t = qorParagraph(value, font, std::move(color), key);
  // Sets the alignment for text that sits beside an icon or badge; amounts override it afterwards
  // to sit at the right.
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return t;
}

QWidget* framed(QWidget* content, const QString& key) {
  auto* frame = new CareerFrame(10);
  ui::Column{ui::padding(12, 10), content}.into(frame);
  // The key goes on the outer frame, so looking up a card finds the whole box and not its inner
  // row.
  frame->setObjectName(key);
  return frame;
}

// The race card's place badge.
class PlaceBadge : public QWidget {
 public:
  PlaceBadge(QString label, bool winner) : label_(std::move(label)), winner_(winner) {
    setFixedSize(32, 32);
    setObjectName(QStringLiteral("career-race-place"));
    // The label is painted by hand, so assistive technology can read it only through this name.
    setAccessibleName(label_);
  }
  const QString& label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = winner_ ? QorColors::jerseyYellow() : QorColors::surfaceLight();
    // Only the fill is made translucent; the label is drawn later in the full yellow so that it
    // stands out against its own tint.
    if (winner_) fill.setAlphaF(0.2);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setPen(winner_ ? QorColors::jerseyYellow() : QorColors::textSecondary());
    p.setFont(QorType::font(12, 800));
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
  bool winner_;
};

// The application's status in capitals on its colour at 15 %.
class StatusChip : public QWidget {
 public:
  StatusChip(QString status, std::function<QColor()> colour) : label_(status.toUpper()), colour_(std::move(colour)) {
    setObjectName(QStringLiteral("career-application-status"));
    setAccessibleName(label_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  // The fixed size policy makes this hint the chip's real size. It leaves 8 px at each side and 3
  // px above and below: a label 60 px wide and 14 px high gives a chip of 76 by 20. The font must
  // match the one in paintEvent, or the text no longer fits its padding.
  QSize sizeHint() const override {
    const QFontMetrics m(QorType::font(11, 700));
    return {m.horizontalAdvance(label_) + 16, m.height() + 6};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour is asked for on each paint instead of being stored, and the alpha is set on a
    // copy, so the text below still gets full strength.
    QColor fill = colour_();
    fill.setAlphaF(0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height rounds the ends fully: a chip 20 px high gets a radius of 10.
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setPen(colour_());
    p.setFont(QorType::font(11, 700));
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
  std::function<QColor()> colour_;
};

}  // namespace

// Callers take an empty result as "no value": the contract card leaves out the salary, the race
// badge shows "--" and the ledger card leaves out the amount. Zero is a value and must not be
// confused with it.
std::optional<qint64> careerWhole(const QJsonValue& value) {
  return jsonInteger<qint64>(value, OutOfRange::refuse);
}

QString careerCountLine(qsizetype count, const QString& word) {
  if (count == 0) return QStringLiteral("None yet");
  // The plural just adds an "s", so the word passed in must be a singular that forms its plural
  // that way.
  return QString::number(count) + QLatin1Char(' ') + word + (count == 1 ? QString() : QStringLiteral("s"));
}

QString careerAppliedLine(const QJsonValue& createdAt) {
  const QString lead = QStringLiteral("Applied ");
  // The day as the timestamp writes it: "2026-03-01T23:30:00Z" applied on 1/3
  // wherever the reader is.
  if (!readLocalDateTime(createdAt)) return lead;
  // The parse above only checks that the text is a timestamp; its result is not used, because
  // converting to local time could move the day. The first ten characters hold the date as
  // written, and trimming first keeps leading blanks from shifting them.
  const QDate day = QDate::fromString(createdAt.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return lead;
  return lead + formatDate(day);
}

QString careerInitial(const QString& name) {
  // Trimming comes first, so "  anna" gives "A" and a name of blanks alone gives "?". Counting
  // graphemes rather than UTF-16 units keeps an emoji or a letter with a combining accent whole.
  const QString first = firstGraphemes(name.trimmed(), 1);
  return first.isEmpty() ? QStringLiteral("?") : first.toUpper();
}

QWidget* careerEmptyCard(const QString& value, const QString& key) {
  auto* t = qorParagraph(value, QorType::font(13), &QorColors::textMuted, key);
  t->setAlignment(Qt::AlignCenter);
  auto* frame = new CareerFrame(10);
  ui::Column{ui::padding(12, 14), t}.into(frame);
  // The text carries the plain key and the frame the suffixed one, so each can be found
  // separately.
  frame->setObjectName(key + QStringLiteral("-card"));
  return frame;
}

QWidget* careerContractCard(const QJsonObject& row) {
  using namespace ui;
  QString club = text(careerEmbedded(row, QStringLiteral("teams"), QStringLiteral("name")));
  if (club.isEmpty()) club = QStringLiteral("Unknown Team");
  auto* icon = new MaterialIconView(kDocument, 20, QorColors::textMuted());
  std::vector<Item> lines;
  lines.push_back(Item(words(club, QorType::font(14, 600), &QorColors::textPrimary, QStringLiteral("career-contract-team"))));
  const QString status = text(row.value(QStringLiteral("status")));
  // Without a status the line is left out altogether, so the club name stands alone in the column
  // with no empty line below it.
  if (!status.isEmpty())
    lines.push_back(Item(words(status.toUpper(), QorType::font(11, 600), &QorColors::textMuted,
                               QStringLiteral("career-contract-status"))));
  std::vector<Item> parts;
  parts.push_back(Item(align(icon, Qt::AlignVCenter)));
  // The growing column takes the spare width, which pushes the salary to the right edge.
  parts.push_back(grow(Item(Column{gap(2), std::move(lines)})));
  // This tests for presence, not for a non-zero amount, so a salary of 0 is still shown.
  if (const auto salary = careerWhole(row.value(QStringLiteral("annual_salary_credits")))) {
    auto* amount = words(formatCredits(double(*salary)), QorType::font(14, 700), &QorColors::primary,
                         QStringLiteral("career-contract-salary"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    parts.push_back(Item(align(amount, Qt::AlignVCenter)));
  }
  return framed(Row{gap(12), std::move(parts)}.widget(), QStringLiteral("career-contract"));
}

QWidget* careerRaceCard(const QJsonObject& row) {
  using namespace ui;
  const std::optional<qint64> place = careerWhole(row.value(QStringLiteral("finish_position")));
  // The badge shows the place exactly as read, and only place 1 gets the winner's look; a missing
  // place is never a win.
  auto* badge = new PlaceBadge(place ? QStringLiteral("#") + QString::number(*place) : QStringLiteral("--"),
                               place && *place == 1);
  QString race = text(careerEmbedded(row, QStringLiteral("races"), QStringLiteral("name")));
  if (race.isEmpty()) race = QStringLiteral("Race");
  auto* name = words(race, QorType::font(14, 600), &QorColors::textPrimary, QStringLiteral("career-race-name"));
  // The clamp runs on the 64-bit value before narrowing, so a huge place cannot wrap into a wrong
  // int: 5000000000 becomes 100000. A missing place and a negative one both become 0, so the coach
  // button cannot tell them apart.
  const int position = place ? int(std::clamp<qint64>(*place, 0, 100000)) : 0;
  auto* coach = new CoachTakeButton(race, position);
  return framed(Row{gap(12), align(badge, Qt::AlignVCenter), grow(align(name, Qt::AlignVCenter)), coach}.widget(),
                QStringLiteral("career-race"));
}

QWidget* careerLedgerCard(const QJsonObject& row) {
  using namespace ui;
  const std::optional<qint64> amount = careerWhole(row.value(QStringLiteral("amount_credits")));
  // Only a positive amount counts as credits in: 250 gets the up arrow and the success colour,
  // while 0, -250 and a missing amount get the down arrow and the error colour.
  const bool in = amount && *amount > 0;
  std::function<QColor()> colour = in ? std::function<QColor()>(&QorColors::success)
                                      : std::function<QColor()>(&QorColors::error);
  // The arrow takes the colour's value at this moment, whereas the amount text below is given the
  // function itself.
  auto* arrow = new MaterialIconView(in ? kArrowUp : kArrowDown, 20, colour());
  arrow->setObjectName(in ? QStringLiteral("career-ledger-in") : QStringLiteral("career-ledger-out"));
  // The label is made from the whole row, including the "race_name" that readCareerLedger may have
  // added.
  auto* label = words(ledgerRowLabel(row), QorType::font(14), &QorColors::textPrimary, QStringLiteral("career-ledger-label"));
  std::vector<Item> parts;
  parts.push_back(Item(align(arrow, Qt::AlignVCenter)));
  parts.push_back(grow(align(label, Qt::AlignVCenter)));
  if (amount) {
    auto* value = words(formatCredits(double(*amount)), QorType::font(14, 700), colour,
                        QStringLiteral("career-ledger-amount"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    parts.push_back(Item(align(value, Qt::AlignVCenter)));
  }
  return framed(Row{gap(12), std::move(parts)}.widget(), QStringLiteral("career-ledger"));
}

QWidget* careerApplicationCard(const QJsonObject& row, std::function<void()> onWithdraw) {
  using namespace ui;
  QString team = text(careerEmbedded(row, QStringLiteral("teams"), QStringLiteral("name")));
  if (team.isEmpty()) team = QStringLiteral("Unknown team");
  const QString tag = text(careerEmbedded(row, QStringLiteral("teams"), QStringLiteral("tag")));
  if (!tag.isEmpty()) team += QStringLiteral(" (") + tag + QLatin1Char(')');
  QString status = text(row.value(QStringLiteral("status")));
  // A missing status is treated as pending from here on, so it gets both the chip text and the
  // withdraw control of a pending application.
  if (status.isEmpty()) status = QStringLiteral("pending");
  // The warning colour stays for "pending" and for any status not matched below. The comparisons
  // are case-sensitive, so they must see the raw status; the chip makes its own capitals.
  std::function<QColor()> colour = &QorColors::warning;
  if (status == u"accepted") colour = &QorColors::success;
  if (status == u"rejected") colour = &QorColors::error;
  if (status == u"withdrawn") colour = &QorColors::textMuted;
  auto* icon = new MaterialIconView(kMail, 20, QorColors::textMuted());
  auto* title = words(team, QorType::font(14, 600), &QorColors::textPrimary, QStringLiteral("career-application-team"));
  auto* applied = words(careerAppliedLine(row.value(QStringLiteral("created_at"))), QorType::font(12),
                        &QorColors::textMuted, QStringLiteral("career-application-date"));
  std::vector<Item> parts;
  parts.push_back(Item(align(icon, Qt::AlignVCenter)));
  parts.push_back(grow(Item(Column{gap(2), title, applied})));
  parts.push_back(Item(align(new StatusChip(status, colour), Qt::AlignVCenter)));
  if (status == u"pending") {
    const QString id = text(row.value(QStringLiteral("id")));
    // The control is added even when onWithdraw is null, so the row keeps its layout while a
    // withdrawal runs. The application's id in the key tells the controls of several pending rows
    // apart.
    auto* withdraw = TapTarget::icon(kClose, onWithdraw, QStringLiteral("Withdraw application"), QorColors::error(),
                                     QStringLiteral("career-withdraw-") + id, 18);
    parts.push_back(Item(align(withdraw, Qt::AlignVCenter)));
  }
  return framed(Row{gap(12), std::move(parts)}.widget(), QStringLiteral("career-application"));
}

}  // namespace qor
