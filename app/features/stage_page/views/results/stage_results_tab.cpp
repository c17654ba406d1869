/*
 * Builds the results tab: a row of division chips above one area that holds a spinner, a message
 * card or the results panel. The tab starts a load for the chosen division, and the load's answer
 * is turned into a panel only if it is still the newest and the division has not changed. The
 * panel schedules the podium moment, builds its sections from the loaded view and puts them behind
 * the reveal gate. The selector and the area are replaced as whole widgets and keep their places
 * in the layout.
 */
#include "app/features/stage_page/views/results/stage_results_tab.h"

#include "app/core/feedback/broadcast/result_reveal_gate.h"
#include "app/core/feedback/broadcast/reveal_overlay.h"
#include "app/core/feedback/qor_flip_number.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/stages/stage_results_view.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/features/stage_page/views/results/stage_results_board.h"
#include "app/features/stage_page/views/stage_section_card.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace qor {

namespace {

QorTextLine* text(const QString& value, int size, int weight, std::function<QColor()> color, const QString& key = {}) {
  auto* l = new QorTextLine(value);
  l->setTextFont(QorType::font(size, weight));
  l->setColor(std::move(color));
  // The width hint is ignored, so a long rider or team name takes the space the layout gives it
  // and does not widen the page. Columns that need a set width fix it themselves.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

// A titled card of the results page: the stage page's section card.
QWidget* card(const QString& title, QWidget* body, const QString& key = {}) {
  // An empty title becomes no title, which is how the message cards ask for a card without a
  // heading.
  auto* section = new StageSectionCard(title.isEmpty() ? std::nullopt : std::optional<QString>(title), body);
  if (!key.isEmpty()) section->setObjectName(key);
  return section;
}

QPushButton* tonal(const QString& label, const QString& key, std::function<void()> onClick) {
  auto* b = new QPushButton(label);
  b->setObjectName(key);
  b->setMinimumHeight(QorSize::tapTarget);
  qorSetButtonKind(b, QorButtonKind::outlined);
  // The button is also the context object, so the handler goes away with it.
  QObject::connect(b, &QPushButton::clicked, b, std::move(onClick));
  return b;
}

// Without a router above the widget the call does nothing.
void push(QWidget* context, const QString& location) {
  if (routing::Router* router = routing::Router::of(context)) {
    auto pending = router->push(location);
    startDetached(std::move(pending));
  }
}

// A row rising in on the moment's clock, one after another; from the eighth
// row on they share the last interval so a long table does not drag.
QWidget* risingRow(int index, QWidget* row) {
  // Row 0 rises from 0.1 to 0.45 of the clock and row 7 from 0.45 to 0.8; row 12 is clamped to 7
  // and moves with it.
  const double i = std::clamp(index, 0, 7);
  auto* rise = new QorMomentRise(row, 0.1 + 0.05 * i, 0.45 + 0.05 * i);
  rise->setObjectName(row->objectName() + QStringLiteral("-rise"));
  return rise;
}

// The user's own result: the place flipping in on a bib, the heading rising
// and the stage points counting up while the moment plays.
class YourResultCard : public QWidget {
 public:
  // The place is required, the points are not: without them there is no points row and `count_`
  // stays null, which `countFromZero` relies on.
  YourResultCard(const QString& heading, qint64 place, std::optional<qint64> points) {
    setObjectName(QStringLiteral("your-result-card"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
    h->setSpacing(QorSpace::s16);
    auto* bib =
        new QorFlipNumber(QString::number(place), QStringLiteral("Place ") + ordinal(place), QStringLiteral("Place"));
    bib->setObjectName(QStringLiteral("your-result-place"));
    h->addWidget(bib, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(text(QStringLiteral("YOUR RESULT"), 11, 700, &QorColors::textMuted));
    column->addWidget(new QorMomentRise(
        text(heading, 18, 700, &QorColors::textPrimary, QStringLiteral("your-result-heading")), 0.5, 0.85));
    if (points) {
      // The counter takes an int while the points are 64 bit. Clamping first keeps the conversion
      // in range: 5000000000 becomes 1000000000.
      points_ = int(std::clamp<qint64>(*points, -1'000'000'000, 1'000'000'000));
      pointsRow_ = new QHBoxLayout;
      pointsRow_->setSpacing(0);
      pointsRow_->addWidget(pointsText(QStringLiteral("+")));
      // Built without a start value. `countFromZero` swaps it for one that starts at 0 if the
      // moment plays.
      count_ = makeCount(std::nullopt);
      pointsRow_->addWidget(count_);
      pointsRow_->addWidget(pointsText(QStringLiteral(" pts")));
      pointsRow_->addStretch(1);
      column->addLayout(pointsRow_);
    }
    h->addLayout(column, 1);
  }

  // The moment started its clock: the points count up from 0 as it plays.
  void countFromZero() {
    // Nothing to count when the result had no stage points.
    if (!count_) return;
    // The start value is given only through the options at construction, so counting from 0 takes
    // a new widget in place of the old one.
    QorCountUp* fresh = makeCount(0);
    // `replaceWidget` returns the old layout item, which the caller must delete. The old widget is
    // not part of it and is released separately.
    delete pointsRow_->replaceWidget(count_, fresh);
    count_->deleteLater();
    count_ = fresh;
    // A child added to a parent that is already visible does not count as shown, so it is shown
    // here at once.
    if (isVisible()) fresh->show();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, QRectF(rect()).adjusted(1, 1, -1, -1), qorCardDecoration(true));
  }

 private:
  // The sign and unit around the counting number, in its style and colour.
  static QorTextLine* pointsText(const QString& value) {
    auto* l = new QorTextLine(value);
    l->setTextFont(QorType::headingStyle(QorColors::primary(), 700).font);
    l->setColor(&QorColors::primary);
    // Unlike the lines made by `text`, the sign and the unit keep their own width, so that they
    // stand close to the number.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
  }

  QorCountUp* makeCount(std::optional<int> from) {
    // Reads `points_`, which must be set before the first call.
    QorCountUp::Options options;
    options.textKey = QStringLiteral("your-result-points");
    options.style = QorType::headingStyle(QorColors::primary(), 700);
    options.from = from;
    auto* count = new QorCountUp(points_, options);
    count->setObjectName(QStringLiteral("your-result-points-count"));
    return count;
  }

  int points_ = 0;
  QHBoxLayout* pointsRow_ = nullptr;
  QorCountUp* count_ = nullptr;
};

// Wraps a card in a small moment. The once key comes from the spec and the subject: the stage for
// the user's own place, the stage and the team for the team result. `play` decides whether the
// moment is active; the child is wrapped either way.
QorSmallMoment* resultMoment(QWidget* child, const QorMomentSpec& spec, bool play, const QString& announce,
                             const QString& subject) {
  QorSmallMoment::Options options;
  options.spec = spec;
  options.active = play;
  options.announce = announce;
  options.onceKey = spec.onceKey(subject);
  options.ribbonRadius = 12;
  return new QorSmallMoment(child, options);
}

// A row of the team table: place, team and counted riders, stage points, standings.
QWidget* teamRow(int place, const TeamStageRow& row) {
  // The widths 28, 56 and 96 are repeated in the header of `teamTable`; change them in both places
  // or the columns no longer line up.
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("stage-team-") + row.teamId);
  w->setMinimumHeight(QorSize::tapTarget);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 4, 0, 4);
  auto* placeText = text(QString::number(place), 13, 700, &QorColors::textSecondary);
  placeText->setFixedWidth(28);
  h->addWidget(placeText);
  auto* names = new QVBoxLayout;
  names->setSpacing(0);
  names->addWidget(text(row.teamName, 14, 600, &QorColors::textPrimary));
  // One counted rider reads "1 rider counted", three read "3 riders counted".
  names->addWidget(text(QString::number(row.countedRiders) +
                            (row.countedRiders == 1 ? QStringLiteral(" rider") : QStringLiteral(" riders")) +
                            QStringLiteral(" counted"),
                        12, 400, &QorColors::textMuted));
  h->addLayout(names, 1);
  auto* points = text(QString::number(row.stagePoints), 14, 700, &QorColors::primary);
  points->setFixedWidth(56);
  h->addWidget(points);
  // Copied out because the colour function below outlives the reference to the row.
  const std::optional<qint64> moved = row.placesGained;
  // A team without a place in the standings gets a dash in the neutral colour, and its movement is
  // not shown.
  const QString standing =
      row.place ? ordinal(*row.place) + QStringLiteral(" ") + placesLabel(moved) : QStringLiteral("—");
  auto* standings = text(standing, 13, 600, [moved, known = row.place.has_value()] {
    return known ? moveColour(moved) : QorColors::textSecondary();
  });
  standings->setFixedWidth(96);
  h->addWidget(standings);
  return w;
}

// `rise` wraps each row so that it moves with a moment's clock, so it is true only for a table
// placed inside a moment.
QWidget* teamTable(const QList<TeamStageRow>& rows, bool rise) {
  auto* w = new QWidget;
  auto* column = new QVBoxLayout(w);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QHBoxLayout;
  auto* hash = text(QStringLiteral("#"), 11, 700, &QorColors::textMuted);
  hash->setFixedWidth(28);
  header->addWidget(hash);
  header->addWidget(text(QStringLiteral("TEAM"), 11, 700, &QorColors::textMuted), 1);
  auto* stage = text(QStringLiteral("STAGE"), 11, 700, &QorColors::textMuted);
  stage->setFixedWidth(56);
  header->addWidget(stage);
  auto* standings = text(QStringLiteral("STANDINGS"), 11, 700, &QorColors::textMuted);
  standings->setFixedWidth(96);
  header->addWidget(standings);
  column->addLayout(header);
  for (int i = 0; i < rows.size(); ++i) {
    // The place is the position in the list, so the rows must arrive in ranking order, and teams
    // with equal points still get different numbers.
    QWidget* row = teamRow(i + 1, rows[i]);
    column->addWidget(rise ? risingRow(i, row) : row);
  }
  return w;
}

constexpr char16_t kJerseyIcon = 0xf19e;  // apparel (a shirt)

// Any name other than "yellow" and "green" gets the polka dot colour.
QColor jerseyColour(const QString& jersey) {
  if (jersey == u"yellow") return QorColors::legible(QorColors::jerseyYellow());
  if (jersey == u"green") return QorColors::jerseyGreen();
  return QorColors::jerseyPolkaDot();
}

}  // namespace

// Gains and losses have their own colours; 0 and an unknown movement share the neutral one.
QColor moveColour(std::optional<qint64> placesMoved) {
  if (placesMoved && *placesMoved > 0) return QorColors::legible(QorColors::success());
  if (placesMoved && *placesMoved < 0) return QorColors::legible(QorColors::error());
  return QorColors::textSecondary();
}

// A division without rows gets only a card saying that its results are not in yet. A whole stage
// without rows goes on to the gate, with no reveal data.
StageResultsPanel::StageResultsPanel(StageResultsView view, bool divisionView, bool myDivision,
                                     ResultMomentsContext moments, QWidget* parent)
    : QWidget(parent),
      view_(std::move(view)),
      divisionView_(divisionView),
      myDivision_(myDivision),
      moments_(std::move(moments)) {
  setObjectName(QStringLiteral("stage-results-panel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (divisionView_ && view_.results.isEmpty()) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // `myDivision_` changes only the wording of this card.
    column->addWidget(text(myDivision_ ? QStringLiteral("Results for your division are not in yet")
                                       : QStringLiteral("Results for this division are not in yet"),
                           15, 700, &QorColors::textPrimary));
    column->addWidget(text(QStringLiteral("They appear here once ZwiftPower has them and the stage is scored."), 13,
                           400, &QorColors::textMuted));
    layout->addWidget(card({}, body, QStringLiteral("stage-results-division-pending")));
    return;
  }
  // Runs for every panel built with rows or for the whole stage, a quiet reload included. The
  // ledger check inside `maybePodium` stops a podium that has been seen from being scheduled
  // again.
  if (moments_.fresh) moments_.maybePodium(view_.results, divisionView_);
  const auto reveal = stageRevealData(moments_.divisionId, moments_.divisionName, divisionView_, moments_.myRiderId,
                                      moments_.myTeamId, view_.results, moments_.stageId, moments_.stageName);
  // The sections are built in full here, before the gate decides anything about the reveal.
  layout->addWidget(new ResultRevealGate(reveal, moments_.fresh, buildSections()));
}

// Adds the sections from top to bottom: the user's result, the race link, GC impact, jerseys, the
// podium button, the result board and the team table. Each of them but the board is left out when
// its data is missing.
QWidget* StageResultsPanel::buildSections() {
  auto* w = new QWidget;
  auto* column = new QVBoxLayout(w);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s16);
  const std::optional<StageResult> mine = moments_.myResult(view_.results);
  // A rider can have a row without a place, for instance after not finishing. The result card and
  // its moment are then left out, while the link to the race below needs only the row.
  const std::optional<qint64> place = mine ? resultPlace(*mine, divisionView_) : std::nullopt;
  if (mine && place) {
    QString line = QStringLiteral("You finished ") + ordinal(*place);
    // Only the announced line carries the points, for example " · +15 pts"; the card shows them in
    // a row of their own.
    if (mine->stagePoints)
      line += QStringLiteral(" · +") + QString::number(*mine->stagePoints) + QStringLiteral(" pts");
    auto* yours = new YourResultCard(QStringLiteral("You finished ") + ordinal(*place), *place, mine->stagePoints);
    auto* moment = resultMoment(yours, moment::resultYourPlace, moments_.fresh, line, moments_.stageId);
    moment->setObjectName(QStringLiteral("your-result-moment"));
    // The signal can also report that the controller is gone, so it is tested before the count
    // starts over. If no controller appears, the card keeps the count it was built with.
    connect(moment, &QorMomentClock::controllerChanged, yours, [yours, moment] {
      if (moment->controller()) yours->countFromZero();
    });
    column->addWidget(moment);
  }
  if (mine) {
    // A copy for the click handler, which runs long after this method has returned.
    const QString stageId = moments_.stageId;
    column->addWidget(tonal(QStringLiteral("Your race"), QStringLiteral("stage-results-your-race"), [w, stageId] {
      push(w, QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(stageId) +
                  QStringLiteral("/your-race"));
    }));
  }
  if (view_.gcImpact && !view_.gcImpact->isEmpty()) {
    const GcImpact& impact = *view_.gcImpact;
    auto* body = new QWidget;
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    // The team line needs a position; the rider lines below it are shown regardless.
    if (impact.position) {
      // The colour is given as a function that keeps its own copy of the movement, since it is
      // called after this loop and method have ended.
      const std::optional<qint64> moved = impact.placesMoved;
      lines->addWidget(text(
          QStringLiteral("Team standings: ") + ordinal(*impact.position) + QStringLiteral("  ") + placesLabel(moved),
          14, 700, [moved] { return moveColour(moved); }, QStringLiteral("stage-gc-team")));
    }
    for (const RiderGcChange& c : impact.riders) {
      auto* h = new QHBoxLayout;
      h->addWidget(text(c.riderName, 14, 500, &QorColors::textPrimary), 1);
      h->addWidget(text(QStringLiteral("GC ") + ordinal(c.gcPosition) + QStringLiteral("  "), 13, 400,
                        &QorColors::textSecondary));
      const std::optional<qint64> moved = c.placesMoved;
      auto* m = text(placesLabel(moved), 13, 700, [moved] { return moveColour(moved); });
      m->setFixedWidth(56);
      h->addWidget(m);
      lines->addLayout(h);
    }
    column->addWidget(
        card(QStringLiteral("GC IMPACT · ") + impact.teamName.toUpper(), body, QStringLiteral("stage-gc-impact")));
  }
  if (!view_.jerseys.isEmpty()) {
    auto* body = new QWidget;
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    for (const JerseyHolder& h : view_.jerseys) {
      // A holder without a rider id becomes an empty string; the row is still shown, but a click
      // on it leads nowhere.
      const QString riderId = h.riderId.value_or(QString());
      auto* b = new QPushButton;
      b->setObjectName(QStringLiteral("stage-jersey-") + h.jersey);
      b->setMinimumHeight(QorSize::tapTarget);
      b->setFlat(true);
      qorSetButtonKind(b, QorButtonKind::text);
      // The yellow jersey's total is a time and is written as a race clock; for the others it is a
      // number of points.
      const QString value = h.jersey == u"yellow" ? formatRaceClock(h.totalValue)
                                                  : QString::number(h.totalValue) + QStringLiteral(" pts");
      auto* row = new QHBoxLayout(b);
      auto* icon = new QorIconGlyph(kJerseyIcon, 18, jerseyColour(h.jersey));
      icon->setObjectName(QStringLiteral("stage-jersey-icon-") + h.jersey);
      row->addWidget(icon, 0, Qt::AlignVCenter);
      row->addWidget(text(h.title(), 12, 500, &QorColors::textMuted));
      row->addWidget(text(h.displayName, 14, 700, &QorColors::textPrimary), 1);
      row->addWidget(text(value, 13, 600, &QorColors::textSecondary));
      // The button is both the context object and the widget from which `openRider` finds the
      // router.
      connect(b, &QPushButton::clicked, b, [b, riderId] {
        if (!riderId.isEmpty()) StageResultsBoard::openRider(b, riderId);
      });
      lines->addWidget(b);
    }
    column->addWidget(card(QStringLiteral("JERSEYS AFTER THIS STAGE"), body));
  }
  // The same call as in `openPodium`, so the button appears only when there is a podium to open.
  if (broadcast::stagePodiumOf(view_.results, divisionView_, view_.jerseys))
    column->addWidget(
        tonal(QStringLiteral("Podium"), QStringLiteral("stage-results-podium"), [this] { openPodium(); }));
  // The division flag is passed twice: it selects the division positions and also turns on the
  // marks for riders counted for their team.
  board_ = new StageResultsBoard(view_.results, divisionView_, divisionView_, moments_.myRiderId);
  column->addWidget(card(QStringLiteral("STAGE RESULTS"), board_));
  if (!view_.teamTable.isEmpty()) {
    // When line-ups do not decide the score, the title names the limit: a `maxRaceLineup` of 4
    // gives "TEAMS · BEST 4 COUNT".
    const QString title = view_.lineupScoring() ? QStringLiteral("TEAMS · LINE-UPS COUNT")
                                                : QStringLiteral("TEAMS · BEST ") +
                                                      QString::number(view_.maxRaceLineup) + QStringLiteral(" COUNT");
    // Without a team there is no team moment, so the rows are not wrapped for rising either.
    if (!moments_.myTeamId) {
      column->addWidget(card(title, teamTable(view_.teamTable, false), QStringLiteral("stage-team-table")));
    } else {
      const QString team = *moments_.myTeamId;
      // A user whose team has no row in this table gets the table without the moment being played.
      const bool hasTeamRow = std::any_of(view_.teamTable.cbegin(), view_.teamTable.cend(),
                                          [&team](const TeamStageRow& r) { return r.teamId == team; });
      // A rider with a row of their own has had their moment; the team's is for the others.
      const bool play = moments_.fresh && !mine && hasTeamRow;
      auto* moment =
          resultMoment(teamTable(view_.teamTable, true), moment::resultTeam, play,
                       QStringLiteral("The team result is in"), moments_.stageId + QStringLiteral(":") + team);
      moment->setObjectName(QStringLiteral("team-result-moment"));
      column->addWidget(card(title, moment, QStringLiteral("stage-team-table")));
    }
  }
  return w;
}

void StageResultsPanel::openPodium() {
  // Worked out again from the stored view at the time of the click, so no podium data has to be
  // kept beside it.
  const auto podium = broadcast::stagePodiumOf(view_.results, divisionView_, view_.jerseys);
  if (!podium) return;
  const QString kicker =
      moments_.divisionName ? QStringLiteral("League · ") + *moments_.divisionName : QStringLiteral("League");
  auto pending = broadcast::BroadcastPodium::show(this, podium->jerseys, kicker, podium->places,
                                                  moments_.stageName + QStringLiteral(" · Podium"),
                                                  broadcast::stageWinTrophy(QStringLiteral("podium:") + moments_.stageId,
                                                                            QStringLiteral("Stage win"), moments_.stageId));
  startDetached(std::move(pending));
}

// The user's own division comes first, but only if the stage lists it. Otherwise the first listed
// division is taken, and with none the empty result stands for the whole stage.
std::optional<QString> StageResultsTab::defaultDivision(const StagePageData& data) {
  if (data.myDivisionId)
    for (const StageDivisionInfo& d : data.divisions)
      if (d.divisionId == *data.myDivisionId) return d.divisionId;
  if (!data.divisions.isEmpty()) return data.divisions.first().divisionId;
  return std::nullopt;
}

StageResultsTab::StageResultsTab(StagePageData data, bool isAdmin, QWidget* reviewSection, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), isAdmin_(isAdmin) {
  setObjectName(QStringLiteral("stage-results-tab"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s16);
  layout_->setSpacing(QorSpace::s16);
  // Must be set before the selector is built, as the chips compare themselves with it, and before
  // `load`, which reads it.
  division_ = defaultDivision(data_);
  if (data_.hasResults) {
    rebuildSelector();
    loading_ = true;
    showArea(new QorSpinner(32));
    // The loads are numbered through `loads_`; taking a ticket makes the loads started before it
    // out of date.
    startDetached(load(this, loads_.take(), false));
  } else {
    showEmpty();
  }
  // Added after the selector and the area. `rebuildSelector` and `showArea` insert at index 0 or
  // 1, so this section stays below them when they change.
  if (reviewSection) layout_->addWidget(reviewSection);
  layout_->addStretch(1);
}

// Builds the whole row anew instead of updating the chips, because the checked state, the button
// kind and the list of divisions may all have changed.
void StageResultsTab::rebuildSelector() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("stage-results-divisions"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(QorSpace::s8);
  const auto chip = [this, h](const QString& label, const QString& key, std::optional<QString> id) {
    auto* b = new QPushButton(label);
    b->setObjectName(key);
    b->setCheckable(true);
    b->setChecked(division_ == id);
    b->setMinimumHeight(QorSize::tapTarget);
    qorSetButtonKind(b, division_ == id ? QorButtonKind::filled : QorButtonKind::outlined);
    connect(b, &QPushButton::clicked, this, [this, id] {
      // The chips are checkable, so a click on the chosen one would uncheck it. Building the row
      // again restores it without a new load.
      if (division_ != id)
        selectDivision(id);
      else if (selector_)
        rebuildSelector();  // the chosen chip stays chosen
    });
    h->addWidget(b);
  };
  // Without divisions there is nothing to pick; the whole stage is an admin's choice.
  if (isAdmin_ && !data_.divisions.isEmpty()) chip(QStringLiteral("All"), QStringLiteral("division-all"), std::nullopt);
  for (const StageDivisionInfo& d : data_.divisions)
    chip(d.name, QStringLiteral("division-") + d.divisionId, d.divisionId);
  h->addStretch(1);
  if (selector_) {
    delete layout_->replaceWidget(selector_, row);  // the old layout item is ours
    // Deleted later and not at once: this method can run inside the click signal of a chip that
    // belongs to the old row.
    selector_->deleteLater();
  } else {
    layout_->insertWidget(0, row);
  }
  selector_ = row;
}

// Puts one widget in the place of the current area. The old one is removed for good, so a caller
// that replaces the panel must also reset `panel_`.
void StageResultsTab::showArea(QWidget* widget) {
  if (area_) {
    delete layout_->replaceWidget(area_, widget);  // the old layout item is ours
    area_->deleteLater();
  } else {
    // Index 1 is right below the selector; without a selector the area is the first item.
    layout_->insertWidget(selector_ ? 1 : 0, widget);
  }
  area_ = widget;
}

void StageResultsTab::showEmpty() {
  const Stage& stage = data_.stage;
  QString title, message;
  // Tested before the status, so a cancelled stage says so whatever its status is.
  if (stage.cancelledAt) {
    title = QStringLiteral("Stage cancelled");
    message = QStringLiteral("This stage was cancelled: there are no results.");
  } else if (stage.status == StageStatus::completed) {
    title = QStringLiteral("No results");
    message = QStringLiteral("No results were recorded for this stage.");
  } else if (stage.status == StageStatus::inProgress) {
    title = QStringLiteral("Stage in progress");
    message = QStringLiteral("Results appear here once the stage is scored.");
  } else {
    title = QStringLiteral("Not raced yet");
    message = QStringLiteral("Check back after the stage for the results.");
  }
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 8, 0, 8);
  auto* t = text(title, 16, 700, &QorColors::textPrimary, QStringLiteral("stage-results-empty-title"));
  auto* m = text(message, 13, 400, &QorColors::textMuted, QStringLiteral("stage-results-empty-message"));
  t->setAlignment(Qt::AlignHCenter);
  m->setAlignment(Qt::AlignHCenter);
  column->addWidget(t);
  column->addWidget(m);
  showArea(card({}, body, QStringLiteral("stage-results-empty")));
}

void StageResultsTab::selectDivision(std::optional<QString> division) {
  division_ = std::move(division);
  rebuildSelector();
  loading_ = true;
  // `showArea` is about to delete the panel, so the pointer is dropped first.
  panel_ = nullptr;
  showArea(new QorSpinner(32));
  // The new ticket makes a load still running for the previous division stop at its check.
  startDetached(load(this, loads_.take(), false));
}

void StageResultsTab::setPageData(StagePageData data) {
  // Checked against the new data before it is moved into `data_`. A chosen division that is no
  // longer listed gives way to the default.
  const bool keep = division_ && std::any_of(data.divisions.cbegin(), data.divisions.cend(),
                                             [this](const StageDivisionInfo& d) { return d.divisionId == *division_; });
  data_ = std::move(data);
  if (!keep) division_ = defaultDivision(data_);
  if (!data_.hasResults) {
    // Without this, a load still under way could put its panel over the message shown below.
    loads_.invalidate();
    loading_ = false;
    loaded_ = false;
    panel_ = nullptr;
    if (selector_) {
      layout_->removeWidget(selector_);
      selector_->deleteLater();
      // Set to null so that `rebuildSelector` inserts a new row at the top if results arrive
      // later, instead of trying to replace a deleted one.
      selector_ = nullptr;
    }
    showEmpty();
    return;
  }
  rebuildSelector();
  // Before the first success there is nothing worth keeping, so the spinner is shown. Afterwards
  // the reload is quiet and the current area stays until its answer arrives.
  if (!loaded_) {
    loading_ = true;
    showArea(new QorSpinner(32));
    startDetached(load(this, loads_.take(), false));
  } else {
    startDetached(load(this, loads_.take(), true));
  }
}

QCoro::Task<> StageResultsTab::load(QPointer<StageResultsTab> self, LoadTicket ticket, bool quiet) {
  // Copied before the first wait, while the tab is known to exist: the task runs at once up to its
  // first suspension. After that the tab may be gone or hold other data.
  const StagePageData data = self->data_;
  const std::optional<QString> division = self->division_;
  std::optional<StageResultsView> view;
  try {
    auto pending = StagePageService::results(data.stage, division, data.myTeamId);
    view = co_await std::move(pending);
  } catch (const std::exception& e) {
    // The failure is only logged here; `view` stays empty, and the code below decides what to show
    // once it knows that this load still matters.
    qor::log(QStringLiteral("StagePage"), QStringLiteral("results failed: ") + QString::fromUtf8(e.what()));
  }
  // Only the newest load, for the division it was started for.
  if (!self || !ticket.isNewest() || self->division_ != division) co_return;
  self->loading_ = false;
  if (!view) {
    if (quiet) co_return;  // a failed quiet reload keeps what is shown
    self->loaded_ = false;
    self->panel_ = nullptr;
    auto* failed = text(QStringLiteral("Could not load the results."), 13, 400, &QorColors::textMuted);
    self->showArea(card({}, failed, QStringLiteral("stage-results-failed")));
    co_return;
  }
  ResultMomentsContext moments;
  moments.stageId = data.stage.id;
  moments.stageName = data.stage.name;
  // An empty division stands for the whole stage; the name is looked up only when there is one.
  moments.divisionId = division;
  if (division)
    for (const StageDivisionInfo& d : data.divisions)
      if (d.divisionId == *division) {
        moments.divisionName = d.name;
        break;
      }
  // Worked out once for each load, so the podium, the reveal and the small moments of one panel
  // agree on it.
  moments.fresh = resultsAreFresh(data.stage.raceDate);
  // The signed-in user's id is used as the rider id and matched with the rows. Signed out, no row
  // counts as the user's own.
  if (const auto user = SupabaseService::currentUser()) moments.myRiderId = user->id;
  moments.myTeamId = data.myTeamId;
  // The first test in `division && division == ...` matters: two empty optionals compare equal,
  // and the whole stage would otherwise pass as the division of a user who has none.
  auto* panel = new StageResultsPanel(*view, division.has_value(), division && division == data.myDivisionId, moments);
  self->loaded_ = true;
  self->panel_ = panel;
  // Replaces the spinner, or after a quiet reload the earlier panel, in a single step.
  self->showArea(panel);
}

}  // namespace qor
