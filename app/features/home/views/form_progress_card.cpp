/*
 * Draws a tabbed card with training stats, race milestones and the last race, all taken from one
 * rider CV. load() starts a detached fetch() with a new ticket; fetch() finds the rider, reads the
 * CV, sets the state fields and calls rebuild(), which makes the header and the tabs afresh from
 * them. After an await the card is touched only if it still exists and the ticket is the newest,
 * so of overlapping loads the last one started wins.
 */
#include "app/features/home/views/form_progress_card.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/rider/intervals_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/home/models/form_progress_read.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/home_load_error.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The rider's CV, with the training days the league copied from the rider's
// training service where they can be read (else the CV's own days).
QCoro::Task<std::optional<RiderCv>> readCvAndTraining(QString riderId) {
  std::optional<RiderCv> cv = co_await SupabaseRiderCvApi::load(riderId);
  // settle() delivers a failure as a value, so a failed training read still leaves the CV to
  // return. A failure of the CV read above is not caught here and ends up in fetch().
  Settled<QList<TrainingDay>> days = co_await settle(SupabaseIntervalsService::instance().trainingDays(riderId, 90));
  // The failure is ruled out before value is read. An empty list also returns the CV untouched, so
  // its own days are not replaced by nothing.
  if (!cv || days.failure || days.value->isEmpty()) co_return cv;
  CvTraining training;
  for (const TrainingDay& d : *days.value) training.days.append(CvTrainingDay{d.day.toLocalTime(), d.ctl, d.atl});
  cv->training = std::move(training);
  co_return cv;
}

namespace icon {
constexpr char16_t fitness = 0xe8e5;  // trending_up
constexpr char16_t medal = 0xea3f;
}  // namespace icon

constexpr auto kGrow = std::chrono::milliseconds(600);

QColor toneColor(FormStatusTone tone) {
  switch (tone) {
    case FormStatusTone::warning: return QorColors::warning();
    case FormStatusTone::success: return QorColors::success();
    case FormStatusTone::primary: return QorColors::primary();
    case FormStatusTone::muted: return QorColors::textMuted();
  }
  // An enum can hold a value outside its named ones, so the switch may be left without a return.
  return QorColors::textMuted();
}

QString rounded(double x) {
  // NaN and the infinities have no whole number to round to, so they show as 0.
  if (!std::isfinite(x)) return QStringLiteral("0");
  // The clamp keeps llround() within the range of long long; 1e300, for example, becomes 1e15.
  const long long n = std::llround(std::clamp(x, -1e15, 1e15));
  return QString::number(n == 0 ? 0 : n);  // never "-0"
}

// One stat of the training row: label, value, sub-label.
QWidget* stat(const QString& key, const QString& label, const QString& value, const QColor& color, const QString& sub,
              QWidget* parent) {
  using namespace ui;
  auto* box = new QWidget(parent);
  box->setObjectName(key);
  // Reads the three texts as one phrase, for example "Fatigue 55, rising".
  box->setAccessibleName(label + QStringLiteral(" ") + value + QStringLiteral(", ") + sub);
  auto* l = homeLabel(label, QorType::captionStyle(QorColors::textMuted()), box, false);
  auto* v = new QorTextLine(value, box);
  QFont font = QorType::headingStyle().font;
  font.setWeight(QFont::ExtraBold);
  v->setTextFont(font);
  v->setTabular(true);
  v->setColor(color);
  v->setObjectName(key + QStringLiteral("-value"));
  auto* s = new QorTextLine(sub, box);
  s->setTextFont(QorType::captionStyle().font);
  s->setColor(&QorColors::textMuted);
  s->setObjectName(key + QStringLiteral("-sub"));
  Column{gap(2), l, v, s}.into(box);
  return box;
}

}  // namespace

