/*
 * Paints the roster meter and the attendance dots, and assembles the source tag and the legend
 * from smaller widgets. Free functions turn a count or an enum value into caption, colour, icon
 * and sign; the widgets use them for drawing as well as for their accessible names. The painted
 * widgets look up colours and fonts in each paintEvent, while accessible names are set once in the
 * constructors. Size hints and paint code rely on the same constants and font, so a change to one
 * side has to be matched on the other.
 */
#include "app/features/team_stats/views/ta_marks.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr int kSlots = kWtrlRosterLimit;
constexpr int kSlotGap = 2;
constexpr int kCaptionGap = 8;
constexpr double kMarkGap = 3;
constexpr double kMarkOutline = 1.5;
constexpr double kSignFrom = 16;

// Shared by sizeHint() and paintEvent(), so the width that is measured is the width of the text
// that is drawn.
QFont meterFont() {
  return QorType::captionStyle(std::nullopt, 700).font;
}

QSize slotSize(bool compact) {
  return compact ? QSize(6, 12) : QSize(8, 16);
}

// How one mark is drawn. Without a fill the circle stays hollow and the sign takes the outline
// colour; an empty sign means nothing is written inside.
struct MarkLook {
  std::optional<QColor> fill;
  QColor outline;
  QString sign;
};

// The switch has no default, so a compiler that checks enum switches can point out a mark added
// later. notAsked leaves through break and shares the last return with values outside the enum.
MarkLook markLook(AttendanceMark mark) {
  switch (mark) {
    case AttendanceMark::rode:
      return {QorColors::success(), QorColors::success(), {}};
    case AttendanceMark::bench:
      return {std::nullopt, QorColors::success(), {}};
    case AttendanceMark::noShow:
      return {QorColors::error(), QorColors::error(), QStringLiteral("!")};
    case AttendanceMark::pending:
      return {std::nullopt, QorColors::warning(), QStringLiteral("…")};
    case AttendanceMark::no:
      return {std::nullopt, QorColors::textMuted(), QStringLiteral("–")};
    case AttendanceMark::noAnswer:
      return {std::nullopt, QorColors::border(), QStringLiteral("?")};
    case AttendanceMark::notAsked:
      break;
  }
  return {std::nullopt, qorWithOpacity(QorColors::overlay(), 0.06), {}};
}

char16_t sourceIcon(StatsSource source) {
  switch (source) {
    case StatsSource::ours:
      return 0xef76;  // verified
    case StatsSource::zwiftPower:
      return 0xe627;  // sync
    case StatsSource::captain:
    case StatsSource::admin:
      return 0xe745;  // edit_note
    case StatsSource::consented:
      return 0xe8e8;  // verified_user: a shield with a check
    case StatsSource::wtrlLocked:
      break;
  }
  return taLockIcon;
}

}  // namespace

// ---- RosterLimitMeter ----

QString rosterLimitCaption(int count) {
  // The limit is written out as 10 in these texts, so a change of kWtrlRosterLimit has to be
  // carried over here by hand.
  if (count > kWtrlRosterLimit) return QString::number(count) + QStringLiteral(" / 10 · over the WTRL limit");
  if (count == kWtrlRosterLimit) return QStringLiteral("10 / 10 · full");
  return QString::number(count) + QStringLiteral(" / 10");
}

QColor rosterLimitColor(int count) {
  if (count > kWtrlRosterLimit) return QorColors::error();
  if (count == kWtrlRosterLimit) return QorColors::warning();
  return QorColors::primary();
}

RosterLimitMeter::RosterLimitMeter(int count, bool compact, QWidget* parent)
    : QWidget(parent), count_(count), compact_(compact) {
  setAccessibleName(rosterLimitCaption(count_));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Differs from rosterLimitColor at exactly the limit: the slots of a full roster turn to the
// warning colour, but the caption keeps the normal text colour until the limit is passed.
QColor RosterLimitMeter::captionColor() const {
  return count_ > kWtrlRosterLimit ? QorColors::error() : QorColors::textPrimary();
}

// Slots run from the left edge and are centred vertically. Full size, index 3 in a widget 20 high:
// x = 3 * (8 + 2) = 30 and y = (20 - 16) / 2 = 2.
QRectF RosterLimitMeter::slotRect(int index) const {
  const QSize slot = slotSize(compact_);
  return QRectF(index * (slot.width() + kSlotGap), (height() - slot.height()) / 2.0, slot.width(), slot.height());
}

// Ten slots, each with its gap, plus the caption gap put the text at x = 10 * (8 + 2) + 8 = 108,
// or 88 when compact. The text width is rounded up with one pixel to spare, so a fractional
// advance does not cut the last character.
QSize RosterLimitMeter::sizeHint() const {
  const QSize slot = slotSize(compact_);
  const QFontMetricsF metrics(meterFont());
  const int text = int(std::ceil(metrics.horizontalAdvance(caption()))) + 1;
  return {kSlots * (slot.width() + kSlotGap) + kCaptionGap + text,
          std::max(slot.height(), int(std::ceil(metrics.height())))};
}

void RosterLimitMeter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // A count of 13 fills all ten slots and a negative one fills none; the caption still shows the
  // real number.
  const int filled = std::clamp(count_, 0, kSlots);
  const QColor state = rosterLimitColor(count_);
  const QColor empty = qorWithOpacity(QorColors::overlay(), 0.08);
  for (int i = 0; i < kSlots; ++i) {
    p.setBrush(i < filled ? state : empty);
    p.drawRoundedRect(slotRect(i), 2, 2);
  }
  // Has to give the same offset as sizeHint(), or the caption would run out of the room reserved
  // for it.
  const qreal x = kSlots * (slotSize(compact_).width() + kSlotGap) + kCaptionGap;
  p.setFont(meterFont());
  p.setPen(captionColor());
  p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption());
}

