/*
 * Shows how far the season has come, as a small painted block or as a full card. rebuild() throws
 * the current form away and builds a new one whenever the season progress or the league settings
 * notify, so the inner widgets need no update path. The static text methods turn a progress value
 * into words through situationOf(), which keeps the forms and the accessible name in agreement. In
 * the stage row, painting and tap areas share one slot arithmetic, and taps leave through
 * stageOpener(), which does nothing until it is set.
 */
#include "app/core/shell/season_progress_bar.h"

#include "app/core/league/league_settings_service.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/season_rider.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QColor yellow() {
  return QorColors::legible(QorColors::jerseyYellow());
}

QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  line->setTabular(true);
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

QFont eyebrowFont(int px = 12) {
  QFont font = QorType::font(px, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return font;
}

// A rounded pill in a colour: its colour at 12 % as fill, at 35 % as a 1 px
// border, and the label (12 px) in the colour; an optional 6 px dot first.
class BarPill : public QWidget {
 public:
  BarPill(QString label, QColor color, bool dot, const QString& key)
      : label_(std::move(label)), color_(color), dot_(dot) {
    setObjectName(key);
    setAccessibleName(label_);
    // Fixed in both directions, so a layout keeps the pill at its hint instead of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  const QString& label() const { return label_; }
  QSize sizeHint() const override {
    const QFontMetrics metrics(eyebrowFont());
    // Must match the offsets in paintEvent: 10 px on the left, 12 for the dot (6 px wide, 6 px
    // gap), the text, 10 on the right. A 100 px label with a dot gives 132 px, without one 120.
    return {10 + (dot_ ? 12 : 0) + metrics.horizontalAdvance(label_) + 10, metrics.height() + 8};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // Half a pixel in on each side, so the 1 px border lies on whole pixels and is not cut off at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height gives round ends; the cap of 20 only matters for a box taller than 40 px.
    pill.addRoundedRect(box, std::min(20.0, box.height() / 2), std::min(20.0, box.height() / 2));
    p.fillPath(pill, qorWithOpacity(color_, 0.12));
    p.setPen(QPen(qorWithOpacity(color_, 0.35), 1));
    p.drawPath(pill);
    double x = 10;
    if (dot_) {
      p.setPen(Qt::NoPen);
      p.setBrush(color_);
      p.drawEllipse(QRectF(x, height() / 2.0 - 3, 6, 6));
      x += 12;
    }
    p.setPen(color_);
    p.setFont(eyebrowFont());
    // The text box ends 8 px from the right although the hint reserves 10, which leaves 2 px of
    // slack against clipping the last letter.
    p.drawText(QRectF(x, 0, width() - x - 8, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
  }

 private:
  QString label_;
  QColor color_;
  bool dot_;
};

// The transfer window's pill once the settings have loaded; none before.
QWidget* transferWindowPill() {
  const LeagueSettings& settings = LeagueSettingsService::instance().settings().value();
  // Callers have to expect null: before the settings are loaded, neither open nor closed can be
  // told.
  if (!settings.loaded) return nullptr;
  const bool open = settings.transferWindowOpen;
  return new BarPill(open ? QStringLiteral("TRANSFER WINDOW OPEN") : QStringLiteral("TRANSFER WINDOW CLOSED"),
                     QorColors::legible(open ? QorColors::success() : QorColors::error()), true,
                     QStringLiteral("season-bar-transfer"));
}

// The card behind the full form.
class BarCard : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), qorCardDecoration());
  }
};