FormProgressBar::FormProgressBar(double fraction, QWidget* parent)
    : QWidget(parent), fraction_(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0), grow_(this) {
  setFixedHeight(8);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The growth starts with the widget, so each rebuild() that makes a new bar plays it again.
  grow_.start(kGrow);
}

void FormProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  QColor track = QorColors::overlay();
  track.setAlphaF(0.08);
  p.setPen(Qt::NoPen);
  p.setBrush(track);
  p.drawRoundedRect(box, 4, 4);
  // A bar 200 px wide with fraction 0.5 is 40 px long when the growth stands at 0.4, and 100 px at
  // its end.
  const double w = box.width() * fraction_ * std::clamp(grow_.progress(), 0.0, 1.0);
  // With nothing to fill, the track drawn above is left on its own.
  if (w <= 0) return;
  p.setBrush(QorColors::primary());
  p.drawRoundedRect(QRectF(box.left(), box.top(), w, box.height()), 4, 4);
}

FormBars::FormBars(QList<double> series, QWidget* parent) : QWidget(parent), series_(std::move(series)), grow_(this) {
  setFixedHeight(48);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  grow_.start(kGrow);
}

void FormBars::paintEvent(QPaintEvent*) {
  if (series_.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The scale never falls below 10, so small values look small: if the largest is 5, its bar takes
  // half of its side. The floor also keeps the division below away from zero.
  double scale = 10;
  for (double v : series_)
    if (std::isfinite(v)) scale = std::max(scale, std::abs(v));
  const double t = std::clamp(grow_.progress(), 0.0, 1.0);
  const int n = int(series_.size());
  const double gapPx = 3;
  // Fourteen values in 200 px leave 200 - 39 = 161 px for the columns, 11.5 px each. The floor of
  // 1 px keeps the width positive when the gaps alone would use up the space; the bars then run
  // past the right edge.
  const double colWidth = std::max(1.0, (width() - gapPx * (n - 1)) / n);
  // One pixel is kept for the zero line: at a height of 48 each side gets 23.5 px.
  const double half = (height() - 1) / 2.0;
  const double zeroY = half;
  p.fillRect(QRectF(0, zeroY, width(), 1), QorColors::border());
  for (int i = 0; i < n; ++i) {
    const double v = series_[i];
    // A skipped value still keeps its column, because x comes from the index; the other bars do
    // not close up.
    if (!std::isfinite(v) || v == 0) continue;
    const double x = i * (colWidth + gapPx);
    // With a scale of 20, a value of -15 gives 0.75, or about 17.6 px of 23.5. The floor of 0.04
    // leaves nearly a pixel, so a tiny value, or a bar whose growth has just begun, can still be
    // seen.
    const double share = std::clamp(std::abs(v) / scale * t, 0.04, 1.0);
    const double h = share * half;
    // Exactly -10 is not yet a warning; training() uses the same limit for the colour of the Form
    // number, so the two must change together.
    QColor color = v >= -10 ? QorColors::primary() : QorColors::warning();
    // The last value of the series keeps its full strength and the earlier ones are drawn at half.
    if (i != n - 1) color.setAlphaF(color.alphaF() * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Positive bars end at the zero line and negative ones begin a pixel below its top, so neither
    // covers it.
    const QRectF bar = v > 0 ? QRectF(x, zeroY - h, colWidth, h) : QRectF(x, zeroY + 1, colWidth, h);
    p.drawRoundedRect(bar, 2, 2);
  }
}

// An empty reader stands for readCvAndTraining(). With no rider given, fetch() looks for one on
// each load, so the card follows a change of the signed-in user.
FormProgressCard::FormProgressCard(bool wide, QWidget* parent, CvReader read, std::optional<QString> rider)
    : QWidget(parent),
      wide_(wide),
      read_(read ? std::move(read) : CvReader(&readCvAndTraining)),
      rider_(std::move(rider)) {
  setObjectName(QStringLiteral("form-progress-card"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  revisit_ = new PageRevisit(this, [this] {
    if (revisit_->pageNeedsReload()) load();
  });
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { onCache(); });
  // Draws the placeholders first, so that something stands while the read waits. Both calls need
  // what is set up above: rebuild() adds to layout_, and fetch() marks revisit_.
  rebuild();
  load();
}

FormProgressCard::~FormProgressCard() = default;

QString FormProgressCard::trainingServiceName() {
  return QStringLiteral("Intervals.icu");
}

void FormProgressCard::setWide(bool wide) {
  // An unchanged width class must not rebuild, since that would replace all the tabs and restart
  // their bars.
  if (wide == wide_) return;
  wide_ = wide;
  rebuild();
}

void FormProgressCard::onCache() {
  // While the page is hidden a cache change starts no read; the revisit callback checks for
  // staleness when the page is shown again.
  if (revisit_->pageVisible()) load();
}

void FormProgressCard::load() {
  // The reader and the rider are copied into the coroutine, so fetch() does not need the card
  // itself until it has checked that it still exists.
  startDetached(fetch(QPointer<FormProgressCard>(this), read_, rider_, loads_.take()));
}

QCoro::Task<> FormProgressCard::fetch(QPointer<FormProgressCard> self, CvReader read, std::optional<QString> rider,
                                      LoadTicket ticket) {
  try {
    std::optional<QString> riderId = rider;
    // The rider is the one given, else the signed-in user, else the rider of the team context,
    // which is awaited only when the first two are absent.
    const std::optional<backend::User> user = riderId ? std::nullopt : SupabaseService::currentUser();
    if (user) {
      riderId = user->id;
    } else if (!riderId) {
      const std::optional<TeamContext> context = co_await TeamContextService::instance().load();
      if (context && !context->riderId.isEmpty()) riderId = context->riderId;
    }
    if (!self || !ticket.isNewest()) co_return;
    // Having no rider is not a failure: the card counts as loaded, so a card that holds no CV
    // shows its empty texts and not an endless placeholder.
    if (!riderId) {
      self->loaded_ = true;
      self->rebuild();
      co_return;
    }
    std::optional<RiderCv> cv = co_await read(*riderId);
    // A load started later owns the card; this answer is dropped.
    if (!self || !ticket.isNewest()) co_return;
    // An answer without a CV replaces an earlier CV, while a failed read keeps it.
    self->cv_ = std::move(cv);
    // Stored together with cv_, so the link to the full CV leads to the rider whose data is shown.
    self->riderId_ = riderId;
    self->loaded_ = true;
    self->failed_ = false;
    self->revisit_->markPageLoaded();
    self->rebuild();
  } catch (const std::exception& e) {
    // Logged before the ticket check, so the failure of a load that has been overtaken still
    // leaves a trace.
    qor::log(u"FormProgressCard", qor::errorText(e));
    if (!self || !ticket.isNewest()) co_return;
    // A failure is not data: the last cv stays; with none, the error row.
    self->loaded_ = true;
    if (!self->cv_) self->failed_ = true;
    self->rebuild();
  }
}

void FormProgressCard::push(const QString& route) {
  // Without a router for this widget the press does nothing.
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route));
}

QWidget* FormProgressCard::placeholder(const QString& label, QWidget* parent) {
  using namespace ui;
  auto* bars = new QWidget;
  Column{gap(QorSpace::s8), qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = 0.5, .height = 18, .radius = 4}, bars),
         qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = 0.8, .height = 14, .radius = 4}, bars)}
      .into(bars);
  return new QorSkeleton(bars, label, parent);
}