// ---- SourceTag ----

QString statsSourceText(StatsSource source) {
  switch (source) {
    case StatsSource::ours:
      return QStringLiteral("Qorvane Dizuro data");
    case StatsSource::zwiftPower:
      return QStringLiteral("ZwiftPower results");
    case StatsSource::captain:
      return QStringLiteral("Entered by your captain");
    case StatsSource::admin:
      return QStringLiteral("Entered by an admin");
    case StatsSource::consented:
      return QStringLiteral("Only riders who said yes to sharing");
    case StatsSource::wtrlLocked:
      break;
  }
  return QStringLiteral("WTRL data · waiting for permission");
}

SourceTag::SourceTag(StatsSource source, const std::optional<QString>& extra, QWidget* parent)
    : QWidget(parent), source_(source), text_(statsSourceText(source)) {
  // Tests whether `extra` was given, not whether it holds text: an empty string still adds the
  // blank. The text is completed here because both the caption and the accessible name below take
  // it.
  if (extra) text_ += QLatin1Char(' ') + *extra;
  using namespace ui;
  auto* caption = qorParagraph(text_, QorType::captionStyle(std::nullopt, 500).font, &QorColors::textMuted);
  // The icon is aligned to the top so that it stays beside the first line if the caption takes
  // several.
  Row{gap(QorSpace::s4), align(new TaGlyph(sourceIcon(source), QorSize::iconXs), Qt::AlignTop), grow(caption)}.into(
      this);
  setAccessibleName(text_);
}

// ---- MarkDot ----

QString attendanceMarkText(AttendanceMark mark) {
  switch (mark) {
    case AttendanceMark::rode:
      return QStringLiteral("Rode");
    case AttendanceMark::bench:
      return QStringLiteral("Said yes · bench");
    case AttendanceMark::noShow:
      return QStringLiteral("Picked · did not start");
    case AttendanceMark::pending:
      return QStringLiteral("Picked · results not in yet");
    case AttendanceMark::no:
      return QStringLiteral("Said no");
    case AttendanceMark::noAnswer:
      return QStringLiteral("No answer");
    case AttendanceMark::notAsked:
      break;
  }
  return QStringLiteral("Not on the squad yet");
}

// A negative diameter becomes 0, which leaves circleRect() empty instead of inverted.
MarkDot::MarkDot(AttendanceMark mark, double diameter, QWidget* parent)
    : QWidget(parent), mark_(mark), diameter_(std::max(0.0, diameter)) {
  setAccessibleName(attendanceMarkText(mark_));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString MarkDot::shownSign() const {
  // At the default diameter of 14 the sign is left out, since the limit is 16.
  return diameter_ >= kSignFrom ? markLook(mark_).sign : QString();
}

// The circle sits at the left edge, so the room added by sizeHint() falls to its right and
// separates it from what follows.
QRectF MarkDot::circleRect() const {
  return QRectF(0, (height() - diameter_) / 2.0, diameter_, diameter_);
}

// Rounded up so that a fractional diameter fits: 14 gives 17 x 14, and 14.5 gives 18 x 15.
QSize MarkDot::sizeHint() const {
  const int side = int(std::ceil(diameter_));
  return {int(std::ceil(diameter_ + kMarkGap)), side};
}

void MarkDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const MarkLook look = markLook(mark_);
  const QRectF circle = circleRect();
  // A pen is centred on the path it draws. Moving the ellipse in by half the outline, 0.75, keeps
  // the whole stroke within the diameter.
  const qreal half = kMarkOutline / 2;
  p.setPen(QPen(look.outline, kMarkOutline));
  p.setBrush(look.fill ? QBrush(qorWithOpacity(*look.fill, 0.88)) : QBrush(Qt::NoBrush));
  p.drawEllipse(circle.adjusted(half, half, -half, -half));
  const QString sign = shownSign();
  if (sign.isEmpty()) return;
  p.setFont(QorType::captionStyle(std::nullopt, 800).font);
  // On a filled circle the sign is written in the background colour, because the fill and the
  // outline share one colour and the sign would vanish in it.
  p.setPen(look.fill ? QorColors::background() : look.outline);
  p.drawText(circle, Qt::AlignCenter | Qt::TextSingleLine, sign);
}

// ---- MarkLegend ----

MarkLegend::MarkLegend(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  // pending and notAsked have no entry in the key. At 14 px the dots carry no sign, so no and
  // noAnswer differ here by their outline colour and text alone.
  const AttendanceMark shown[] = {AttendanceMark::rode, AttendanceMark::bench, AttendanceMark::noShow,
                                  AttendanceMark::no, AttendanceMark::noAnswer};
  Wrap{gap(QorSpace::s16, QorSpace::s4), each(shown, [](AttendanceMark mark) {
         return Row{align(new MarkDot(mark, 14), Qt::AlignVCenter), taSmall(attendanceMarkText(mark), {}, 1)}.widget();
       })}
      .into(this);
}

}  // namespace qor
