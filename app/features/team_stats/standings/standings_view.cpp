/*
 * Builds the page of one squad's standings from a shared, read-only SquadStandings, together with
 * the point and past-round summaries it shows. The view measures its window class, then rebuild()
 * makes the cards and places them in one or two columns. A resize that changes the class queues a
 * full rebuild, so the cards hold no state that has to survive one. The collapsible sections get
 * body callbacks that own copies of their data or a weak pointer to the view.
 */
#include "app/features/team_stats/standings/standings_view.h"

#include "lib/routing/route_push.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/team_stats/standings/place_chart.h"
#include "app/features/team_stats/standings/standings_parts.h"
#include "app/features/team_stats/standings/standings_text.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QResizeEvent>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kListNumbered = 0xe242;
constexpr char16_t kArrowUp = 0xe5d8;
constexpr char16_t kArrowDown = 0xe5db;
constexpr char16_t kArrowForward = 0xe5c8;

QString numberOrEmpty(std::optional<int> n) {
  return n ? QString::number(*n) : QString();
}

// Averages are shown as whole points: 41.5 becomes 42, as llround rounds halves away from zero. An
// absent average stays absent, so standingsPoints can still print its dash.
std::optional<double> roundedWhole(std::optional<double> value) {
  if (!value) return std::nullopt;
  return double(std::llround(*value));
}

// A column of the race rows: exactly `px` wide, whatever its text asks.
template <class W>
W* columnOf(W* widget, int px) {
  // The policy has to change along with the width, since standingsLine leaves its widgets on
  // Ignored.
  widget->setFixedWidth(px);
  widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return widget;
}

QWidget* withTopBorder(QWidget* row) {
  using namespace ui;
  // The border is a box of its own, one pixel high, stacked above the padded row, so the row needs
  // no painting code.
  auto* line = new QorTintedBox(new QWidget, QorTintedBox::Look{&QorColors::borderSubtle, {}, 0, QMargins()});
  line->setFixedHeight(1);
  return Column{line, Column{padding(0, QorSpace::s8), row}}.widget();
}

}  // namespace

QString PointsSummary::text() const {
  // pointsSummary sets both fields or neither; testing both keeps the dereference of `best` below
  // valid for a summary filled in elsewhere.
  if (!average || !best) return QStringLiteral("No points typed yet");
  return QStringLiteral("Average %1 · best %2 in the %3")
      .arg(standingsPoints(roundedWhole(average)), standingsPoints(best->racePoints), raceFormatLabel(best->format));
}

PointsSummary pointsSummary(const QList<StandingsRace>& races) {
  PointsSummary out;
  double sum = 0;
  int count = 0;
  for (const StandingsRace& race : races) {
    // Races without typed points are left out of the sum and the count, so they don't pull the
    // average down: 40, none and 50 average 45, not 30. A typed 0 does count.
    if (!race.racePoints) continue;
    sum += *race.racePoints;
    ++count;
    // The strict comparison keeps the earlier race when two share the highest points.
    if (!out.best || *race.racePoints > *out.best->racePoints) out.best = race;
  }
  // Without any typed points the average stays empty, which also avoids a division by zero.
  if (count > 0) out.average = sum / count;
  return out;
}

QList<std::pair<QString, QString>> pointsByFormat(const QList<StandingsRace>& races) {
  QList<std::optional<QString>> keys;
  // The first pass only collects the distinct keys, which fixes the order of the rows; the second
  // adds up the points for each key. Races of formats A, B, A give the rows A, B. Two different
  // unknown keys stay two rows, both labelled "Other".
  for (const StandingsRace& race : races)
    if (!keys.contains(race.format)) keys << race.format;
  QList<std::pair<QString, QString>> out;
  for (const std::optional<QString>& key : keys) {
    double sum = 0;
    int count = 0;
    for (const StandingsRace& race : races)
      if (race.format == key && race.racePoints) {
        sum += *race.racePoints;
        ++count;
      }
    // A format whose races have no points yet keeps its row and shows a dash. With 40 and 45
    // typed, the mean 42.5 prints as "43 pts on average".
    out << std::pair{raceFormatLabel(key),
                     count ? standingsPoints(roundedWhole(sum / count)) + QStringLiteral(" pts on average")
                           : QStringLiteral("—")};
  }
  return out;
}