// The compact form's first line, painted: the title in capitals and the
// status at the right. The backdrop under the sidebar repaints small parts
// of it every frame: the text is laid out only when a repaint reaches it.
class CompactLine : public QWidget {
 public:
  CompactLine() {
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!event->region().intersects(rect().adjusted(-6, -6, 6, 6))) return;
    const SeasonProgress& progress = seasonProgressNotifier().value();
    QPainter p(this);
    const QFont font = eyebrowFont(12);
    p.setFont(font);
    const QString status = SeasonProgressBar::statusText(progress);
    const QFontMetrics metrics(font);
    // The status is measured first and keeps its full width plus an 8 px gap; the title is elided
    // into what is left. For a 200 px line and a 40 px status the title gets 152 px, and without a
    // status all 200.
    const int statusWidth = status.isEmpty() ? 0 : metrics.horizontalAdvance(status) + 8;
    p.setPen(QorColors::textSecondary());
    p.drawText(rect().adjusted(0, 0, -statusWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(progress.title.toUpper(), Qt::ElideRight, width() - statusWidth));
    p.setPen(progress.isPaused ? QorColors::accent() : yellow());
    p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, status);
  }
};

// A stage slot's tap area: hover ink, announced as a button.
class StageSlotButton : public QAbstractButton {
 public:
  StageSlotButton(int stage, bool numbers, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("season-stage-") + QString::number(stage));
    setCursor(Qt::PointingHandCursor);
    // Focus comes by Tab but not by click, so the focus ink does not stay behind after a mouse
    // press.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint on enter and leave; paintEvent reads underMouse() and would otherwise show
    // a stale state.
    setAttribute(Qt::WA_Hover);
    if (numbers) {
      const QString label = QStringLiteral("Stage ") + QString::number(stage);
      setAccessibleName(label);
      setPlainToolTip(this, label);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!underMouse() && !hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ink;
    ink.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(ink, qorWithOpacity(QorColors::primary(), 0.07));
  }
};

}  // namespace

// ---- the dots

StageDotsPainter::DotState StageDotsPainter::stateOf(int stage) const {
  if (stage < currentStage) return DotState::done;
  if (stage == currentStage) return DotState::current;
  return DotState::upcoming;
}

// Stages count from 1. The n - 1 connectors are taken off the width and the rest is shared
// equally: with 5 stages, four connectors go off, each slot gets a fifth of the remainder, and
// stage 3 starts after two slots and two connectors.
QRectF StageDotsPainter::slot(int stage, double width, double height) const {
  // Keeps the division below defined when there are no stages.
  const int n = std::max(totalStages, 1);
  // In a row too narrow for its connectors the slots become zero wide, not negative.
  const double w = std::max(0.0, (width - kConnector * (n - 1)) / n);
  return {(stage - 1) * (w + kConnector), 0, w, height};
}

