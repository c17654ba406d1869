/*
 * Builds the stage page's header: a dark panel with the stage's name, facts and the user's own
 * part, above a status card with the timeline, links and the user's details. rebuild() makes both
 * anew from data_, my_ and the current time, and runs on new data, a palette change, each minute's
 * tick and around an answer. my_ starts as the loaded status; answer() and more() replace it until
 * setData() brings the next one. busy_ keeps the answer buttons disabled while an answer is being
 * sent. The Zwift line outlives each body by waiting in the hidden park_ between builds.
 */
#include "app/features/stage_page/views/header/stage_header.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_pop.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/stage_title.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/views/zwift_readiness_line.h"
#include "app/features/home/home_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/stage_page/views/header/stage_header_text.h"
#include "app/features/stage_page/views/timeline/stage_timeline_view.h"
#include "app/features/standings/standings_api.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The glass panel keeps its look in both palettes.
const QColor kGlassFill = QColor::fromRgba(0xE6101418);
// The first byte is the alpha: these colours are opaque, while the fill's 0xE6 is 230 of 255, so
// about 90 %.
const QColor kGold = QColor::fromRgba(0xFFE8B931);
const QColor kGlassText = QColor::fromRgba(0xFFF4F6F8);
const QColor kGlassIcon = QColor::fromRgba(0xFFB4BCC6);

// Glyph code points for the icon drawing. StageChip treats 0 as "no icon", so a real icon can
// never be 0.
constexpr char16_t kClock = 0xE8B5;
constexpr char16_t kGlobe = 0xE80B;
constexpr char16_t kRuler = 0xE41C;
constexpr char16_t kLandscape = 0xE3F7;
constexpr char16_t kCheckCircle = 0xE86C;
constexpr char16_t kCancel = 0xE5C9;
constexpr char16_t kQuestion = 0xE8FD;
constexpr char16_t kNote = 0xE745;
constexpr char16_t kBike = 0xE52F;
constexpr char16_t kOpenNew = 0xE89E;
constexpr char16_t kEventBusy = 0xE615;
constexpr char16_t kNumbered = 0xE242;

