/*
 * Presents one scouting candidate as a card and offers the actions on it. The verdict gives one
 * tone, through verdictColor(), that the score ring and the main button share, while static
 * helpers derive the step badge, meta line and chips from the records alone. The constructor
 * builds the whole content once, so a new score or balance needs a new card. Of its inputs only
 * the candidate becomes a field; the score and the offer callback live on inside the click
 * handlers. paintEvent() draws the card's surface behind the child widgets.
 */
#include "app/features/scouting/widgets/recommendation_card.h"

#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/rounding.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/scouting/widgets/feasibility_sheet.h"
#include "app/features/scouting/widgets/scout_card_parts.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

// The card's main action, filled in the verdict's colour.
class VerdictButton : public QPushButton {
 public:
  // The fill is fixed for the button's life; the hover and pressed shades are worked out from it
  // at each paint.
  VerdictButton(const QString& label, QColor fill) : QPushButton(label), fill_(std::move(fill)) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(36);
    setFont(QorType::font(13, 700));
  }
  QSize sizeHint() const override {
    // Adds 32 pixels to the text width, which leaves 16 on each side because the label is drawn
    // centred. A label 70 pixels wide gives 102 by 36, the height matching the minimum set above.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 32, 36};
  }

 protected:
  // The base class is not called, so background and label are both drawn here and the style's own
  // button look does not appear.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = fill_;
    // Pressed is tested before hover because the pointer is usually over a button that is being
    // pressed. The factors are percentages on the colour's HSV value: 200 becomes about 174 when
    // pressed and 216 when hovered.
    if (isDown()) fill = fill.darker(115);
    else if (underMouse()) fill = fill.lighter(108);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setPen(QorColors::onPrimary());
    p.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  QColor fill_;
};

QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  l->setObjectName(key);
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

}  // namespace

QColor verdictColor(FeasibilityVerdict verdict) {
  switch (verdict) {
    case FeasibilityVerdict::feasible:
      return QorColors::success();
    case FeasibilityVerdict::stretch:
      return QorColors::warning();
    case FeasibilityVerdict::unrealistic:
      break;
  }
  // Serves unrealistic and also a value outside the enum. The switch has no default, so compilers
  // that check enum switches can point out a verdict added later.
  return QorColors::textMuted();
}

QString RecommendationCard::stepKind(const FeasibilityScore& score) {
  // The first matching reason wins. The match is on the exact label text, so rewording one of
  // these labels where the reasons are made would make the badge vanish.
  for (const FeasibilityReason& r : score.reasons)
    if (r.label == u"Step up" || r.label == u"Lateral move" || r.label == u"Step down") return r.label;
  return {};
}

QString RecommendationCard::metaLine(const ScoutCandidate& c) {
  QStringList parts;
  // Absent parts are skipped, not left blank, and free agent outranks a tier. A specialty
  // "hill_climber", location "Girona", tier 2 and ZRS 512 give "hill climber  ·  Girona  ·  Tier 2
  // ·  ZRS 512".
  if (c.specialty) parts << QString(*c.specialty).replace(u'_', u' ');
  if (c.location && !c.location->isEmpty()) parts << *c.location;
  if (c.isFreeAgent)
    parts << QStringLiteral("Free agent");
  else if (c.currentTier)
    parts << QStringLiteral("Tier ") + QString::number(*c.currentTier);
  else
    parts << QStringLiteral("Contracted");
  parts << QStringLiteral("ZRS ") + QString::number(roundHalfAwayFromZeroToInt(c.zrs));
  return parts.join(QStringLiteral("  ·  "));
}

QStringList RecommendationCard::chipLabels(const FeasibilityScore& score) {
  QStringList out;
  // Strictly above zero: reasons with 12, 0 and -8 points leave one chip. A step label that earned
  // points appears both here and as the badge.
  for (const FeasibilityReason& r : score.reasons)
    if (r.points > 0) out << r.label;
  return out;
}

