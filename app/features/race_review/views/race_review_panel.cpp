/*
 * Lays out a whole race review as one column: an optional stage header, the summary, objective and
 * plan tiles, the line-up against the results, the debrief and the buttons. All of it is read from
 * the review in the constructor, so a changed review needs a new panel. The panel decides nothing
 * about saving or sending; its buttons call the actions passed in, and the review's edit right and
 * those actions decide which buttons appear. Object names are built from fixed keys and rider ids,
 * so the parts can be found from outside.
 */
#include "app/features/race_review/views/race_review_panel.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/race_review/views/review_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kTrophy = 0xea23;
constexpr char16_t kMap = 0xe55b;
constexpr char16_t kLeaderboard = 0xf20c;
constexpr char16_t kCheckOutline = 0xe92d;
constexpr char16_t kRemove = 0xe15d;

QorTextLine* line(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  // Ignored makes the layout disregard the text's own width, so a long name cannot widen the
  // panel. The line takes what it is given, and callers that need the text's width set another
  // policy.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

QorTextLine* caption(const QString& text) {
  QFont f = QorType::font(11, 700);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return line(text, f, &QorColors::textSecondary);
}

QPushButton* action(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumSize(44, 44);
  return b;
}

// A tile with a faint fill, a thin border and corners of 8.
class ReviewTile : public QWidget {
 public:
  // The texts take their names from the tile's key: "review-plan" gives "review-plan-value" and
  // "review-plan-detail". With an empty detail the tile has no detail line.
  ReviewTile(char16_t icon, const QString& title, const QString& value, const QString& detail, const QString& key) {
    setObjectName(key);
    using namespace ui;
    Column{padding(QorSpace::s12),
           gap(QorSpace::s4),
           Row{gap(QorSpace::s6), new QorIconGlyph(icon, 16, QorColors::textMuted()), grow(caption(title))},
           reviewText(value, QorType::font(14, 700), &QorColors::textPrimary, key + QStringLiteral("-value")),
           when(!detail.isEmpty(), Item(reviewText(detail, QorType::font(12), &QorColors::textSecondary,
                                                   key + QStringLiteral("-detail"))))}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Colours are fetched at each paint, so a repaint after a theme change uses the new ones.
    QColor fill = QorColors::textPrimary();
    fill.setAlphaF(0.04);
    p.setBrush(fill);
    p.setPen(QPen(QorColors::border(), 1));
    // A pen of width 1 is centred on its path, so the path is drawn half a pixel inside. In a tile
    // 100 wide it runs from 0.5 to 99.5, and the border fills the outermost pixels without being
    // clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// One rider as a row: badge, name, result mark and result text. The name takes the space the
// others leave.
QWidget* riderRow(const ReviewRider& rider, const QString& label, const QString& key) {
  using namespace ui;
  // Role and lock note share one line, joined by a dot when both are present; with neither the
  // line is left out.
  QStringList under;
  if (const auto role = rider.roleLabel()) under << *role;
  if (rider.autoPicked) under << QStringLiteral("picked by the lock");
  auto* badge = line(label, QorType::font(11, 700), &QorColors::textMuted);
  // The badge gives up the Ignored policy for a fixed width of 32, so the names line up whether
  // the label reads "7", "R2" or "+".
  badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  badge->setFixedWidth(32);
  auto* names = Column{gap(2), line(rider.name, QorType::font(14, 700), &QorColors::textPrimary),
                       when(!under.isEmpty(), Item(line(under.join(QStringLiteral(" · ")), QorType::font(12),
                                                        &QorColors::textSecondary)))}
                    .widget();
  // Lets the name column shrink below its text, which leaves room for the result on a narrow row.
  names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  const bool has = rider.result.has_value();
  auto* mark = new QorIconGlyph(has ? kCheckOutline : kRemove, 18, has ? QorColors::success() : QorColors::textMuted());
  auto* result = line(rider.resultLabel(), QorType::font(12, 700),
                      has ? std::function<QColor()>(&QorColors::textPrimary) : &QorColors::textMuted,
                      key + QStringLiteral("-result"));
  // Here the text's own width must count again: as an Ignored line beside a growing column the
  // result could be squeezed away.
  result->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = Row{padding(0, QorSpace::s4), gap(QorSpace::s8), badge, grow(names), mark, result}.widget();
  row->setObjectName(key);
  return row;
}

}  // namespace

RaceReviewPanel::RaceReviewPanel(const RaceReview& review, Actions actions, bool showStageHeader, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("review-panel"));
  using namespace ui;
  std::vector<Item> items;
  if (showStageHeader) {
    // Only known parts are joined, so a missing one leaves no stray dot. Stage 4 of type
    // "team_time_trial" in division "Elite" reads "STAGE 4 · TEAM TIME TRIAL · ELITE".
    QStringList head;
    if (review.stage.stageNumber) head << QStringLiteral("STAGE ") + QString::number(*review.stage.stageNumber);
    if (review.stage.stageType) head << review.stage.stageType->toUpper().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (review.stage.divisionName) head << review.stage.divisionName->toUpper();
    items.push_back(Item(caption(head.join(QStringLiteral(" · ")))));
    items.push_back(Item(reviewText(review.stage.title(), QorType::headingStyle().font, &QorColors::textPrimary,
                                    QStringLiteral("review-stage-title"))));
    // Shown in the time zone of the user's machine.
    if (review.stage.raceDate)
      items.push_back(Item(line(review.stage.raceDate->toLocalTime().toString(QStringLiteral("ddd d MMM, HH:mm")),
                                QorType::font(12), &QorColors::textSecondary, QStringLiteral("review-stage-date"))));
  }
  items.push_back(Item(reviewText(review.summaryLine(), QorType::font(14, 700), &QorColors::textPrimary,
                                  QStringLiteral("review-summary"))));
  // The row exists only when the review has a standings line.
  if (const auto standings = review.standingsLine()) {
    auto* row = Row{gap(QorSpace::s6), new QorIconGlyph(kLeaderboard, 16, QorColors::textMuted()),
                    grow(line(*standings, QorType::font(13), &QorColors::textPrimary, QStringLiteral("review-standings-text")))}
                    .widget();
    row->setObjectName(QStringLiteral("review-standings"));
    items.push_back(Item(row));
  }
  QString objectiveValue = QStringLiteral("No objective was set");
  // Stays empty when no objective is set, and the tile then shows no verdict line.
  QString objectiveDetail;
  if (review.objective) {
    objectiveValue = review.objective->objective;
    if (review.objective->target) objectiveValue += QStringLiteral(" · target ") + *review.objective->target;
    objectiveDetail = review.objectiveVerdict();
  }
  // Side by side where two fit, one a row on a narrow window.
  items.push_back(Item(Grid{minColumnWidth(260), maxColumns(2), gap(QorSpace::s8),
                            new ReviewTile(kTrophy, QStringLiteral("OBJECTIVE"), objectiveValue, objectiveDetail,
                                           QStringLiteral("review-objective")),
                            new ReviewTile(kMap, QStringLiteral("PLAN"), review.plan.line(),
                                           review.plan.strategy.value_or(QString()), QStringLiteral("review-plan"))}));

  items.push_back(Item(caption(QStringLiteral("LINE-UP VS RESULT"))));
  // The note stands in for the starters only; reserves and extra finishers below are still listed.
  if (review.starters.isEmpty())
    items.push_back(Item(reviewText(QStringLiteral("No line-up was set for this stage."), QorType::font(13),
                                    &QorColors::textMuted, QStringLiteral("review-no-lineup"))));
  // The badge is the rider's slot, or a dash when there is none.
  for (const ReviewRider& r : review.starters)
    items.push_back(Item(riderRow(r, r.slot ? QString::number(*r.slot) : QStringLiteral("–"),
                                  QStringLiteral("review-rider-") + r.riderId.value_or(QString()))));
  if (!review.reserves.isEmpty()) {
    items.push_back(Item(caption(QStringLiteral("RESERVES"))));
    // Reserves carry their rank, so rank 2 reads "R2" and a missing rank "R–". Their keys have the
    // same prefix as the starters'.
    for (const ReviewRider& r : review.reserves)
      items.push_back(Item(riderRow(r, r.rank ? QStringLiteral("R") + QString::number(*r.rank) : QStringLiteral("R–"),
                                    QStringLiteral("review-rider-") + r.riderId.value_or(QString()))));
  }
  if (!review.extra.isEmpty()) {
    items.push_back(Item(caption(QStringLiteral("ALSO FINISHED (NOT IN THE LINE-UP)"))));
    // Riders outside the line-up have no slot or rank to show, so they get a plus sign and a key
    // prefix of their own.
    for (const ReviewRider& r : review.extra)
      items.push_back(Item(riderRow(r, QStringLiteral("+"), QStringLiteral("review-extra-") + r.riderId.value_or(QString()))));
  }

  items.push_back(Item(caption(QStringLiteral("DEBRIEF"))));
  std::vector<Item> debrief;
  // Decides both what the block below shows and whether the button says "Edit debrief" or "Write
  // debrief".
  const bool written = review.debrief && review.debrief->isWritten();
  if (written) {
    // Note and author are checked separately, since a written debrief may lack either one.
    if (review.debrief->note && !review.debrief->note->isEmpty())
      debrief.push_back(Item(reviewText(*review.debrief->note, QorType::font(14), &QorColors::textPrimary,
                                        QStringLiteral("review-debrief-note"))));
    if (review.debrief->writtenByName)
      debrief.push_back(Item(line(QStringLiteral("— ") + *review.debrief->writtenByName, QorType::font(12),
                                  &QorColors::textSecondary, QStringLiteral("review-debrief-author"))));
  } else {
    debrief.push_back(Item(
        reviewText(QStringLiteral("No debrief yet."), QorType::font(13), &QorColors::textMuted, QStringLiteral("review-no-debrief"))));
  }
  auto* debriefBlock = Column{gap(QorSpace::s4), std::move(debrief)}.widget();
  debriefBlock->setObjectName(QStringLiteral("review-debrief"));
  items.push_back(Item(debriefBlock));

  // Sending needs the edit right as well, so these two conditions cover all three buttons and no
  // empty row is added.
  if (review.canEditDebrief || actions.openResults) {
    std::vector<Item> buttons;
    if (actions.openResults) {
      auto* results = action(QStringLiteral("Results"), QStringLiteral("review-open-results"), QorButtonKind::outlined);
      // `this` is the connection's context, so the action is no longer called once the panel is
      // destroyed.
      connect(results, &QPushButton::clicked, this, actions.openResults);
      buttons.push_back(Item(results));
    }
    // Mailing takes three things: the right to edit, results that are in, and an action to call.
    if (review.canEditDebrief && review.stage.resultsIn && actions.sendDebrief) {
      auto* send =
          action(QStringLiteral("Send to riders"), QStringLiteral("review-send-debrief"), QorButtonKind::outlined);
      connect(send, &QPushButton::clicked, this, actions.sendDebrief);
      buttons.push_back(Item(send));
    }
    if (review.canEditDebrief) {
      auto* edit = action(written ? QStringLiteral("Edit debrief") : QStringLiteral("Write debrief"),
                          QStringLiteral("review-edit-debrief"), QorButtonKind::filled);
      // Calling an empty std::function throws, so the click is connected only when an action was
      // given.
      if (actions.editDebrief) connect(edit, &QPushButton::clicked, this, actions.editDebrief);
      buttons.push_back(Item(edit));
    }
    // The stretch pushes the buttons to the right, and the wrap breaks them into more lines when
    // they do not fit in one.
    items.push_back(Item(Row{gap(QorSpace::s8), Stretch{}, Wrap{gap(QorSpace::s8), std::move(buttons)}}));
  }
  Column{gap(QorSpace::s8), std::move(items)}.into(this);
}

}  // namespace qor