QWidget* FormProgressCard::failedRow(QWidget* parent) {
  QPointer<FormProgressCard> self(this);
  auto* row = new HomeLoadError(QStringLiteral("Could not load your form and progress."),
                                [self] {
                                  if (!self) return;
                                  // All the tabs show their own copy of this row from the same
                                  // flag, so one retry brings all of them back to placeholders.
                                  // The old card is only hidden and deleted later, which lets this
                                  // callback run on to load().
                                  self->failed_ = false;
                                  self->loaded_ = false;
                                  self->rebuild();
                                  self->load();
                                },
                                parent);
  row->setObjectName(QStringLiteral("form-load-error"));
  return row;
}

QWidget* FormProgressCard::training(QWidget* parent) {
  using namespace ui;
  // Tested before loaded_, because a failed read sets both; the other way round the failure would
  // pass for a rider without training data. The other tabs keep the same order.
  if (failed_) return failedRow(parent);
  if (!loaded_) return placeholder(QStringLiteral("Loading your training"), parent);
  // A missing CV and a CV whose training gives no reading both end in the prompt to connect the
  // service.
  const std::optional<TrainingRead> read = cv_ ? TrainingRead::of(cv_->training) : std::nullopt;
  auto* panel = new QWidget(parent);
  const QString service = trainingServiceName();
  if (!read) {
    auto* text = homeLabel(QStringLiteral("Connect ") + service +
                               QStringLiteral(" and your form, fitness and fatigue show here."),
                           QorType::bodyStyle(QorColors::textSecondary()), panel);
    text->setObjectName(QStringLiteral("form-training-empty"));
    auto* link = new RlLink(
        QStringLiteral("Connect ") + service, [this] { push(QStringLiteral("/onboarding/intervals")); }, std::nullopt,
        panel);
    link->setObjectName(QStringLiteral("form-training-connect"));
    Column{text, when(link != nullptr, align(link, Qt::AlignLeft))}.into(panel);
    return panel;
  }
  panel->setObjectName(QStringLiteral("form-training"));
  // Without a weekly change the sub-label names the measure instead of showing a change of 0.
  const QString fitnessSub =
      read->fitnessChange ? signedNumber(*read->fitnessChange) + QStringLiteral(" this week") : QStringLiteral("fitness (CTL)");
  const QString fatigueSub = read->fatigueTrend < 0   ? QStringLiteral("falling")
                             : read->fatigueTrend > 0 ? QStringLiteral("rising")
                                                      : QStringLiteral("steady");
  // The equal grow factors give each stat a third of the row. A form of -10 has the success colour
  // and -12 the warning colour.
  std::vector<Item> rows{Row{gap(QorSpace::s8),
                             grow(stat(QStringLiteral("form-stat-form"), QStringLiteral("Form"), signedNumber(read->form),
                                       read->form >= -10 ? QorColors::success() : QorColors::warning(),
                                       formZone(read->form), panel),
                                  1),
                             grow(stat(QStringLiteral("form-stat-fitness"), QStringLiteral("Fitness"),
                                       rounded(read->fitness), QorColors::textPrimary(), fitnessSub, panel),
                                  1),
                             grow(stat(QStringLiteral("form-stat-fatigue"), QStringLiteral("Fatigue"),
                                       rounded(read->fatigue), QorColors::textPrimary(), fatigueSub, panel),
                                  1)}};
  const QList<double> series = formSeries(cv_->training);
  // A single value has nothing to be compared with, so the bars are left out together with the
  // space above them.
  if (series.size() >= 2) {
    auto* bars = new FormBars(series, panel);
    bars->setObjectName(QStringLiteral("form-bars"));
    bars->setAccessibleName(QString());
    rows.push_back(Space{QorSpace::s16});
    rows.push_back(bars);
  }
  rows.push_back(Space{QorSpace::s8});
  rows.push_back(homeLabel(QStringLiteral("Form, last 14 days · from ") + service,
                           QorType::captionStyle(QorColors::textMuted()), panel));
  Column{rows}.into(panel);
  return panel;
}