RecommendationCard::RecommendationCard(ScoutCandidate candidate, FeasibilityScore score, std::optional<qint64> balance,
                                       std::function<void()> onAct, std::optional<QString> teamId, bool watched,
                                       std::function<void(bool)> onWatchChanged, QWidget* parent)
    : QWidget(parent), candidate_(std::move(candidate)) {
  using namespace ui;
  // Read the candidate through this reference to the field; the parameter of the same type has
  // already been moved from.
  const ScoutCandidate& c = candidate_;
  setObjectName(QStringLiteral("scout-card-") + c.riderId);
  const QColor tone = verdictColor(score.verdict);

  const QString step = stepKind(score);
  auto* name = textLine(c.displayName, QorType::font(15, 700), &QorColors::textPrimary, QStringLiteral("scout-name"));
  // Undoes the Ignored width set by textLine(), so the name takes its natural width and the step
  // badge sits right beside it, with the stretch filling the rest of the row.
  name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* meta = textLine(metaLine(c), QorType::font(12, 500), &QorColors::textMuted, QStringLiteral("scout-meta"));

  std::vector<Item> chips;
  for (const QString& label : chipLabels(score)) chips.push_back(new ReasonChip(label));

  QWidget* price = nullptr;
  // Locked is tested first, so a locked rider shows no fee even when the balance is known. An
  // absent balance gives the fee alone; a balance of 0 is still a balance and gives the bar.
  if (c.locked) {
    price = textLine(QStringLiteral("Locked — no release clause, cannot be bought"), QorType::font(12, 500),
                     &QorColors::textMuted, QStringLiteral("scout-locked"));
  } else if (!balance) {
    price = makePriceOnly(c.fee());
  } else {
    price = makeValueBar(c.fee(), *balance);
  }

  auto* why = qorButton(QStringLiteral("Why?"), QStringLiteral("scout-why-") + c.riderId, QorButtonKind::text);
  // Although c is a reference, the capture copies the candidate, and the score is copied too, so
  // each click opens the sheet from the handler's own data.
  connect(why, &QPushButton::clicked, this, [this, c, score] { startDetached(showFeasibilitySheet(this, c, score)); });

  QWidget* watch = nullptr;
  // The toggle needs a team and a registered factory, as watchRiderButton() may hold no function.
  // The factory's result is checked for null as well, and the row then goes without the toggle.
  if (teamId && watchRiderButton()) {
    watch = watchRiderButton()(WatchRiderButtonArgs{.teamId = *teamId,
                                                    .riderId = c.riderId,
                                                    .riderName = c.displayName,
                                                    .watched = watched,
                                                    .compact = true,
                                                    .onChange = std::move(onWatchChanged)});
    if (watch) watch->setObjectName(QStringLiteral("scout-watch-") + c.riderId);
  }

  auto* act = new VerdictButton(c.isFreeAgent ? QStringLiteral("Send offer") : QStringLiteral("Make offer"), tone);
  act->setObjectName(QStringLiteral("scout-act-") + c.riderId);
  act->setAccessibleName(act->text() + QStringLiteral(" to ") + c.displayName);
  connect(act, &QPushButton::clicked, this, [onAct = std::move(onAct)] {
    // The callback may be empty; the button is still shown and a click then does nothing.
    if (onAct) onAct();
  });

  // Read before the chips are moved into the Wrap below: inside that call the order of argument
  // evaluation is not fixed, so the vector might already be empty.
  const bool hasChips = !chips.empty();
  Column{padding(16),
         gap(12),
         Row{gap(12), new ScoreRing(score.score, tone),
             grow(Column{gap(4), Row{gap(6), name, step.isEmpty() ? Item() : Item(new StepBadge(step)), Stretch{}}, meta})},
         when(hasChips, Wrap{gap(6, 6), std::move(chips)}),
         price,
         Row{gap(8), why, watch ? Item(watch) : Item(), Stretch{}, act}}
      .into(this);
}

void RecommendationCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  // Insetting by half a pixel keeps the 1 pixel outline, which is centred on its path, inside the
  // widget. At a width of 300 the path runs from 0.5 to 299.5 and the stroke covers 0 to 300.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace qor
