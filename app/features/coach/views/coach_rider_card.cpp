/*
 * Draws one rider's card and words its lines. The constructor builds everything once from the
 * rider and the team's view: it picks words, icons and colours through the small lookup functions,
 * adds the optional rows only where the rider has data and the viewer's rights allow it, and lays
 * the rows out in a column. The card has no update path, so changed data needs a new card.
 * coachLoadLine() and coachTrainingLine() take the current time as an argument, so the same input
 * gives the same text.
 */
#include "app/features/coach/views/coach_rider_card.h"

#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/coach/services/coach_teams.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kEditIcon = 0xe3c9;

QColor conditionTone(const std::optional<QString>& condition) {
  const QString c = condition.value_or(QString());
  if (c == u"available") return QorColors::success();
  if (c == u"doubtful") return QorColors::warning();
  if (c == u"unavailable" || c == u"injured") return QorColors::error();
  return QorColors::textMuted();
}

QString conditionLabel(const std::optional<QString>& condition) {
  // The words tested here are the same four as in conditionTone(); a new one needs a branch in
  // both, or the chip reads "Not recorded" in the muted tone.
  const QString c = condition.value_or(QString());
  if (c == u"available") return QStringLiteral("Available");
  if (c == u"doubtful") return QStringLiteral("Doubtful");
  if (c == u"unavailable") return QStringLiteral("Unavailable");
  if (c == u"injured") return QStringLiteral("Injured");
  return QStringLiteral("Not recorded");
}

char16_t answerIcon(StageAvailability answer) {
  // There is no default branch, so a compiler can point out an enumerator added later; unknown
  // breaks out to the fallback below.
  switch (answer) {
    case StageAvailability::yes:
      return 0xe86c;  // check_circle
    case StageAvailability::maybe:
      return 0xe8fd;  // help
    case StageAvailability::no:
      return 0xe888;  // highlight_off
    case StageAvailability::injured:
      return 0xe3f3;  // healing
    case StageAvailability::unavailable:
      return 0xe14b;  // block
    case StageAvailability::unknown:
      break;
  }
  return 0xe836;  // radio_button_unchecked
}

// The answer's words and colour, as the line-up views show them.
QString answerLabel(StageAvailability answer) {
  switch (answer) {
    case StageAvailability::yes:
      return QStringLiteral("I'm in");
    case StageAvailability::maybe:
      return QStringLiteral("Maybe");
    case StageAvailability::no:
      return QStringLiteral("Out");
    case StageAvailability::injured:
      return QStringLiteral("Injured");
    case StageAvailability::unavailable:
      return QStringLiteral("Unavailable");
    case StageAvailability::unknown:
      break;
  }
  return QStringLiteral("No answer");
}

QColor answerColor(StageAvailability answer) {
  switch (answer) {
    case StageAvailability::yes:
      return QorColors::success();
    case StageAvailability::maybe:
      return QorColors::warning();
    case StageAvailability::no:
    case StageAvailability::injured:
    case StageAvailability::unavailable:
      return QorColors::error();
    case StageAvailability::unknown:
      break;
  }
  return QorColors::textMuted();
}

QString noun(qint64 n, const char* one, const char* many) {
  return QString::fromLatin1(n == 1 ? one : many);
}

// The condition chip: the label in capitals on its tone.
class ConditionChip : public QPushButton {
 public:
  // label_ holds the capitals that are drawn and measured; the accessible name below keeps the
  // label as passed in.
  ConditionChip(const QString& label, QColor tone, bool editable) : label_(label.toUpper()), tone_(tone), editable_(editable) {
    setFlat(true);
    setCursor(editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setEnabled(editable);
    setAccessibleName(QStringLiteral("Condition: ") + label);
    setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(QorType::font(11, 700));
    // 20 is the 10 of padding at either end that paintEvent() leaves, and 18 makes room for the
    // icon. A 60 wide editable label asks for 98: its text area runs from 10.5 to 73.5 and the
    // icon starts at 75.5. Change these numbers together with those in paintEvent().
    return QSize(fm.horizontalAdvance(label_) + 20 + (editable_ ? 18 : 0), QorSize::tapTarget);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Starting at 0.5 and taking 1 off the width keeps the 1 wide outline inside the widget at
    // both ends. The pill stays 24 high and centred however tall the button is; the corner radius
    // of 12 below is half of that, which makes the ends round.
    const QRectF pill(0.5, (height() - 24) / 2.0, width() - 1.0, 24);
    QColor fill = tone_;
    fill.setAlphaF(0.12);
    QColor border = tone_;
    border.setAlphaF(0.4);
    QPainterPath path;
    path.addRoundedRect(pill, 12, 12);
    p.fillPath(path, fill);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
    p.setPen(QorColors::legible(tone_));
    p.setFont(QorType::font(11, 700));
    QRectF text = pill.adjusted(10, 0, editable_ ? -24 : -10, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, label_);
    if (editable_)
      drawMaterialIcon(p, QRectF(pill.right() - 22, pill.top() + 5, 14, 14), kEditIcon, 14, QorColors::legible(tone_));
  }

 private:
  QString label_;
  QColor tone_;
  bool editable_;
};

}  // namespace