QWidget* FormProgressCard::milestones(QWidget* parent) {
  using namespace ui;
  if (failed_) return failedRow(parent);
  if (!loaded_) return placeholder(QStringLiteral("Loading your milestones"), parent);
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("form-milestones"));
  if (!cv_) {
    Column{homeLabel(QStringLiteral("Your milestones show here once you race."),
                     QorType::bodyStyle(QorColors::textSecondary()), panel)}
        .into(panel);
    return panel;
  }
  std::vector<Item> rows;
  // Nothing returned here means no race milestone is left, which has its own text in place of the
  // count and bar.
  if (const std::optional<RaceMilestone> next = nextRaceMilestone(*cv_)) {
    auto* label = homeLabel(QStringLiteral("Next: ") + next->label, QorType::headingStyle(QorColors::textPrimary(), 800),
                            panel, false);
    auto* count = new QorTextLine(QString::number(next->current) + QStringLiteral(" of ") + QString::number(next->target),
                                  panel);
    count->setTabular(true);
    count->setColor(&QorColors::textSecondary);
    count->setObjectName(QStringLiteral("form-milestone-count"));
    // 7 of 10 gives 0.7; the casts matter because whole numbers would divide to 0. A target of 0
    // is caught first and draws an empty bar.
    auto* bar = new FormProgressBar(next->target == 0 ? 0.0 : double(next->current) / double(next->target), panel);
    bar->setObjectName(QStringLiteral("form-milestone-progress"));
    rows.push_back(Row{gap(QorSpace::s8), grow(label, 1), align(count, Qt::AlignVCenter)});
    rows.push_back(Space{QorSpace::s8});
    rows.push_back(bar);
    rows.push_back(Space{QorSpace::s16});
  } else {
    rows.push_back(homeLabel(QStringLiteral("Both race milestones done. More arrive with a later update."),
                             QorType::bodyStyle(QorColors::textSecondary()), panel));
    rows.push_back(Space{QorSpace::s8});
  }
  const std::optional<CvMilestone> latest = latestMilestone(*cv_);
  // The date is read without a check, so latestMilestone() has to return only milestones that have
  // one.
  const QString latestText = latest ? QStringLiteral("Latest: ") + latest->label() + QStringLiteral(" · ") +
                                          rlDay(*latest->achievedAt)
                                    : QStringLiteral("No milestone yet");
  auto* line = new RlStatusLine(latestText, QorColors::textSecondary(), icon::medal, std::nullopt, panel);
  line->setObjectName(QStringLiteral("form-milestone-latest"));
  rows.push_back(line);
  if (riderId_) {
    const QString route = QStringLiteral("/rider/") + routing::RouteLocation::encodePathSegment(*riderId_) +
                          QStringLiteral("/cv");
    auto* link = new RlLink(QStringLiteral("All milestones in your CV"), [this, route] { push(route); }, std::nullopt,
                            panel);
    link->setObjectName(QStringLiteral("form-milestones-cv"));
    rows.push_back(align(link, Qt::AlignLeft));
  }
  Column{rows}.into(panel);
  return panel;
}