QString pastRoundsSummary(const QList<PastRound>& rounds) {
  if (rounds.isEmpty()) return QStringLiteral("The squad's first round");
  // The front entry is taken as the latest round, so the list has to come newest first.
  const PastRound& last = rounds.front();
  // Three rounds, the latest in division 2 of category B with no shade missing, read "3 rounds ·
  // last <shade> B2". The four texts go into one arg() call, so a percent sign in the data isn't
  // taken for another placeholder. Trimming removes the trailing space left when the division is
  // unknown.
  return QStringLiteral("%1 %2 · last %3 %4%5")
      .arg(rounds.size())
      .arg(rounds.size() == 1 ? QStringLiteral("round") : QStringLiteral("rounds"), last.shade.value_or(QString()),
           last.category.value_or(QString()), numberOrEmpty(last.divisionNo))
      .trimmed();
}

StandingsView::StandingsView(TeamStatsScope scope, std::shared_ptr<const SquadStandings> standings,
                             StandingsRefresh refresh, QWidget* parent)
    : QWidget(parent), scope_(std::move(scope)), standings_(std::move(standings)), refresh_(std::move(refresh)) {
  setObjectName(QStringLiteral("standings-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The class must be known before rebuild(), which chooses the columns by it and passes it on to
  // the race rows.
  class_ = measure();
  rebuild();
}

WindowClass StandingsView::measure() const {
  // An enclosing WindowClassScope decides when there is one; otherwise the width of the top-level
  // window counts, not that of this view. A view without a parent is its own window and uses its
  // own width.
  if (const WindowClassScope* scope = WindowClassScope::maybeOf(this)) return scope->windowClass();
  const QWidget* top = window();
  return windowClassForWidth(top == this ? width() : top->width());
}

void StandingsView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const WindowClass now = measure();
  if (now == class_) return;
  // Stored before the rebuild runs, so more resizes within the same class don't queue another one.
  // The queued call has this view as its context, so Qt drops it if the view is destroyed first.
  class_ = now;
  // Not from inside the resize: the layout that sent it is still at work.
  QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void StandingsView::rebuild() {
  using namespace ui;
  // The old content lives until the event loop gets to deleteLater(). Hiding it at once keeps it
  // from showing or taking layout space next to its replacement. On the first call from the
  // constructor there is nothing to remove.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  // Each rebuild makes every card anew from standings_; no widget is carried over from the earlier
  // content.
  QWidget* main = Column{gap(QorSpace::s16), hero(), raceByRace()}.widget();
  QWidget* side = Column{gap(QorSpace::s16), pastRounds(), pointsPerRace(), divisionSection()}.widget();
  if (class_ == WindowClass::expanded)
    content_ = Row{gap(QorSpace::s16), align(grow(main, 3), Qt::AlignTop), align(grow(side, 2), Qt::AlignTop)}.widget();
  else
    content_ = Column{gap(QorSpace::s16), main, side}.widget();
  // With Ignored, long texts in one column neither widen the page nor shift the split between the
  // columns; the layout alone sets their widths.
  main->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout()->addWidget(content_);
}

QWidget* StandingsView::hero() {
  using namespace ui;
  const SquadStandings& s = *standings_;
  // The squad in the standings answer wins over the one in the page's scope. With neither, the
  // division label is empty and the caption leaves it out.
  const std::optional<Squad> squad = s.squad ? s.squad : scope_.squad;
  const QString division = squad ? squad->divisionLabel() : QString();

  auto* caption = taCaption(standingsCaptionText(division, s), {}, QStringLiteral("standings-caption"));
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The tail is built in any case, but the headline uses it only when there is a place. The empty
  // text tells a round without a typed place from having no round at all.
  QWidget* place = standingsPlaceHeadline(
      s.place, standingsTail(s.of, s.points),
      s.round ? QStringLiteral("No place typed yet") : QStringLiteral("No ZRL round yet"));

  QList<QWidget*> rules;
  // The top division takes precedence over a count of teams going up, so the two upward rules
  // never show together. The downward rule is decided separately and can stand beside either.
  if (s.topDivision)
    rules << taSmall(division + QStringLiteral(" is the top division: no promotion"), {}, std::nullopt,
                     QStringLiteral("standings-rule-up"));
  else if (s.up.value_or(0) > 0)
    rules << taSmall(QStringLiteral("Top %1 go up after the round").arg(*s.up), {}, std::nullopt,
                     QStringLiteral("standings-rule-up"));
  // value_or(0) treats an unknown count like zero: neither prints a rule.
  if (s.down.value_or(0) > 0)
    rules << taSmall(QStringLiteral("Bottom %1 go down after the round").arg(*s.down), {}, std::nullopt,
                     QStringLiteral("standings-rule-down"));
  // The hint about missing zones waits for a typed place, since without one there is nothing to
  // sort into a zone.
  if (!s.zone && s.place)
    rules << taSmall(QStringLiteral("No zones yet: an admin enters how many go up and down."), {}, std::nullopt,
                     QStringLiteral("standings-no-zones"));

  auto* chart = new PlaceChart(standings_);
  // The label is built even when the action turns out null. The race number is looked up with
  // nextToEnter, the same choice enterPlaceAction makes, so the label and the sheet mean the same
  // race. A race without a number leaves the end of the label empty.
  QWidget* enter = enterPlaceAction(QStringLiteral("Enter our place after race %1")
                                        .arg(nextToEnter(s) ? numberOrEmpty(nextToEnter(s)->raceNumber) : QString()),
                                    s, refresh_, QStringLiteral("standings-enter-place"));

  // The fixed parts go through the builder; the rules, chart and action are appended to its layout
  // afterwards, because their number varies. The cast below relies on the column's widget having a
  // box layout.
  Column column{gap(QorSpace::s12), Row{gap(QorSpace::s8), grow(caption), zoneChip(s.zone, s.zoneLabel())}, place};
  QWidget* body = column.widget();
  auto* layout = static_cast<QBoxLayout*>(body->layout());
  for (QWidget* rule : rules) layout->addWidget(rule);
  layout->addWidget(chart);
  if (enter) layout->addWidget(enter);
  return new TaCard(body, true, QMargins(16, 16, 16, 16), QStringLiteral("standings-hero"));
}

QWidget* StandingsView::raceByRace() {
  using namespace ui;
  const SquadStandings& s = *standings_;
  // The class is read once here, so all rows of this build share the same columns.
  const bool compact = class_ == WindowClass::compact;
  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  QorTextStyle headingStyle = QorType::headingStyle();
  headingStyle.font = headingFont;
  QWidget* heading = qorPlainLabel(QStringLiteral("Race by race"), headingStyle);
  auto* source = new SourceTag(StatsSource::captain);
  // Its line is short and fixed: it keeps its width beside the heading.
  source->setMinimumWidth(QFontMetrics(QorType::captionStyle().font).horizontalAdvance(source->text()) + 24);
  QWidget* body =
      Column{gap(QorSpace::s8), Row{gap(QorSpace::s8), heading, Stretch{}, source}}.widget();
  auto* layout = static_cast<QBoxLayout*>(body->layout());
  if (s.races.isEmpty())
    layout->addWidget(taSmall(QStringLiteral("The round has no races on the calendar yet."), {}, std::nullopt,
                              QStringLiteral("standings-no-races")));
  const QFont bodyFont = QorType::bodyStyle().font;
  QFont strong = bodyFont;
  strong.setWeight(QFont::DemiBold);
  for (const StandingsRace& race : s.races) {
    auto* number = standingsLine(QStringLiteral("Race ") + numberOrEmpty(race.raceNumber), strong,
                                 &QorColors::textPrimary, QStringLiteral("standings-race-number"));
    // Each row is a layout of its own, so only equal fixed widths make the columns line up from
    // row to row. The format takes the width left over.
    columnOf(number, 64);
    QString placeText;
    // Without a place, a started race shows a dash and one still to come shows "Next". With second
    // place the text is "Race: 2nd", or just "2nd" in the narrow column of a compact window.
    if (!race.racePlace)
      placeText = race.started ? QStringLiteral("—") : QStringLiteral("Next");
    else
      placeText = compact ? ordinal(*race.racePlace) : QStringLiteral("Race: ") + ordinal(*race.racePlace);
    // The lower bound keeps a stored 0 or negative place out of the podium colour.
    const bool podium = race.racePlace && *race.racePlace >= 1 && *race.racePlace <= 3;
    auto* racePlace = standingsLine(placeText, bodyFont, podium ? &QorColors::success : &QorColors::textPrimary,
                                    QStringLiteral("standings-race-place"));
    columnOf(racePlace, compact ? 44 : 84);
    // Missing points give an empty text, not a dash, but the widget still fills its 64 pixels so
    // the neighbouring columns stay in place.
    auto* points = standingsLine(race.racePoints ? standingsPoints(race.racePoints) + QStringLiteral(" pts") : QString(),
                                 bodyFont, &QorColors::textPrimary, QStringLiteral("standings-race-points"));
    columnOf(points, 64);
    points->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* after = standingsLine(race.placeAfter ? QStringLiteral("then ") + ordinal(*race.placeAfter) : QString(),
                                bodyFont, &QorColors::textSecondary, QStringLiteral("standings-race-after"));
    // This is the overall place after the race, in contrast to the place in the race itself two
    // columns before.
    columnOf(after, compact ? 64 : 80);
    after->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget* format = taSmall(raceFormatLabel(race.format), {}, 1, QStringLiteral("standings-race-format"));
    format->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QWidget* row = nullptr;
    if (compact) {
      row = Row{gap(QorSpace::s8), number, grow(format), racePlace, points, after}.widget();
    } else {
      // Only the wider windows get a day column; a compact row leaves it out to give the format
      // room. A race without a date keeps the column empty.
      auto* day = standingsLine(race.at ? raceDayText(*race.at) : QString(), bodyFont, &QorColors::textSecondary,
                                QStringLiteral("standings-race-day"));
      columnOf(day, 52);
      row = Row{gap(QorSpace::s8), number, day, grow(format), racePlace, points, after}.widget();
    }
    row->setObjectName(QStringLiteral("standings-race-row"));
    layout->addWidget(withTopBorder(row));
  }
  return new TaCard(body, false, QMargins(16, 16, 16, 16), QStringLiteral("standings-races"));
}

QWidget* StandingsView::pointsPerRace() {
  // A copy of the list, cheap through Qt's implicit sharing, so the body callback doesn't depend
  // on the view or on standings_ still being there.
  const QList<StandingsRace> races = standings_->races;
  QorCollapsibleOptions o;
  o.title = QStringLiteral("Points per race");
  // The summary is computed now, as the closed section already shows it; the rows per format are
  // left to the body callback.
  o.subtitle = pointsSummary(races).text();
  o.initiallyOpen = false;
  o.memoryId = QStringLiteral("team_stats.points");
  o.card = true;
  o.subtitleWhenOpen = true;
  o.body = [races]() -> QWidget* {
    using namespace ui;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(QorSpace::s8);
    for (const auto& [label, text] : pointsByFormat(races)) {
      auto* name = standingsLine(label, QorType::bodyStyle().font, &QorColors::textPrimary,
                                 QStringLiteral("standings-format-label"));
      column->addWidget(
          Row{gap(QorSpace::s8), grow(name), taSmall(text, {}, 1, QStringLiteral("standings-format-points"))}.widget());
    }
    return body;
  };
  auto* section = new QorCollapsibleSection(o);
  section->setObjectName(QStringLiteral("standings-points"));
  return section;
}

QWidget* StandingsView::pastRounds() {
  // Copied for the body callback for the same reason as the races in pointsPerRace().
  const QList<PastRound> rounds = standings_->pastRounds;
  QorCollapsibleOptions o;
  o.title = QStringLiteral("Past rounds");
  o.subtitle = pastRoundsSummary(rounds);
  o.initiallyOpen = true;
  o.memoryId = QStringLiteral("team_stats.past_rounds");
  o.card = true;
  o.subtitleWhenOpen = true;
  o.body = [rounds]() -> QWidget* {
    using namespace ui;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(QorSpace::s8);
    if (rounds.isEmpty())
      column->addWidget(taSmall(QStringLiteral("Rounds appear here once the squad has raced one."), {}, std::nullopt,
                                QStringLiteral("standings-past-empty")));
    for (const PastRound& r : rounds) {
      const QString name = (r.season.value_or(QString()) + QStringLiteral(" · R") + numberOrEmpty(r.round));
      const QString division = QStringLiteral("%1 %2%3")
                                   .arg(r.shade.value_or(QString()), r.category.value_or(QString()),
                                        numberOrEmpty(r.divisionNo))
                                   .trimmed();
      QString place = QStringLiteral("—");
      // Fourth of twelve reads "4th of 12". The team count is added only to a known place, so a
      // round without one shows the bare dash.
      if (r.place) place = ordinal(*r.place) + (r.of ? QStringLiteral(" of %1").arg(*r.of) : QString());
      // The sideways arrow in the muted colour is the fallback: it stands for any move other than
      // "up" or "down", including none.
      char16_t icon = kArrowForward;
      std::function<QColor()> color = &QorColors::textMuted;
      if (r.move == u"up") {
        icon = kArrowUp;
        color = &QorColors::success;
      } else if (r.move == u"down") {
        icon = kArrowDown;
        color = &QorColors::error;
      }
      auto* arrow = new TaGlyph(icon, 18, color);
      arrow->setObjectName(QStringLiteral("standings-past-move"));
      QWidget* placeText = taSmall(place, {}, 1, QStringLiteral("standings-past-place"));
      // The fixed width keeps the place texts and the arrows after them aligned across rows.
      placeText->setFixedWidth(72);
      column->addWidget(Row{gap(QorSpace::s8),
                            grow(standingsLine(name, QorType::bodyStyle().font, &QorColors::textPrimary,
                                               QStringLiteral("standings-past-name"))),
                            taSmall(division, {}, 1, QStringLiteral("standings-past-division")), placeText, arrow}
                            .widget());
    }
    return body;
  };
  auto* section = new QorCollapsibleSection(o);
  section->setObjectName(QStringLiteral("standings-past-rounds"));
  return section;
}

QWidget* StandingsView::divisionSection() {
  // Taken when the section is built and carried into the click handler, so the opened route gets
  // the scope this page was built with.
  const QString query = scope_.query();
  QorCollapsibleOptions o;
  o.title = QStringLiteral("Division table");
  o.subtitle = QStringLiteral("Other teams' points come from WTRL · waiting for permission");
  o.leadingIcon = taLockIcon;
  o.initiallyOpen = false;
  o.card = true;
  o.subtitleWhenOpen = true;
  // The view may be gone by the time a callback runs. The click handler checks this weak pointer
  // before looking up the router through it.
  QPointer<StandingsView> self(this);
  o.body = [self, query]() -> QWidget* {
    using namespace ui;
    auto* open = new TaAction(
        QStringLiteral("Open the division table"), kListNumbered,
        [self, query] {
          if (self)
            startDetached(pushRouteLogged(routing::Router::of(self), QStringLiteral("/team-stats/standings/division") + query,
                                          QStringLiteral("TeamStats")));
        },
        false, QStringLiteral("standings-open-division"));
    return Column{gap(QorSpace::s8),
                  taSmall(QStringLiteral("Our place and the zones are here now. Names and points of the other teams "
                                         "follow once WTRL says yes in writing.")),
                  Row{open, Stretch{}}}
        .widget();
  };
  auto* section = new QorCollapsibleSection(o);
  section->setObjectName(QStringLiteral("standings-division-section"));
  return section;
}

}  // namespace qor
