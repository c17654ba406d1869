/*
 * Shows a team's season numbers and reloads them when the team or season changes or the user
 * refreshes. Every change of state ends in render(), which rebuilds the whole content from
 * loading_, numbers_, error_ and chosen_, so no widget is updated in place. load() takes a ticket
 * before it waits and applies its result only while the view lives and that ticket is the newest.
 * The season sent is chosen_; while it is none, the backend picks one and the answer's season
 * marks the selected chip.
 */
#include "app/features/team_views/views/team_numbers_view.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/rider_blocks/team_history_loader.h"
#include "app/features/team_views/services/team_views_api.h"
#include "app/features/team_views/views/team_view_parts.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

namespace {

const TeamViewFailureTexts kFailure{QStringLiteral("Numbers"),
                                    QStringLiteral("The team's numbers are for the team's riders and staff."),
                                    QStringLiteral("Could not load the numbers")};

// A dash stands for a missing value, while a real zero prints "0".
QString whole(std::optional<qint64> value) { return value ? QString::number(*value) : QStringLiteral("—"); }

// A right-aligned number cell of a fixed width whose text shrinks to fit.
QLabel* cell(const QString& text, int width, const QorTextStyle& style) {
  QLabel* label = qorPlainLabel(text, style);
  label->setFixedWidth(width);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = label->font();
  // Takes one pixel off at a time and measures again: a 12 px font can go through 11, 10 and 9
  // down to 8, where it stops even if the text is still too wide. A font sized in points reports a
  // pixel size of −1 and is left alone.
  while (label->fontMetrics().horizontalAdvance(text) > width && font.pixelSize() > 8) {
    font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
  }
  return label;
}

// With the Ignored policy the text's width no longer sets the label's minimum, so a long name
// cannot push the neighbouring numbers out of the row.
QLabel* elided(QLabel* label) {
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

TeamNumbersView::TeamNumbersView(QString teamId, bool compact, int padding, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), compact_(compact), padding_(padding) {
  setObjectName(QStringLiteral("numbers-") + teamId_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The body must exist before the first render(), which puts its content there. load() renders
  // too, before its first wait.
  body_ = new TeamViewBody(!compact_);
  layout->addWidget(body_);
  render();
  startDetached(load());
}

void TeamNumbersView::setTeamId(const QString& teamId) {
  if (teamId == teamId_) return;
  teamId_ = teamId;
  setObjectName(QStringLiteral("numbers-") + teamId_);
  // Nothing of the old team's numbers (nor a late answer for it) is shown for the new one.
  loads_.invalidate();
  // A season id of the old team must not be sent for the new one. Clearing numbers_ also makes
  // load() show the spinner instead of keeping old content on screen.
  chosen_.reset();
  numbers_.reset();
  error_ = nullptr;
  startDetached(load());
}

QCoro::Task<> TeamNumbersView::load() {
  // The view can be deleted while the call is under way, so after the wait everything goes through
  // this guarded pointer.
  QPointer<TeamNumbersView> self(this);
  const LoadTicket ticket = loads_.take();
  // With numbers already on screen the flag is left alone, so a reload runs behind the old content
  // instead of replacing it with the spinner.
  if (!numbers_) loading_ = true;
  error_ = nullptr;
  render();
  try {
    std::optional<TeamNumbers> answer = co_await TeamViewsApi::instance().numbers(teamId_, chosen_);
    // The guard is tested first, then the ticket. An overtaken load leaves without touching
    // loading_, which now belongs to the newer one.
    if (!self || !ticket.isNewest()) co_return;
    // An answer of none replaces the old numbers as well; the failure view is then built without
    // an error.
    self->numbers_ = std::move(answer);
  } catch (const std::exception& e) {
    if (!self || !ticket.isNewest()) co_return;
    log(QStringLiteral("TeamNumbers"), QStringLiteral("numbers load failed: ") + QString::fromUtf8(e.what()));
    // numbers_ is kept, so the error shows only when there was nothing on screen before.
    self->error_ = std::current_exception();
  }
  self->loading_ = false;
  self->render();
}

void TeamNumbersView::pick(const QString& seasonId) {
  // The picked season wins over the loaded one, so a second click on a season that is still
  // loading sends nothing. With neither known, the comparison fails and the season is loaded.
  const std::optional<QString> current =
      chosen_ ? chosen_ : (numbers_ && numbers_->season ? std::optional<QString>(numbers_->season->id) : std::nullopt);
  if (current == seasonId) return;
  chosen_ = seasonId;
  startDetached(load());
}

void TeamNumbersView::render() { body_->setContent(buildContent()); }

QWidget* TeamNumbersView::buildContent() {
  using namespace ui;
  QPointer<TeamNumbersView> self(this);
  if (loading_ && !numbers_) {
    QWidget* box = Column{Stretch{}, align(new QorSpinner(46), Qt::AlignHCenter), Stretch{}}.widget();
    box->setObjectName(QStringLiteral("numbers-loading"));
    if (compact_) box->setFixedHeight(96);
    return box;
  }
  if (!numbers_) return teamViewFailure(error_, kFailure, [self] {
    if (self) startDetached(self->load());
  });
  // A reference into numbers_, valid here because nothing in this method waits or reloads.
  const TeamNumbers& n = *numbers_;

  QorRefreshButton* refresh = nullptr;
  std::vector<Item> chips;
  if (!compact_) {
    refresh = new QorRefreshButton(QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> {
      if (self) co_await self->load();
    }));
    refresh->setObjectName(QStringLiteral("numbers-refresh"));
    setPlainToolTip(refresh, QStringLiteral("Refresh"));
    // A single season leaves nothing to choose, so no chips are made.
    if (n.seasons.size() > 1) {
      // Follows chosen_ first, so the clicked chip is marked at once while the previous season's
      // numbers still show.
      const QString current = chosen_.value_or(n.season ? n.season->id : QString());
      for (const SeasonRef& season : n.seasons) {
        auto* chip = new QorChoiceChip(season.name, QStringLiteral("numbers-season-") + season.id);
        chip->setSelected(season.id == current);
        // The handler needs its own copy of the id, because a reload replaces the list that season
        // refers to.
        const QString id = season.id;
        connect(chip, &QAbstractButton::clicked, this, [self, id] {
          if (self) self->pick(id);
        });
        chips.push_back(chip);
      }
    }
  }
  QList<NumbersStage> stages = n.stages;
  // Takes the tail of the list: of ten stages, indexes 7, 8 and 9 stay, in their order. The
  // "LATEST STAGES" heading therefore relies on stages that arrive oldest first.
  if (compact_ && stages.size() > 3) stages = stages.mid(stages.size() - 3);
  std::vector<Item> stageCards;
  for (const NumbersStage& stage : stages) {
    stageCards.push_back(stageCard(stage));
  }
  const bool hasChips = !chips.empty();
  // Arguments are evaluated before when() sees its condition. The conditional expressions thus
  // keep the riders' table and the history loader from being created at all in compact mode.
  QWidget* column =
      Column{padding(compact_ ? 0 : padding_), gap(8),
             when(refresh != nullptr, align(refresh, Qt::AlignRight)),
             when(hasChips, Wrap{gap(8), std::move(chips)}),
             summaryCard(),
             when(!stages.isEmpty(), new TeamViewSectionLabel(compact_ ? QStringLiteral("LATEST STAGES")
                                                                         : QStringLiteral("STAGES"))),
             std::move(stageCards),
             when(!compact_ && !n.riders.isEmpty(), new TeamViewSectionLabel(QStringLiteral("RIDERS"))),
             when(!compact_ && !n.riders.isEmpty(), compact_ || n.riders.isEmpty() ? nullptr : ridersCard()),
             // The history block carries its own "SEASON HISTORY" heading.
             when(!compact_, compact_ ? nullptr : new TeamHistoryLoader(teamId_)),
             when(!compact_, Stretch{})}
          .widget();
  return column;
}

QWidget* TeamNumbersView::summaryCard() {
  using namespace ui;
  const TeamNumbers& n = *numbers_;
  const NumbersSummary& s = n.summary;
  // A season "Spring" in division "Gold" gives "SPRING · GOLD"; without a season the head starts
  // with "THIS SEASON".
  QString head = n.season ? n.season->name.toUpper() : QStringLiteral("THIS SEASON");
  if (s.divisionName) head += QStringLiteral(" · ") + s.divisionName->toUpper();
  QLabel* caption = qorPlainLabel(head, QorType::captionStyle(QorColors::textSecondary(), 800),
                                  QStringLiteral("numbers-summary-caption"));
  QWidget* inside = nullptr;
  // A season without results gets one sentence instead of a grid of zeros and dashes.
  if (n.isEmpty()) {
    QLabel* empty = qorPlainLabel(QStringLiteral("No results for the team in this season yet."),
                                  QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("numbers-empty"));
    empty->setWordWrap(true);
    inside = Column{gap(8), caption, empty}.widget();
  } else {
    inside = Column{gap(12), caption,
                    Wrap{gap(24, 16), new TeamViewStat(QStringLiteral("Points"), whole(s.points)),
                         new TeamViewStat(QStringLiteral("Standings"), placeLabel(s.position)),
                         new TeamViewStat(QStringLiteral("Stages"), QString::number(s.stagesRaced)),
                         new TeamViewStat(QStringLiteral("Avg pts / stage"), oneDecimal(s.avgPoints)),
                         new TeamViewStat(QStringLiteral("Avg place"), oneDecimal(s.avgRank)),
                         new TeamViewStat(QStringLiteral("Best place"), placeLabel(s.bestRank)),
                         new TeamViewStat(QStringLiteral("Podiums"), QString::number(s.podiums)),
                         new TeamViewStat(QStringLiteral("Riders used"), QString::number(s.ridersUsed))}}
                 .widget();
  }
  auto* card = new TeamViewCard(inside);
  card->setObjectName(QStringLiteral("numbers-summary"));
  return card;
}

QWidget* TeamNumbersView::stageCard(const NumbersStage& stage) {
  using namespace ui;
  // Both texts give way when the card is narrow, while the score keeps its own width.
  QLabel* label = elided(qorPlainLabel(stage.label(), QorType::bodyStyle(std::nullopt, 700), QStringLiteral("numbers-stage-label")));
  QLabel* line = elided(qorPlainLabel(numbersStageLine(stage), QorType::captionStyle(QorColors::textSecondary()),
                                      QStringLiteral("numbers-stage-line")));
  QLabel* score = qorPlainLabel(QString::number(stage.teamScore) + QStringLiteral(" pts"),
                                QorType::bodyStyle(std::nullopt, 900), QStringLiteral("numbers-stage-score"));
  auto* card = new TeamViewCard(Row{gap(12), grow(Column{gap(2), label, line}), score}.widget(), 12);
  card->setObjectName(QStringLiteral("numbers-stage-") + stage.stageId);
  return card;
}

QWidget* TeamNumbersView::ridersCard() {
  using namespace ui;
  const QorTextStyle head = QorType::captionStyle(QorColors::textSecondary(), 800);
  const QorTextStyle body = QorType::bodyStyle();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // Header and rows are separate layouts, so the columns line up only because both use the same
  // widths and gaps. Four cells of 52 px and four gaps of 8 px take 240 px; the name gets the
  // rest. Change them together.
  column->addWidget(Row{gap(8), grow(elided(qorPlainLabel(QStringLiteral("Rider"), head))),
                        cell(QStringLiteral("Races"), 52, head), cell(QStringLiteral("Pts"), 52, head),
                        cell(QStringLiteral("Avg"), 52, head), cell(QStringLiteral("Best"), 52, head)}
                        .widget());
  for (const NumbersRider& rider : numbers_->riders) {
    // A rider without an id is shown in the muted colour.
    QLabel* name = elided(qorPlainLabel(
        rider.name, QorType::bodyStyle(rider.riderId ? QorColors::textPrimary() : QorColors::textMuted())));
    column->addWidget(Row{gap(8), grow(name), cell(QString::number(rider.races), 52, body),
                          cell(QString::number(rider.points), 52, body), cell(oneDecimal(rider.avgPosition), 52, body),
                          cell(placeLabel(rider.bestPosition), 52, body)}
                          .widget());
  }
  auto* card = new TeamViewCard(box);
  card->setObjectName(QStringLiteral("numbers-riders"));
  return card;
}

}  // namespace qor