QWidget* FormProgressCard::lastRace(QWidget* parent) {
  using namespace ui;
  if (failed_) return failedRow(parent);
  if (!loaded_) return placeholder(QStringLiteral("Loading your last race"), parent);
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("form-last-race"));
  const std::optional<CvStageResult> result = latestResult(cv_);
  if (!result) {
    auto* empty = homeLabel(QStringLiteral("No League race yet: your first result shows here."),
                            QorType::bodyStyle(QorColors::textSecondary()), panel);
    empty->setObjectName(QStringLiteral("form-last-race-empty"));
    Column{empty}.into(panel);
    return panel;
  }
  std::vector<Item> row;
  // The place in the division goes first: a divisionPosition of 3 with a finishPosition of 12
  // shows 3. With neither, the place and its gap are left out and the text takes the whole row.
  const std::optional<qint64> place = result->divisionPosition ? result->divisionPosition : result->finishPosition;
  if (place) {
    auto* placeLine = new QorTextLine(ordinal(*place), panel);
    placeLine->setTextFont(QorType::titleStyle().font);
    placeLine->setTabular(true);
    placeLine->setColor(&QorColors::textPrimary);
    placeLine->setObjectName(QStringLiteral("form-last-race-place"));
    row.push_back(align(placeLine, Qt::AlignVCenter));
    row.push_back(Space{QorSpace::s16});
  }
  QStringList first{cvStageLabel(*result)};
  // The name is added only beside a stage number; otherwise cvStageLabel() alone stands for the
  // stage.
  if (result->stageNumber && result->name) first << *result->name;
  // Read without a check, so latestResult() has to pick a result that has a race date.
  first << rlDay(*result->raceDate);
  QStringList second;
  // Absent parts are never added to the list, so join() leaves no stray separators: points of 24
  // without a division, in a jersey, read "24 pts · in a jersey".
  if (result->points) second << QString::number(*result->points) + QStringLiteral(" pts");
  if (result->division) second << *result->division;
  if (!result->jerseys.isEmpty()) second << QStringLiteral("in a jersey");
  auto* line1 = homeLabel(first.join(QStringLiteral(" · ")), QorType::bodyStyle(QorColors::textPrimary(), 700), panel);
  line1->setObjectName(QStringLiteral("form-last-race-title"));
  auto* line2 = homeLabel(second.join(QStringLiteral(" · ")), QorType::captionStyle(QorColors::textMuted()), panel);
  // Caps the details at two lines, whatever their length: a line spacing of 15 px gives 31 px,
  // with one pixel to spare.
  line2->setMaximumHeight(line2->fontMetrics().lineSpacing() * 2 + 1);
  row.push_back(grow(Column{line1, line2}, 1));
  const QString route = QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(result->stageId) +
                        QStringLiteral("/your-race");
  auto* link = new RlLink(QStringLiteral("Your race page"), [this, route] { push(route); }, std::nullopt, panel);
  link->setObjectName(QStringLiteral("form-last-race-open"));
  Column{Row{row}, align(link, Qt::AlignLeft)}.into(panel);
  return panel;
}