void StageDotsPainter::paint(QPainter& p, double width, double top) const {
  if (totalStages < 1) return;
  p.setRenderHint(QPainter::Antialiasing);
  const QColor gold = yellow();
  for (int i = 1; i <= totalStages; ++i) {
    // Only the horizontal extent of the slot is used here, so the height passed is 0; the vertical
    // position comes from `top`.
    const QRectF s = slot(i, width, 0);
    const QPointF c(s.center().x(), top + dotSize / 2);
    const double r = dotSize / 2;
    switch (stateOf(i)) {
      case DotState::done:
        p.setPen(QPen(gold, 1));
        p.setBrush(gold);
        // The pen adds half its width outside the ellipse, so the radius is reduced by that half
        // and every state ends at the same outer size. For a 12 px dot that is 5.5 + 0.5 here and
        // 5 + 1 for the current stage, both 6.
        p.drawEllipse(c, r - 0.5, r - 0.5);
        break;
      case DotState::current:
        // The glow: the colour at 35 %, blurred about 6 px and spread 1 px.
        for (int ring = 4; ring >= 1; --ring) {
          p.setPen(Qt::NoPen);
          p.setBrush(qorWithOpacity(gold, 0.35 / (ring + 1)));
          // Four stacked discs stand in for a blur, the widest and faintest first. For a 12 px dot
          // they run from radius 13 at 7 % down to radius 8.5 at 17.5 %, and since they overlap,
          // the glow grows denser towards the dot.
          p.drawEllipse(c, r + 1 + ring * 1.5, r + 1 + ring * 1.5);
        }
        p.setPen(QPen(gold, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r - 1, r - 1);
        break;
      case DotState::upcoming:
        p.setPen(QPen(QorColors::border(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r - 0.5, r - 0.5);
        break;
    }
    if (numbers) {
      const bool current = i == currentStage;
      p.setFont(QorType::font(12, current ? 800 : 500));
      p.setPen(current ? gold : QorColors::textMuted());
      // The label box reaches 4 px past the slot on both sides, so a two-digit number still has
      // room in a narrow slot.
      p.drawText(QRectF(s.left() - 4, top + dotSize + 4, s.width() + 8, 16), Qt::AlignHCenter | Qt::AlignTop,
                 QString::number(i));
    }
    if (i < totalStages) {
      // The connector after stage i counts as ridden once the current stage lies beyond i: at
      // stage 3 those after 1 and 2 are gold, the one after 3 is not.
      const bool done = i < currentStage;
      p.setOpacity(0.6);
      p.fillRect(QRectF(s.right(), top + dotSize / 2 - 1, kConnector, 2), done ? gold : QorColors::border());
      // Opacity stays set on the painter, so it has to go back to 1 before the next stage's dot is
      // drawn.
      p.setOpacity(1);
    }
  }
}

StageDotsRow::StageDotsRow(StageDotsPainter dots, QStringList stageIds, std::optional<QString> riderKey, double top,
                           QWidget* parent)
    : QWidget(parent), dots_(dots), stageIds_(std::move(stageIds)), riderKey_(std::move(riderKey)), top_(top) {
  setObjectName(QStringLiteral("season-stage-dots"));
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // sizeHint() reads dots_ and top_, so this has to come after their initialisation.
  setFixedHeight(sizeHint().height());
  for (int i = 1; i <= dots_.totalStages; ++i) {
    if (i > stageIds_.size() || stageIds_[i - 1].isEmpty()) {
      // A stage without an id gets a null entry rather than none, so that slots_[i] always belongs
      // to stage i + 1; resizeEvent counts on that.
      slots_.append(nullptr);
      continue;
    }
    auto* button = new StageSlotButton(i, dots_.numbers, this);
    const QString id = stageIds_[i - 1];
    connect(button, &QAbstractButton::clicked, this, [this, id] {
      // The opener is looked up at the click, not when the row is built, so one set later still
      // takes effect. The id is captured by value and does not depend on the progress object.
      if (SeasonProgressBar::stageOpener()) SeasonProgressBar::stageOpener()(this, id);
    });
    slots_.append(button);
  }
}

QSize StageDotsRow::sizeHint() const {
  const double body = dots_.numbers ? dots_.dotSize + 4 + 16 : dots_.dotSize;
  // Two shapes occur: the full form in play gives 22 + (12 + 4 + 16) + 4 = 58 px, the compact one
  // 0 + 6 + 2 = 8 px. The 4 and 16 repeat the label offset and height used in
  // StageDotsPainter::paint and have to change with them.
  return {200, int(std::ceil(top_ + body + (dots_.numbers ? 4 : 2)))};
}

QSize StageDotsRow::minimumSizeHint() const {
  // No minimum width: the slots shrink with the row, so it never forces the window wider.
  return {0, sizeHint().height()};
}

void StageDotsRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (int i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]) continue;
    const QRectF s = dots_.slot(i + 1, width(), 0);
    // The tap area begins 4 px above the dots and runs to the bottom of the row, leaving the
    // rider's space out. With top_ at 22 in a 58 px row it covers 18 to 58; with top_ at 0 it is
    // clamped to the full height.
    slots_[i]->setGeometry(QRectF(s.left(), std::max(0.0, top_ - 4), s.width(), height() - std::max(0.0, top_ - 4))
                               .toAlignedRect());
  }
  placeRider();
}