QString coachLoadLine(const CoachRider& rider, const QDateTime& now) {
  // lastRaceAt is tested apart from the count, since the last race can lie more than 28 days back.
  // 3 races with 1 in the last 14 days, the last 2 days ago, read "3 races in 28 days (1 in 14) ·
  // last 2 days ago".
  if (rider.races28d != 0) {
    QString line = QString::number(rider.races28d) + u' ' + noun(rider.races28d, "race", "races") +
                   QStringLiteral(" in 28 days (") + QString::number(rider.races14d) + QStringLiteral(" in 14)");
    if (rider.lastRaceAt) line += QStringLiteral(" \u00b7 last ") + coachAgo(*rider.lastRaceAt, now);
    return line;
  }
  QString line = QStringLiteral("No race in the last 28 days");
  if (rider.lastRaceAt) line += QStringLiteral(" \u00b7 last race ") + coachAgo(*rider.lastRaceAt, now);
  return line;
}

QString coachTrainingLine(const CoachRider& rider, const QDateTime& now) {
  // No summary gives an empty string, while a summary that is not shared gives a sentence of its
  // own; the constructor adds no row for the first.
  if (!rider.training) return QString();
  const CoachTraining& t = *rider.training;
  if (!t.shared) return QStringLiteral("Training: not shared with the team.");
  QString line = kCoachTrainingService + QStringLiteral(" \u00b7 7 days: ") + QString::number(t.rides7d) + u' ' +
                 noun(t.rides7d, "ride", "rides") + QStringLiteral(", ") + QString::number(t.hours7d, 'f', 1) +
                 QStringLiteral(" h, load ") + QString::number(t.load7d) + QStringLiteral(" \u00b7 28 days: ") +
                 QString::number(t.rides28d) + u' ' + noun(t.rides28d, "ride", "rides") + QStringLiteral(", ") +
                 QString::number(t.hours28d, 'f', 1) + QStringLiteral(" h, load ") + QString::number(t.load28d);
  if (t.lastActivityAt) line += QStringLiteral(" \u00b7 last ride ") + coachAgo(*t.lastActivityAt, now);
  return line;
}

CoachRiderCard::CoachRiderCard(const CoachRider& rider, const TeamCoachView& view, std::function<void()> onEdit,
                               QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  const QString id = rider.riderId;
  setObjectName(QStringLiteral("coach-rider-") + id);
  // Read once so that the load line and the training line count their days from the same moment.
  const QDateTime now = clock().nowDateTime();
  QString title = rider.name;
  if (rider.specialty && !rider.specialty->isEmpty())
    title += QStringLiteral(" \u00b7 ") + specialtyText(*rider.specialty);
  auto* name =
      qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("coach-name-") + id);
  name->setWordWrap(false);
  QWidget* chip = nullptr;
  if (view.canViewAvailability || view.canEditCondition) {
    // Either right shows the chip, but it becomes a button only when the caller passed a callback;
    // an empty onEdit leaves it inert.
    auto* c = new ConditionChip(conditionLabel(rider.condition), conditionTone(rider.condition), bool(onEdit));
    c->setObjectName(QStringLiteral("coach-condition-") + id);
    // The lambda holds its own copy of the callback, which outlives the constructor's parameter,
    // and drops the checked flag that clicked sends.
    if (onEdit) connect(c, &QPushButton::clicked, this, [onEdit] { onEdit(); });
    chip = c;
  }
  std::vector<Item> lines;
  lines.push_back(Row{gap(QorSpace::s8), grow(name), when(chip != nullptr, chip)});
  if (rider.conditionNotes && !rider.conditionNotes->isEmpty())
    lines.push_back(qorFlowLabel(QStringLiteral("Note: ") + *rider.conditionNotes, QorType::captionStyle(QorColors::textSecondary()),
                          QStringLiteral("coach-notes-") + id));
  if (view.canViewAvailability && view.nextStageId) {
    const StageAvailability answer = rider.effective.value_or(StageAvailability::unknown);
    QString next = QStringLiteral("Stage ") + QString::number(view.nextStageNumber.value_or(0)) + QStringLiteral(": ") +
                   answerLabel(answer);
    if (rider.picked)
      next += QStringLiteral(" \u00b7 ") +
              (rider.reserve ? QStringLiteral("reserve") : QStringLiteral("starts in slot ") + QString::number(rider.slot.value_or(0)));
    auto* icon = new QorIconGlyph(answerIcon(answer), 16, answerColor(answer));
    lines.push_back(Row{gap(QorSpace::s6), icon,
                        grow(qorFlowLabel(next, QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("coach-next-") + id))});
  }
  lines.push_back(qorFlowLabel(coachLoadLine(rider, now), QorType::captionStyle(QorColors::textSecondary()),
                        QStringLiteral("coach-load-") + id));
  if (rider.training)
    lines.push_back(qorFlowLabel(coachTrainingLine(rider, now),
                          QorType::captionStyle(rider.training->shared ? QorColors::textSecondary() : QorColors::textMuted()),
                          QStringLiteral("coach-training-") + id));
  Column{padding(QorSpace::s16, QorSpace::s12), gap(QorSpace::s4), std::move(lines)}.into(this);
}

void CoachRiderCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QorStyles::card().paint(painter, rect());
}

}  // namespace qor