void FormProgressCard::rebuild() {
  // Read before the old card goes, so a reload or a change of width leaves the reader on the same
  // tab. The first build starts at 0.
  const int selected = card_ ? card_->selectedIndex() : 0;
  if (card_) {
    // Deletion waits for the event loop, so the old card is hidden now or both would show for a
    // moment. It cannot be deleted at once, as a retry is called from inside it.
    card_->hide();
    card_->deleteLater();
  }
  QorTabbedCard::Options options;
  options.statusInline = wide_;
  options.title = QStringLiteral("Form & progress");
  options.icon = icon::fitness;
  // After a failure there is no CV to judge, so the header goes without a status.
  if (!failed_) {
    if (const std::optional<FormStatus> status = formHeaderStatus(cv_, loaded_)) {
      options.status = status->text;
      options.statusColor = toneColor(status->tone);
    }
  }
  options.initialIndex = selected;
  std::vector<QorCardTab> tabs;
  // Every tab is built on each rebuild, not just the selected one, so none is left showing an
  // earlier state.
  tabs.push_back(QorCardTab{QStringLiteral("Training"), training(nullptr), QStringLiteral("form-tab-training")});
  tabs.push_back(QorCardTab{QStringLiteral("Milestones"), milestones(nullptr), QStringLiteral("form-tab-milestones")});
  tabs.push_back(QorCardTab{QStringLiteral("Last race"), lastRace(nullptr), QStringLiteral("form-tab-last-race")});
  auto* card = new QorTabbedCard(std::move(options), std::move(tabs), this);
  card->setObjectName(QStringLiteral("rider-form-progress"));
  card_ = card;
  layout_->addWidget(card);
  // A child created after its parent is on screen starts hidden, so it is shown explicitly, in the
  // same step that hid the old card.
  card->show();
}

}  // namespace qor