void StageDotsRow::placeRider() {
  // No rider without a key, with a current stage outside 1 to totalStages, or before the row has a
  // width to place it in.
  if (!riderKey_ || dots_.currentStage < 1 || dots_.currentStage > dots_.totalStages || width() <= 0) return;
  // The rider is built for one width, so it is replaced only when the width changes; other resizes
  // keep the one that is there.
  if (rider_ && riderWidth_ == width()) return;
  // Resizes also come from inside Qt's own walks over every widget (a style
  // or palette change polishes and lays out each one in turn); deleting
  // there leaves that walk a dead widget, so the old rider only leaves now.
  if (rider_) {
    rider_->hide();
    // Leaves the row at once, so the old rider is no longer among its children when the new one is
    // added; only its destruction waits for the event loop.
    rider_->setParent(nullptr);
    rider_->deleteLater();
  }
  riderWidth_ = width();
  rider_ = new SeasonRider(*riderKey_, dots_.currentStage, dots_.totalStages, width(), this);
  rider_->setObjectName(QStringLiteral("season-bar-rider"));
  // Its lower edge ends about 2 px above the dots; floor and ceil round outwards to whole pixels.
  rider_->setGeometry(0, int(std::floor(top_ - 2 - SeasonRider::kHeight)), width(), int(std::ceil(SeasonRider::kHeight)));
  rider_->show();
}

void StageDotsRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  dots_.paint(p, width(), top_);
}

// ---- the bar

SeasonProgressBar::StageOpener& SeasonProgressBar::stageOpener() {
  // Shared by every bar and returned by reference, so assigning to the result installs the
  // handler.
  static StageOpener opener;
  return opener;
}

SeasonProgressBar::Situation SeasonProgressBar::situationOf(const SeasonProgress& progress) {
  // The order decides: a pause wins over whatever phase the season is in, and a phase not named
  // below counts as in play.
  if (progress.isPaused) return Situation::paused;
  if (progress.phase == LeagueSeasonPhase::preparing || progress.phase == LeagueSeasonPhase::building)
    return Situation::preSeason;
  if (progress.phase == LeagueSeasonPhase::completed) return Situation::completed;
  return Situation::inPlay;
}

QString SeasonProgressBar::stageLabel(const SeasonProgress& progress) {
  switch (situationOf(progress)) {
    case Situation::paused:
      return QStringLiteral("Paused");
    case Situation::completed:
      return QStringLiteral("Final standings");
    case Situation::preSeason: {
      // Pre-season without a scheduled first stage still gets a label, just without a date.
      if (!progress.nextStageAt) return QStringLiteral("Pre-season");
      // The day is read after the conversion to local time, so a start close to midnight shows the
      // date the user's own clock will have.
      const QDate day = progress.nextStageAt->toLocalTime().date();
      return QStringLiteral("Pre-season · first race %1 %2 %3")
          .arg(weekdayAbbreviation(day.dayOfWeek()))
          .arg(day.day())
          .arg(monthAbbreviation(day.month()));
    }
    case Situation::inPlay:
      break;
  }
  return QStringLiteral("Stage %1 of %2").arg(progress.currentStage).arg(progress.totalStages);
}

QString SeasonProgressBar::statusText(const SeasonProgress& progress) {
  // The empty text makes CompactLine reserve no width for a status.
  if (progress.isEmpty) return {};
  switch (situationOf(progress)) {
    case Situation::paused:
      return QStringLiteral("PAUSED");
    case Situation::preSeason:
      return QStringLiteral("PRE-SEASON");
    case Situation::completed:
      return QStringLiteral("FINAL");
    case Situation::inPlay:
      break;
  }
  return QStringLiteral("%1/%2").arg(progress.currentStage).arg(progress.totalStages);
}