// Replaces the alpha rather than scaling it, so a colour that is already translucent ends up at
// exactly the given value.
QColor faded(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

// Plain text format matters here: notes, team names and cancel reasons pass through, and any
// markup in them must show as typed instead of being rendered.
QLabel* text(const QString& s, int px, const QColor& color, int weight = 400, const QString& key = {},
             bool wrap = true) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setText(s);
  label->setWordWrap(wrap);
  QorTextStyle style = QorType::bodyStyle(color, weight);
  style.font.setPixelSize(px);
  style.applyTo(label);
  // An unwrapped label would otherwise demand its full text width and push its row wider. With
  // Ignored it takes whatever width the row leaves.
  if (!wrap) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

// A rounded box in its colour at 12 % with a 35 % border, an optional icon
// and heavy 12 px text in the colour's legible tone.
class StageChip : public QWidget {
 public:
  // The widget paints its own text, so the accessible name is what a screen reader gets. The font
  // is kept in a field so that sizeHint() measures with the same weight and letter spacing that
  // paintEvent() draws with.
  StageChip(const QString& label, const QColor& color, char16_t icon, const QString& key)
      : label_(label), color_(color), icon_(icon) {
    setObjectName(key);
    setAccessibleName(label);
    QFont f = QorType::font(12, 800);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    font_ = f;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QString label() const { return label_; }
  QSize sizeHint() const override {
    // Must agree with the offsets in paintEvent(). A 50 px label with an icon gives 50 + 20 + 18 =
    // 88; the text then starts at 28 and has 88 - 28 - 8 = 52 px, enough for the label.
    const int w = QFontMetrics(font_).horizontalAdvance(label_) + 20 + (icon_ ? 18 : 0);
    return QSize(w, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(faded(color_, 0.35), 1));
    p.setBrush(faded(color_, 0.12));
    // The half pixel inset puts the 1 px border on whole pixels and keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    int x = 10;
    if (icon_) {
      drawMaterialIcon(p, QRectF(x, 5, 14, 14), icon_, 14, color_);
      // The icon's 14 px plus a gap of 4, the same 18 that sizeHint() adds.
      x += 18;
    }
    p.setFont(font_);
    p.setPen(QorColors::legible(color_));
    p.drawText(QRect(x, 0, width() - x - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
  }

 private:
  QString label_;
  QColor color_;
  char16_t icon_;
  QFont font_;
};

// The dark panel: fixed fill, 12 corners, a gold edge on the left.
class GlassPanel : public QWidget {
 public:
  GlassPanel() { setObjectName(QStringLiteral("stage-header-glass")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    // The clip has to be set before the fills, so that the square-edged gold strip follows the
    // panel's rounded corners.
    p.setClipPath(clip);
    p.fillRect(rect(), kGlassFill);
    p.fillRect(QRect(0, 0, 4, height()), kGold);
  }
};

// The part box on the glass: 5 % white, 8 corners.
class PartBox : public QWidget {
 public:
  PartBox() { setObjectName(QStringLiteral("stage-my-part")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 13));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
  }
};

// The standard card around the status.
class StatusCard : public QWidget {
 public:
  StatusCard() { setObjectName(QStringLiteral("stage-header-status")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration look = qorCardDecoration(false, QorColors::surface());
    look.shadowColor = Qt::transparent;
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
  }
};

// The cancelled note: error at 8 %, bordered at 30 %.
class CancelledNote : public QWidget {
 public:
  explicit CancelledNote(const std::optional<QString>& reason) {
    setObjectName(QStringLiteral("stage-cancelled-note"));
    // A reason made only of spaces counts as none and gets the general sentence. "Storm" gives
    // "This stage was cancelled: Storm. It will not be raced or scored."
    const QString trimmed = reason.value_or(QString()).trimmed();
    const QString line = trimmed.isEmpty()
                             ? QStringLiteral("This stage was cancelled. It will not be raced or scored.")
                             : QStringLiteral("This stage was cancelled: ") + trimmed +
                                   QStringLiteral(". It will not be raced or scored.");
    using namespace ui;
    Column{padding(12), text(line, 14, QorColors::textPrimary())}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(faded(QorColors::error(), 0.30), 1));
    p.setBrush(faded(QorColors::error(), 0.08));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

QWidget* fact(char16_t icon, const QString& value, const QString& key = {}) {
  using namespace ui;
  QLabel* label = text(value, 13, kGlassText, 500, key, false);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // a wrapping row gives each fact its width
  return Row{gap(6), new QorIconGlyph(icon, 18, kGlassIcon), label}.widget();
}

QPushButton* button(const QString& label, char16_t icon, QorButtonKind kind, const QString& key,
                    const QColor& iconColor) {
  auto* b = new QPushButton(label);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumHeight(QorSize::tapTarget);
  setMaterialButtonIcon(b, icon, 18, iconColor);
  return b;
}

// QString::number() ignores the device's locale, so 42.195 reads "42.2" with a point everywhere.
QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

}  // namespace

StageHeader::StageHeader(std::shared_ptr<const StagePageData> data, LinkOpener opener, std::function<void()> openLineup,
                         QWidget* parent)
    : QWidget(parent), data_(std::move(data)), opener_(std::move(opener)), openLineup_(std::move(openLineup)) {
  setObjectName(QStringLiteral("stage-header"));
  my_ = data_->myStatus;
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // The parking place must exist before the first rebuild(), which moves the Zwift line into it.
  // Being hidden, it keeps the line out of sight whenever a body does not use it.
  park_ = new QWidget(this);
  park_->hide();
  zwift_ = makeAvailabilityZwiftLine(park_);
  rebuild();
  QPointer<StageHeader> self(this);
  // Countdowns, the join window and the answer buttons depend on the time, so the body is
  // refreshed even when no data changes. The guarded pointer turns a tick after the header's end
  // into a no-op.
  tick_ = clock().periodic(std::chrono::seconds(60), [self] {
    if (self) self->rebuild();
  });
}

void StageHeader::setData(std::shared_ptr<const StagePageData> data) {
  // Compares the pointers, not the contents: handing over the same object again keeps a locally
  // changed my_, while a new object with equal contents still resets it.
  if (data == data_) return;
  data_ = std::move(data);
  my_ = data_->myStatus;  // a reload drops any local change
  rebuild();
}

void StageHeader::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Colours are fixed into the labels and icons when they are built, so a new palette needs a new
  // body. Before the first build there is nothing to redo.
  if (event->type() == QEvent::PaletteChange && body_) rebuild();
}

// Gives the button for yes or no, and nullptr for other answers. The widgets belong to the current
// body, so ask again after a rebuild instead of keeping the pointer.
QorPop* StageHeader::popOf(StageAvailability answer) const {
  if (answer == StageAvailability::yes) return yesPop_;
  if (answer == StageAvailability::no) return noPop_;
  return nullptr;
}

void StageHeader::rebuild() {
  // Both cards get the same instant, so they cannot disagree about whether the stage has started.
  const QDateTime now = clock().nowDateTime();
  // Must happen before the old body is let go, since the line may be its child and would be
  // deleted with it.
  zwift_->setParent(park_);
  // rebuild() can run inside the click of a button in this very body, because answer() calls it
  // before its first wait. Deletion therefore waits for the event loop, and hiding takes the old
  // body off the screen meanwhile.
  if (body_) body_->deleteLater();
  if (body_) body_->hide();
  using namespace ui;
  body_ = Column{gap(8), glass(now), statusCard(now)}.widget();
  column_->addWidget(body_);
  // Taken out and put back, the line shows what it already holds.
  if (zwift_->parentWidget() != park_) zwift_->setVisible(zwift_->text().has_value() || zwift_->showsVerified());
}

QWidget* StageHeader::glass(const QDateTime& now) {
  using namespace ui;
  const StagePageData& d = *data_;
  const Stage& stage = d.stage;
  const bool cancelled = stage.isCancelled();
  // A stage without a date counts as upcoming. At the exact start time it no longer does, and the
  // answer buttons go.
  const bool upcoming = !cancelled && !stage.isCompleted() && (!stage.raceDate || now < *stage.raceDate);
  const std::optional<StageDivisionInfo> division = d.myDivision();

  QString stageLabel = QStringLiteral("Stage ") + QString::number(stage.stageNumber);
  // A count below the stage's own number is left out: stage 3 of 8 reads "Stage 3 of 8", but stage
  // 5 with a count of 4 reads just "Stage 5".
  if (d.seasonStageCount && *d.seasonStageCount >= stage.stageNumber)
    stageLabel += QStringLiteral(" of ") + QString::number(*d.seasonStageCount);
  QStringList kickerParts{QStringLiteral("League"), stageLabel};
  if (division) kickerParts << division->name;
  // The object name depends on the division: a lookup by "stage-header-kicker" finds this label
  // only when the user has none here.
  QLabel* kicker = text(kickerParts.join(QStringLiteral(" · ")).toUpper(), 12, kGold, 900,
                        division ? QStringLiteral("stage-my-division") : QStringLiteral("stage-header-kicker"));
  QFont kf = kicker->font();
  kf.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
  kicker->setFont(kf);
  QLabel* name = text(stageOwnName(stage.stageNumber, stage.name), QorType::titleStyle().font.pixelSize(), kGlassText,
                      800, QStringLiteral("stage-header-name"));

  std::vector<Item> facts;
  if (stage.raceDate) {
    // "your time" is added only when there is a separate league time to tell it from; statusCard()
    // shows that one under the same condition.
    const StageStartLabels labels = stageStartLabels(*stage.raceDate, d.timezone);
    facts.push_back(fact(kClock, labels.local + (labels.league ? QStringLiteral(" your time") : QString()),
                         QStringLiteral("stage-start-local")));
  }
  if (stage.world && !stage.world->isEmpty()) facts.push_back(fact(kGlobe, *stage.world));
  // The profile's total length wins over the stage's own distance, and a stage with neither shows
  // no length.
  const std::optional<StageProfile> profile = d.profile();
  if (profile) facts.push_back(fact(kRuler, oneDecimal(profile->totalKm) + QStringLiteral(" km")));
  else if (stage.distanceKm) facts.push_back(fact(kRuler, oneDecimal(*stage.distanceKm) + QStringLiteral(" km")));
  // The stage's own figure wins. Otherwise the route's climb counts once per lap plus the lead-in:
  // 120 m over 3 laps with a 15 m lead-in gives 120 * 3 + 15 = 375. Zero laps count as one, and a
  // missing route figure as 0.
  std::optional<double> elevation = stage.elevationM;
  if (!elevation && d.routeFacts)
    elevation = d.routeFacts->elevationM.value_or(0) * std::max<qint64>(1, stage.laps) + d.routeFacts->leadInM.value_or(0);
  if (elevation) facts.push_back(fact(kLandscape, QString::number(std::llround(*elevation)) + QStringLiteral(" m")));
  auto* factsRow = new QWidget;
  factsRow->setObjectName(QStringLiteral("stage-header-facts"));
  Wrap{gap(16, 6), Item(facts)}.into(factsRow);

  QWidget* part = nullptr;
  // No line means no part box at all, and a cancelled stage shows none either.
  const std::optional<QString> line = my_ ? myPartLine(*my_) : std::nullopt;
  if (line && !cancelled) {
    const MyStageStatus& me = *my_;
    QWidget* badge = me.teamId ? new TeamBadge(*me.teamId, TeamBadgeSize::s, me.teamName) : nullptr;
    QLabel* lineLabel = text(*line, 14, kGlassText, 700, QStringLiteral("stage-my-part-line"));
    // Room for three lines and 2 px to spare; the rest of a longer text is cut off.
    lineLabel->setMaximumHeight(QFontMetrics(lineLabel->font()).lineSpacing() * 3 + 2);
    QWidget* mark = nullptr;
    // Only a rider who has answered yes, no or maybe gets a mark; without an answer the row ends
    // with the text.
    if (me.racing && me.availability) {
      if (*me.availability == StageAvailability::yes) mark = new QorIconGlyph(kCheckCircle, 18, QorColors::success());
      else if (*me.availability == StageAvailability::no) mark = new QorIconGlyph(kCancel, 18, QorColors::error());
      else if (*me.availability == StageAvailability::maybe) mark = new QorIconGlyph(kQuestion, 18, QorColors::warning());
    }
    std::vector<Item> rows;
    rows.push_back(Row{gap(8), when(badge != nullptr, badge), grow(lineLabel), when(mark != nullptr, mark)});
    // Staff who do not race see the line above but no answer buttons, and nobody sees them once
    // the stage has started.
    if (upcoming && me.racing) {
      QPointer<StageHeader> self(this);
      const bool yes = me.availability == StageAvailability::yes;
      const bool no = me.availability == StageAvailability::no;
      auto* can = new RlAnswerButton(QStringLiteral("I can"), 0xE92D, QorColors::success(), yes, true,
                                     [self] { if (self) startDetached(answer(self, StageAvailability::yes)); });
      can->button()->setObjectName(QStringLiteral("stage-answer-yes"));
      auto* cannot = new RlAnswerButton(QStringLiteral("I can't"), kCancel, QorColors::error(), no, true,
                                        [self] { if (self) startDetached(answer(self, StageAvailability::no)); });
      cannot->button()->setObjectName(QStringLiteral("stage-answer-no"));
      can->button()->setEnabled(me.canAnswer && !busy_);
      cannot->button()->setEnabled(me.canAnswer && !busy_);
      // A button whose selected state changed since the last build pops as it appears.
      const std::optional<std::optional<StageAvailability>> before = shownAnswer_;
      // Overwritten only after the previous value was copied into before, which the comparison
      // below needs.
      shownAnswer_ = me.availability;
      // On the first build before is empty and nothing pops. Going from no answer to yes changes
      // only the yes button; going from yes to no changes both. A minute's tick with the same
      // answer pops neither.
      const auto changed = [&before](StageAvailability a, bool selected) {
        return before && ((*before == a) != selected);
      };
      yesPop_ = QorMicro::pop(can, yes, changed(StageAvailability::yes, yes));
      noPop_ = QorMicro::pop(cannot, no, changed(StageAvailability::no, no));
      rows.push_back(Row{gap(8), grow(yesPop_.data()), grow(noPop_.data())});
      // While answers are open the sheet button is offered; once they are not, the reason takes
      // its place if there is one.
      if (me.canAnswer) {
        auto* moreButton = button(me.note ? QStringLiteral("Maybe, or edit your note") : QStringLiteral("Maybe, or add a note"),
                                  kNote, QorButtonKind::text, QStringLiteral("stage-answer-more"), kGlassText);
        // Disabled during a send, because the sheet and answer() both end by replacing my_.
        moreButton->setEnabled(!busy_);
        connect(moreButton, &QPushButton::clicked, this, [self] { if (self) startDetached(more(self)); });
        rows.push_back(Row{moreButton, Stretch{}});
      } else if (me.closed) {
        rows.push_back(text(QStringLiteral("Answers closed: ") + *me.closed + QStringLiteral("."), 13, kGlassIcon, 400,
                            QStringLiteral("stage-answer-closed")));
      }
    }
    part = new PartBox;
    Column{padding(12), gap(8), Item(rows)}.into(part);
  }

  auto* panel = new GlassPanel;
  Column{padding(20, 16, 16, 16), gap(8), kicker, name, factsRow, when(part != nullptr, part)}.into(panel);
  return panel;
}

// Lists its rows from top to bottom: chips, league time, the pause notice or timeline, the
// cancelled note, the user's details and the links. Rows that do not apply are left out rather
// than shown empty.
QWidget* StageHeader::statusCard(const QDateTime& now) {
  using namespace ui;
  const StagePageData& d = *data_;
  const Stage& stage = d.stage;
  const bool cancelled = stage.isCancelled();
  const bool paused = d.paused();
  const StageTimeline timeline = stageTimeline(stage, d.hasResults, now, paused);
  const std::optional<StageDivisionInfo> division = d.myDivision();
  const std::optional<QUrl> zwift = division ? division->zwiftEventUri() : std::nullopt;
  const std::optional<QUrl> zwiftPower = division ? division->zwiftPowerUri(stage.zpEventId) : std::nullopt;
  // Open from 86400 s (24 hours) before the start, inclusive, to 10800 s (3 hours) after it,
  // exclusive. A race at 18:00 can be joined from 18:00 the day before until just before 21:00. It
  // also needs an event link in the user's own division.
  const bool joinWindow = zwift && !cancelled && stage.raceDate && !(now < stage.raceDate->addSecs(-86400)) &&
                          now < stage.raceDate->addSecs(10800);

  const QString type = stage.stageType.value_or(QString());
  // The order decides: cancelled beats pending results, which beat the plain moment, so there is
  // exactly one state chip.
  QWidget* stateChip = nullptr;
  if (cancelled)
    stateChip = new StageChip(QStringLiteral("CANCELLED"), QorColors::error(), kEventBusy, QStringLiteral("stage-cancelled-chip"));
  else if (timeline.awaitingResults)
    stateChip = new StageChip(QStringLiteral("RESULTS PENDING"), QorColors::warning(), 0, QStringLiteral("stage-results-pending"));
  else
    stateChip = new StageChip(stageMomentLabel(timeline.moment).toUpper(), QorColors::primary(), 0,
                              QStringLiteral("stage-moment-chip"));
  QWidget* typeChip = type.isEmpty() ? nullptr
                                     : new StageChip(stageTypeLabel(type), stageTypeColor(type), 0, QStringLiteral("stage-type-chip"));
  std::vector<Item> items;
  items.push_back(Row{gap(8), when(typeChip != nullptr, typeChip), stateChip, Stretch{}});
  if (stage.raceDate) {
    const StageStartLabels labels = stageStartLabels(*stage.raceDate, d.timezone);
    if (labels.league)
      items.push_back(text(*labels.league + QStringLiteral(" league time (") + leagueZoneLabel(d.timezone) + QStringLiteral(")"),
                           12, QorColors::textMuted(), 400, QStringLiteral("stage-start-league")));
  }
  // While racing is on hold the notice replaces both the timeline and the countdown, whose dates
  // would not hold. A cancelled stage gets neither.
  if (!cancelled && paused) {
    items.push_back(createSeasonPausedNotice(QStringLiteral("Dizuro is on hold: this stage's date moves when racing resumes.")));
  } else if (!cancelled) {
    items.push_back(new StageTimelineView(timeline.moment, isCompact(this)));
    if (timeline.nextLabel && timeline.nextAt) {
      // The moment is converted to the device's time zone, but the day and month names stay
      // English like the rest of the text.
      const QString at = QLocale(QLocale::English).toString(timeline.nextAt->toLocalTime(), QStringLiteral("ddd d MMM HH:mm"));
      items.push_back(text(*timeline.nextLabel + QStringLiteral(" ") + countdownLabel(*timeline.nextAt, now) +
                               QStringLiteral(" · ") + at,
                           12, QorColors::textSecondary(), 400, QStringLiteral("stage-next-moment")));
    } else if (timeline.awaitingResults) {
      items.push_back(text(QStringLiteral("The race is over; results arrive once ZwiftPower has them."), 12,
                           QorColors::textSecondary(), 400, QStringLiteral("stage-awaiting-results")));
    }
  }
  if (cancelled) items.push_back(new CancelledNote(stage.cancelReason));
  if (QWidget* details = myDetails(now)) items.push_back(details);
  // Only joining is bound to the time window; the ZwiftPower link shows whenever the division has
  // one and the stage is not cancelled.
  if (!cancelled && (joinWindow || zwiftPower)) {
    QPushButton* join = nullptr;
    QPushButton* power = nullptr;
    if (joinWindow) {
      join = button(QStringLiteral("Join on Zwift"), kBike, QorButtonKind::filled, QStringLiteral("stage-join-zwift"),
                    QorColors::onPrimary());
      // The click comes long after this function's optionals are gone, so the handler holds its
      // own copy of the address.
      const QUrl url = *zwift;
      connect(join, &QPushButton::clicked, this, [this, url] { open(url); });
    }
    if (zwiftPower) {
      power = button(QStringLiteral("ZwiftPower"), kOpenNew, QorButtonKind::text, QStringLiteral("stage-zwiftpower"),
                     QorColors::primary());
      const QUrl url = *zwiftPower;
      connect(power, &QPushButton::clicked, this, [this, url] { open(url); });
    }
    items.push_back(Row{gap(8), when(join != nullptr, join), when(power != nullptr, power), Stretch{}});
  }
  auto* card = new StatusCard;
  Column{padding(16), gap(12), Item(items)}.into(card);
  return card;
}

// Returns the rider's notes and the staff's line-up summary, or nullptr when the user has no team
// or role here or the stage is no longer upcoming. A racing staff member can get both parts.
QWidget* StageHeader::myDetails(const QDateTime& now) {
  using namespace ui;
  if (!my_) return nullptr;
  const MyStageStatus& me = *my_;
  const Stage& stage = data_->stage;
  // The same rule as in glass(), so these details and the answer buttons disappear at the same
  // moment.
  const bool upcoming = !stage.isCancelled() && !stage.isCompleted() && (!stage.raceDate || now < *stage.raceDate);
  if (!me.teamId || !(me.racing || me.canEdit || me.canSubmit) || !upcoming) return nullptr;
  std::vector<Item> items;
  if (me.racing) {
    // The one place that takes the line out of park_. For a user who does not race it stays there,
    // hidden.
    items.push_back(zwift_);
    // The stronger finding goes first: a rider who is injured or unavailable sees that text and
    // not the doubtful one as well.
    if (me.effective == StageAvailability::injured || me.effective == StageAvailability::unavailable)
      items.push_back(text(QStringLiteral("Your team marked you ") + stageAvailabilityLabel(me.effective).toLower() +
                               QStringLiteral(": you are not picked unless the staff override it."),
                           13, QorColors::textPrimary(), 400, QStringLiteral("availability-condition-note")));
    else if (me.condition == QStringLiteral("doubtful"))
      items.push_back(text(QStringLiteral("Your team noted you as doubtful for now."), 13, QorColors::textPrimary()));
    if (me.note && !me.note->isEmpty()) {
      QLabel* note = text(QStringLiteral("Your note: ") + *me.note, 13, QorColors::textPrimary(), 400,
                          QStringLiteral("availability-note"));
      // At most two lines here, so a long note cannot push the line-up part far down.
      note->setMaximumHeight(QFontMetrics(note->font()).lineSpacing() * 2 + 2);
      items.push_back(note);
    }
    if (me.canAnswer)
      if (const std::optional<QString> by = answerByLabel(me, now))
        items.push_back(text(*by, 13, QorColors::textSecondary(), 400, QStringLiteral("availability-deadline")));
  }
  // Independent of the rider's part above: editing or submitting rights are enough, provided a
  // line-up summary came with the status.
  if ((me.canEdit || me.canSubmit) && me.lineup) {
    const LineupSummary& s = *me.lineup;
    auto* chip = new LineupStateChip(s);
    chip->setObjectName(QStringLiteral("lineup-state-chip"));
    items.push_back(Row{gap(8),
                        grow(text(me.teamName.value_or(QStringLiteral("Team")) + QStringLiteral(" line-up"), 14,
                                  QorColors::textPrimary(), 800, QStringLiteral("lineup-team"), false)),
                        chip});
    // Reads for example "5/6 starters · 1/2 reserves", with the closing countdown added only while
    // the line-up is open and its deadline still lies ahead.
    QString counts = QString::number(s.starters) + QStringLiteral("/") + QString::number(s.maxStarters) +
                     QStringLiteral(" starters · ") + QString::number(s.reserves) + QStringLiteral("/") +
                     QString::number(s.maxReserves) + QStringLiteral(" reserves");
    if (!s.closed && me.deadline && *me.deadline > now)
      counts += QStringLiteral(" · closes ") + countdownLabel(*me.deadline, now);
    items.push_back(text(counts, 13, QorColors::textSecondary(), 400, QStringLiteral("lineup-counts")));
    // Only the wording depends on this; both labels lead to the same callback, and without a
    // callback the click does nothing.
    const bool canSet = !s.closed && me.canEdit;
    auto* openButton = button(canSet ? QStringLiteral("Set the line-up") : QStringLiteral("See the line-up"), kNumbered,
                              QorButtonKind::text, QStringLiteral("lineup-open"), QorColors::primary());
    connect(openButton, &QPushButton::clicked, this, [this] {
      if (openLineup_) openLineup_();
    });
    items.push_back(Row{openButton, Stretch{}});
  }
  // Checked before the divider goes in, so that a user with nothing to show does not get a lone
  // line. That happens for staff without a line-up who do not race.
  if (items.empty()) return nullptr;
  auto* divider = new QWidget;
  divider->setFixedHeight(1);
  divider->setAutoFillBackground(true);
  QPalette pal = divider->palette();
  pal.setColor(QPalette::Window, QorColors::borderSubtle());
  divider->setPalette(pal);
  items.insert(items.begin(), Item(divider));
  return Column{padding(0, 4, 0, 0), gap(8), Item(items)}.widget();
}

// Sends the tapped answer, or clears it when it is the one already given: yes followed by yes
// sends no answer, yes followed by no sends no. A call during a running send returns at once.
// Static with a guarded pointer, because the header may be destroyed during the wait.
QCoro::Task<> StageHeader::answer(QPointer<StageHeader> self, StageAvailability picked) {
  if (!self || self->busy_ || !self->my_) co_return;
  // A copy, since setData() may replace my_ while the answer is on its way.
  const MyStageStatus current = *self->my_;
  const std::optional<StageAvailability> next =
      current.availability == picked ? std::nullopt : std::optional<StageAvailability>(picked);
  // Set before the rebuild, which reads it to disable the new buttons.
  self->busy_ = true;
  self->rebuild();
  // The existing note travels with a yes or no, but clearing the answer sends none.
  const std::optional<QString> note = next ? current.note : std::nullopt;
  try {
    // The write is what counts: when only the re-read fails, the status as
    // sent stands in and the failure is logged, so a saved answer is never
    // shown as an error.
    QCoro::Task<MyStageStatus> sent = sendAvailabilityAnswer(current, next, note, "StageHeader");
    MyStageStatus fresh = co_await std::move(sent);
    if (!self) co_return;
    self->my_ = std::move(fresh);
    const QString announce = !next ? QStringLiteral("Answer cleared")
                             : *next == StageAvailability::yes ? QStringLiteral("Saved: you can race")
                                                               : QStringLiteral("Saved: you cannot race");
    QorMoments::fire(self, moment::availabilityAnswered, announce);
  } catch (...) {
    // The failure can also arrive after the header is gone. If it still exists, my_ is unchanged
    // and the rebuild below shows the previous answer again.
    if (!self) co_return;
    showSnackBar(self, friendlyErrorText(std::current_exception()));
  }
  // Reached after success and failure alike, and before the rebuild so that the buttons come back
  // enabled. Listeners of answered() therefore cannot take it as proof that the answer was saved.
  self->busy_ = false;
  self->rebuild();
  Q_EMIT self->answered();
}

QCoro::Task<> StageHeader::more(QPointer<StageHeader> self) {
  if (!self || !self->my_) co_return;
  const QString label = QStringLiteral("Stage ") + QString::number(self->data_->stage.stageNumber);
  QCoro::Task<std::optional<MyStageStatus>> sheet = showAvailabilitySheet(self, label, *self->my_);
  const std::optional<MyStageStatus> result = co_await std::move(sheet);
  // No result means there is nothing to apply, so the body stays as it is. Otherwise the new
  // status takes the place of my_, and the rebuild pops the buttons whose state it changed.
  if (!self || !result) co_return;
  self->my_ = *result;
  self->rebuild();
}

// Both link buttons go through here, so the opener given to the constructor applies to each of
// them.
void StageHeader::open(const QUrl& url) {
  openOutsideLink(this, url, QStringLiteral("the page"), opener_);
}

}  // namespace qor
