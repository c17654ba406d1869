/*
 * Shows a list of season objectives as chips or as cards under a title, and starts the
 * celebrations that go with them. rebuild() deletes the old content and builds the new from args_
 * and newlyMet_, so that state has to be changed before it is called. check() runs on the first
 * show and after a later change of the list; its detached coroutine asks the device memory which
 * met objectives are new, stores them in newlyMet_ and rebuilds. The same check may also request
 * the season report from the moment ledger.
 */
#include "app/core/season_blocks/views/season_objectives_block.h"

#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/device_memory.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/season_blocks/season_block_rules.h"
#include "app/core/season_blocks/views/board_confidence_meter.h"
#include "app/core/season_blocks/views/season_block_colors.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QorTextLine* line(const QString& text, int px, int weight, const QColor& color, QWidget* parent,
                  const QString& key = {}) {
  auto* label = new QorTextLine(text, parent);
  label->setTextFont(QorType::font(px, weight));
  label->setColor(color);
  label->setTabular(true);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

// The thin progress bar of a card: a 4 px track in the subtle border colour
// and the value in the tone colour.
class ObjectiveProgress : public QWidget {
 public:
  ObjectiveProgress(double value, QColor color, QWidget* parent)
      : QWidget(parent), value_(std::clamp(value, 0.0, 1.0)), color_(color) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  double value() const { return value_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(track, QorColors::borderSubtle());
    if (value_ <= 0) return;
    QPainterPath fill;
    fill.addRoundedRect(QRectF(0, 0, width() * value_, height()), 4, 4);
    p.fillPath(fill, color_);
  }

 private:
  double value_;
  QColor color_;
};

// One objective as a card: the tone mark (a check ring when just met), the
// label, the count of a volume objective, the tone text and the progress bar.
class ObjectiveCard : public QWidget {
 public:
  ObjectiveCard(const SeasonObjective& o, bool justMet, QWidget* parent) : QWidget(parent) {
    using namespace ui;
    setObjectName(QStringLiteral("objective-card-") + o.id);
    const ObjectiveTone tone = objectiveToneFor(o);
    const QColor color = objectiveToneColor(tone);
    QWidget* mark = nullptr;
    if (justMet) {
      mark = new QorCheckRing(16, color, this);
      mark->setObjectName(QStringLiteral("objective-met-") + o.id);
    } else {
      mark = new QorDot(color, 8, 16, this);
    }
    auto* label = line(objectiveLabel(o), 14, 600, QorColors::textPrimary(), this, QStringLiteral("objective-label"));
    // Ignored drops the label's own width from the size calculation, so a long label does not ask
    // for a wider card; it takes the room that the other items leave in the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    std::vector<Item> row{align(mark, Qt::AlignVCenter), grow(label)};
    if (isVolumeObjective(o) && o.target) {
      // A missing or non-finite count is shown as 0, and the clamp keeps the number within what
      // llround can return. 12.6 of a target of 20 reads "13 / 20".
      const qint64 current = o.currentValue && std::isfinite(*o.currentValue)
                                 ? std::llround(std::clamp(*o.currentValue, -1e15, 1e15))
                                 : 0;
      row.push_back(line(QStringLiteral("%1 / %2").arg(current).arg(*o.target), 12, 600, QorColors::textSecondary(),
                         this, QStringLiteral("objective-count")));
      row.push_back(Space{QorSpace::s8});
    }
    row.push_back(line(objectiveToneText(tone), 12, 700, color, this, QStringLiteral("objective-tone")));
    // A settled objective shows its final progress, with 0 when there is none; its running
    // progress is no longer looked at.
    const double value = o.isSettled() ? o.finalProgress.value_or(0) : o.progress;
    // std::clamp passes NaN through, so a value that is not finite is turned into 0 here, before
    // the bar clamps it; an infinite progress therefore shows an empty bar, not a full one.
    progress_ = new ObjectiveProgress(std::isfinite(value) ? value : 0, color, this);
    progress_->setObjectName(QStringLiteral("objective-progress"));
    Column{padding(12, 10, 12, 12), Row{gap(QorSpace::s8), row}, Space{QorSpace::s8}, progress_}.into(this);
    setAccessibleName(objectiveLabel(o) + QStringLiteral(", ") + objectiveToneText(tone));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(card, QorColors::surface());
    p.setPen(QPen(QorColors::border(), 1));
    p.drawPath(card);
  }

 private:
  ObjectiveProgress* progress_;
};

// One objective as a chip: an 8 px dot and the label on the light surface,
// bordered in the tone colour.
class ObjectiveChip : public QWidget {
 public:
  ObjectiveChip(const SeasonObjective& o, QWidget* parent)
      : QWidget(parent), text_(objectiveLabel(o)), color_(objectiveToneColor(objectiveToneFor(o))) {
    setObjectName(QStringLiteral("objective-chip-") + o.id);
    setAccessibleName(text_ + QStringLiteral(", ") + objectiveToneText(objectiveToneFor(o)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  const QString& text() const { return text_; }
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    // Left margin 10, dot 8, gap 6, the text, right margin 10, as paintEvent() lays them out: a
    // text 50 px wide gives a chip of 84 by 26.
    return {10 + 8 + 6 + metrics.horizontalAdvance(text_) + 10, 26};
  }

 protected:
  // Hides QWidget::font() so that the measuring in sizeHint() and the drawing in paintEvent() use
  // the same font; with different ones the text could be cut off.
  QFont font() const { return QorType::font(12, 600); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath chip;
    // A radius of half the height makes the ends full half circles.
    chip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    p.fillPath(chip, QorColors::surfaceLight());
    p.setPen(QPen(color_, 1));
    p.drawPath(chip);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(QRectF(10, height() / 2.0 - 4, 8, 8));
    p.setPen(QorColors::textPrimary());
    p.setFont(font());
    // 24 is the text's left edge after margin, dot and gap; 34 is that plus the right margin of
    // 10.
    p.drawText(QRectF(24, 0, width() - 34, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
  }

 private:
  QString text_;
  QColor color_;
};

QFont eyebrowFont() {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return font;
}

}  // namespace

SeasonObjectivesBlock::SeasonObjectivesBlock(SeasonObjectivesArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)) {
  setObjectName(QStringLiteral("season-objectives"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void SeasonObjectivesBlock::setObjectives(QList<SeasonObjective> objectives) {
  // An equal list keeps the widgets as they are and does not ask the device memory again.
  if (objectives == args_.objectives) return;
  args_.objectives = std::move(objectives);
  rebuild();
  // Before the first show nothing is checked, because showEvent() will do it with the list held
  // then.
  if (shownOnce_) check();
}

bool SeasonObjectivesBlock::settled() const {
  return slateSettled(args_.objectives);
}

QSize SeasonObjectivesBlock::sizeHint() const {
  return content_ ? QWidget::sizeHint() : QSize(0, 0);
}

void SeasonObjectivesBlock::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  check();
}

void SeasonObjectivesBlock::check() {
  if (!args_.ownTeam || args_.dense || args_.objectives.isEmpty()) return;
  QStringList achieved;
  for (const SeasonObjective& o : args_.objectives) {
    // The ids are what the device memory is asked about, so an objective without one is left out.
    if (o.achieved && !o.id.isEmpty()) achieved.append(o.id);
  }
  startDetached(checkMet(QPointer<SeasonObjectivesBlock>(this), args_.teamId, achieved));
  // The season id is required for the report, while the season and team names fall back to general
  // words.
  if (!settled() || !args_.seasonId) return;
  const std::optional<QDateTime> last = latestSettledAt(args_.objectives);
  // Without a settling time there is nothing to compare with the last open, so no report is
  // requested.
  if (!last || !MomentTrigger::instance().isNewSinceLastOpen(*last)) return;
  startDetached(MomentLedger::instance().requestBig(
      seasonReportMoment(*args_.seasonId, args_.seasonName.value_or(QStringLiteral("Season")), args_.objectives,
                         args_.teamId, args_.teamName.value_or(QStringLiteral("Your team")))));
}

QCoro::Task<> SeasonObjectivesBlock::checkMet(QPointer<SeasonObjectivesBlock> self, QString teamId,
                                              QStringList achieved) {
  const QSet<QString> fresh = co_await DeviceMemory::instance().newSince(objectivesMetMemoryKey(teamId), achieved);
  // The block may be gone after the wait, so self comes first. A hidden block or an empty answer
  // leaves newlyMet_ and the widgets as they were.
  if (!self || !self->isVisible() || fresh.isEmpty()) co_return;
  // Replaces the earlier set rather than adding to it, and stays for later rebuilds, so the check
  // rings and the celebration are built again when the list changes.
  self->newlyMet_ = fresh;
  self->rebuild();
}

void SeasonObjectivesBlock::rebuild() {
  using namespace ui;
  // Takes the meter and the cards down with it, so meter_ is cleared too before any early return.
  delete content_;
  content_ = nullptr;
  meter_ = nullptr;
  if (args_.objectives.isEmpty()) {
    updateGeometry();
    return;
  }
  const QList<SeasonObjective> ordered = bySlot(args_.objectives);
  content_ = new QWidget(this);
  if (args_.dense) {
    std::vector<Item> chips;
    for (const SeasonObjective& o : ordered) chips.push_back(new ObjectiveChip(o, content_));
    Wrap{gap(QorSpace::s8, QorSpace::s8), chips}.into(content_);
    layout()->addWidget(content_);
    updateGeometry();
    return;
  }
  // Left without a parent because its place is decided at the end: directly in the content layout,
  // or inside the celebration.
  auto* column = new QWidget;
  const bool isSettled = settled();
  std::vector<Item> header;
  auto* title = new QorTextLine(isSettled ? QStringLiteral("SEASON REPORT") : QStringLiteral("SEASON OBJECTIVES"),
                                column);
  title->setObjectName(QStringLiteral("season-objectives-title"));
  title->setTextFont(eyebrowFont());
  title->setColor(&QorColors::textPrimary);
  header.push_back(grow(title));
  if (isSettled) {
    // Rounded once, so the number shown and the verdict chosen rest on the same score: 79.6 counts
    // as 80 for both.
    const int score = static_cast<int>(std::llround(slateScore(args_.objectives)));
    auto* verdict = new QorTextLine(QStringLiteral("%1 · %2").arg(score).arg(slateVerdict(score)), column);
    verdict->setObjectName(QStringLiteral("season-report-score"));
    verdict->setTextFont(eyebrowFont());
    verdict->setColor(&QorColors::textSecondary);
    verdict->setTabular(true);
    header.push_back(verdict);
  }
  std::vector<Item> rows{Row{gap(QorSpace::s8), header}, Space{QorSpace::s8}};
  if (args_.ownTeam && !isSettled) {
    meter_ = new BoardConfidenceMeter(ordered, args_.teamId, true, column);
    rows.push_back(meter_);
    rows.push_back(Space{QorSpace::s12});
  }
  QStringList metLabels;
  for (const SeasonObjective& o : ordered) {
    // newlyMet_ holds ids only, so the labels for the announcement are gathered here, in slot
    // order.
    const bool justMet = newlyMet_.contains(o.id);
    if (justMet) metLabels.append(objectiveLabel(o));
    rows.push_back(new ObjectiveCard(o, justMet, column));
    rows.push_back(Space{QorSpace::s8});
  }
  Column{rows}.into(column);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  if (newlyMet_.isEmpty()) {
    layout->addWidget(column);
  } else {
    QorSmallMoment::Options options{
        .spec = moment::objectiveMet,
        .active = true,
        .announce = QStringLiteral("Objective met: ") + metLabels.join(QStringLiteral(", ")),
        .onceKey = moment::objectiveMet.onceKey(objectiveMetSubject(args_.teamId, QStringList(newlyMet_.begin(),
                                                                                              newlyMet_.end()))),
        .ribbonRadius = 10};
    auto* celebration = new QorSmallMoment(column, options);
    celebration->setObjectName(QStringLiteral("season-objectives-moment"));
    layout->addWidget(celebration);
  }
  // Spelled with this-> because the local layout variable hides the member function.
  this->layout()->addWidget(content_);
  updateGeometry();
}

}  // namespace qor