std::optional<QString> SeasonProgressBar::countdownText(const SeasonProgress& progress) {
  if (progress.isPaused) return std::nullopt;
  const int days = progress.daysUntilNextStage();
  // A missing date and a day already past both give no countdown. Zero days reads "Stage day";
  // three days reads "First race in 3 d" before the season and "Next stage in 3 d" otherwise.
  if (!progress.nextStageAt || days < 0) return std::nullopt;
  if (days == 0) return QStringLiteral("Stage day");
  const QString what = situationOf(progress) == Situation::preSeason ? QStringLiteral("First race in %1 d")
                                                                     : QStringLiteral("Next stage in %1 d");
  return what.arg(days);
}

SeasonProgressBar::SeasonProgressBar(bool compact, QWidget* parent) : QWidget(parent), compact_(compact) {
  setObjectName(compact_ ? QStringLiteral("season-progress-bar") : QStringLiteral("season-bar"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&seasonProgressNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  // The settings matter as well as the progress: the transfer pill and the wording for seasons on
  // hold are read from them during a rebuild.
  connect(&LeagueSettingsService::instance().settings(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void SeasonProgressBar::rebuild() {
  using namespace ui;
  const SeasonProgress& progress = seasonProgressNotifier().value();
  if (content_) {
    // Later: a slot's tap may be what changed the progress.
    content_->hide();
    // Taking the old content out of the parent also removes it from the layout, so the new content
    // is the only item there.
    content_->setParent(nullptr);
    content_->deleteLater();
    content_ = nullptr;
  }
  const bool onHold = LeagueSettingsService::instance().settings().value().seasonsOnHold;
  // Tested before isEmpty, because "No season running" may only be said once a read has actually
  // answered.
  if (!progress.isKnown) {
    // Nothing read yet (or the reads failed): no season is told of, not even "none".
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("season-bar-unknown"));
  } else if (progress.isEmpty) {
    if (compact_) {
      auto* none = textLine((onHold ? QStringLiteral("Seasons paused") : QStringLiteral("No season running")).toUpper(),
                            eyebrowFont(), &QorColors::textSecondary);
      content_ = new QWidget(this);
      content_->setObjectName(QStringLiteral("season-bar-none-compact"));
      Column{padding(12, 8, 12, 8), none}.into(content_);
    } else {
      content_ = noSeasonForm();
    }
  } else if (compact_) {
    content_ = new QWidget(this);
    // The compact row has 6 px dots, no numbers and no rider; its top of 0 therefore reserves no
    // space above the dots.
    Column{padding(12, 8, 12, 8), new CompactLine, Space{6},
           new StageDotsRow(StageDotsPainter{progress.currentStage, progress.totalStages, 6, false},
                            progress.stageIds, std::nullopt, 0)}
        .into(content_);
  } else {
    content_ = fullForm(progress);
  }
  setAccessibleName(progress.isEmpty ? QString() : progress.title + QStringLiteral(" ") + stageLabel(progress));
  layout()->addWidget(content_);
  updateGeometry();
}

QWidget* SeasonProgressBar::fullForm(const SeasonProgress& progress) {
  using namespace ui;
  const Situation situation = situationOf(progress);
  const bool inPlay = situation == Situation::inPlay;
  auto* card = new BarCard;
  std::vector<Item> pills{
      textLine(QStringLiteral("SEASON PROGRESS"), eyebrowFont(), &QorColors::textSecondary, QStringLiteral("season-bar-eyebrow"))};
  // The paused pill and the countdown never appear together, since countdownText() returns nothing
  // during a pause; the transfer pill is left out then too.
  if (situation == Situation::paused)
    pills.push_back(new BarPill(QStringLiteral("SEASON PAUSED"), QorColors::accent(), false,
                                QStringLiteral("season-bar-paused-pill")));
  if (const std::optional<QString> countdown = countdownText(progress))
    pills.push_back(new BarPill(*countdown, yellow(), false, QStringLiteral("season-bar-countdown")));
  if (situation != Situation::paused) {
    if (QWidget* transfer = transferWindowPill()) pills.push_back(transfer);
  }
  auto* title = textLine(progress.title, QorType::font(20, 800), &QorColors::textPrimary, QStringLiteral("season-bar-title"));
  std::vector<Item> titleRow{title};
  // In play the stage label sits beside the title on the same line; in the other situations it is
  // a phrase of its own and goes on a separate line below.
  if (inPlay) {
    titleRow.push_back(Space{10});
    titleRow.push_back(align(textLine(stageLabel(progress), QorType::font(14, 700), yellow, QStringLiteral("season-bar-stage")),
                             Qt::AlignBottom));
  }
  titleRow.push_back(Stretch{});
  std::vector<Item> column{padding(18, 14, 18, 16), Wrap{gap(8, 8), pills}, Space{10}, Row{titleRow}};
  if (!inPlay) {
    column.push_back(Space{2});
    column.push_back(textLine(stageLabel(progress), QorType::font(14, 700),
                              situation == Situation::paused ? std::function<QColor()>(&QorColors::textSecondary)
                                                             : std::function<QColor()>(yellow),
                              QStringLiteral("season-bar-phase")));
  }
  // In play the rider rides in the 22 px above the dots.
  column.push_back(Space{inPlay ? 0 : 14});
  // A season without stages gets no row at all. The rider is passed only in play, keyed by the
  // season's title, together with the 22 px the row needs above its dots; otherwise the row starts
  // directly at the dots.
  if (progress.totalStages >= 1)
    column.push_back(new StageDotsRow(StageDotsPainter{progress.currentStage, progress.totalStages, 12, true},
                                      progress.stageIds, inPlay ? std::optional<QString>(progress.title) : std::nullopt,
                                      inPlay ? 22 : 0));
  if (situation == Situation::paused) {
    QorTextStyle pausedStyle = QorType::bodyStyle(QorColors::textPrimary(), 800);
    pausedStyle.font.setPixelSize(14);
    column.push_back(Space{12});
    column.push_back(qorFlowLabel(QStringLiteral("Season paused \u2014 Qorvane Dizuro is in development"), pausedStyle,
                                  QStringLiteral("season-bar-paused")));
    column.push_back(Space{4});
    column.push_back(qorFlowLabel(seasonPausedDetail(), QorType::captionStyle(QorColors::textSecondary()),
                                  QStringLiteral("season-bar-paused-detail")));
  }
  Column{column}.into(card);
  return card;
}

QWidget* SeasonProgressBar::noSeasonForm() {
  using namespace ui;
  const LeagueSettings& settings = LeagueSettingsService::instance().settings().value();
  const bool onHold = settings.seasonsOnHold;
  auto* card = new BarCard;
  card->setObjectName(QStringLiteral("season-bar-none"));
  std::vector<Item> pills{textLine(QStringLiteral("SEASON"), eyebrowFont(), &QorColors::textSecondary)};
  // With no season running only an open window is worth a pill, so the closed one never shows
  // here. Testing `loaded` also ensures that transferWindowPill() does not return null into the
  // list.
  if (settings.loaded && settings.transferWindowOpen && !onHold) pills.push_back(transferWindowPill());
  auto* title = textLine(onHold ? QStringLiteral("Seasons are paused") : QStringLiteral("No season running"),
                         QorType::font(20, 800), &QorColors::textPrimary, QStringLiteral("season-bar-none-title"));
  auto* detail = qorFlowLabel(onHold ? seasonPausedDetail()
                                     : QStringLiteral("The next season has not been scheduled yet. League news announces it."),
                              QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("season-bar-none-detail"));
  Column{padding(18, 14, 18, 16), Wrap{gap(8, 8), pills}, Space{10}, title, Space{4}, detail}.into(card);
  return card;
}

}  // namespace qor
