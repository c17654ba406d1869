/*
 * Writes two texts around a race: a countdown to its start, shown in a chip, and a plain-text
 * debrief. The chip asks for its label at once and then every second, and stores it; its size and
 * painting both work from that stored text. The debrief only reads its inputs and adds result,
 * starters and notes in that order. It is cut to length at the very end, so the notes are the
 * first to go.
 */
#include "app/features/briefing_room/live/briefing_debrief.h"

#include "app/core/lineups/race_role.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/graphemes.h"
#include "app/core/theme/material_icon.h"
#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"
#include "app/features/briefing_room/models/briefing_slides.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kTimerIcon = 0xe425;
// Both spans are in seconds and are multiplied by 1000 where they meet a difference in
// milliseconds.
constexpr qint64 kDay = 24 * 3600;
constexpr qint64 kAfter = 2 * 3600;

// Pads with a zero: 5 gives "05". The width is a minimum, so a longer number would print in full.
QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

// A label exists from exactly 24 hours before the start until just under two hours after it.
// Outside that span, or when either time is invalid, there is none.
std::optional<QString> briefingCountdownLabel(const QDateTime& start, const QDateTime& now) {
  if (!start.isValid() || !now.isValid()) return std::nullopt;
  const qint64 ms = now.msecsTo(start);
  if (ms > kDay * 1000) return std::nullopt;
  if (ms > 0) {
    const qint64 seconds = ms / 1000;
    // 3725 seconds give h = 1, m = 62 % 60 = 2 and s = 5, shown as "1:02:05". Below one hour the
    // hour is dropped: 3599 seconds read "59:59". Part seconds are cut off, so the last one reads
    // "00:00".
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h == 0) return QStringLiteral("Start in ") + twoDigits(m) + u':' + twoDigits(s);
    return QStringLiteral("Start in ") + QString::number(h) + u':' + twoDigits(m) + u':' + twoDigits(s);
  }
  if (ms > -kAfter * 1000) return QStringLiteral("Dizuro now");
  return std::nullopt;
}

CountdownChip::CountdownChip(QDateTime start, std::function<QDateTime()> now, BusPalette palette, QWidget* parent)
    : QWidget(parent), start_(std::move(start)), now_(std::move(now)), palette_(std::move(palette)) {
  setObjectName(QStringLiteral("briefing-countdown"));
  // The first refresh fills the chip before the first tick a second later. The tick's callback
  // uses this, so it must not outlive the chip.
  refresh();
  tick_ = clock().periodic(Micros(1'000'000), [this] { refresh(); });
}

// Visibility is set anew on each tick. A hidden chip goes on ticking and appears by itself once
// the label exists; hiding it from outside lasts only until the next tick that has one.
void CountdownChip::refresh() {
  const QDateTime now = now_ ? now_() : clock().nowDateTime();
  text_ = briefingCountdownLabel(start_, now);
  // Starts below 15 minutes: 900 seconds are not soon yet, 899 are. It stays true after the start,
  // when the difference is negative.
  soon_ = start_.isValid() && now.secsTo(start_) < 15 * 60;
  setAccessibleName(text_.value_or(QString()));
  setVisible(text_.has_value());
  // The hint changes when the text gains or loses characters, as from "1:00:00" to "59:59", and
  // the layout has to ask for it again.
  updateGeometry();
  update();
}

QSize CountdownChip::sizeHint() const {
  if (!text_) return {0, 0};
  QFont font = QorType::captionStyle().font;
  font.setBold(true);
  // Measured with every digit the font's widest, so the chip keeps its width
  // as the seconds tick and the chips and buttons after it stay put.
  const QFontMetricsF metrics(font);
  QChar widest = u'0';
  for (char16_t c = u'0'; c <= u'9'; ++c) {
    if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest)) widest = QChar(c);
  }
  // If 4 were the widest digit, "1:02:05" would be measured as "4:44:44". Only the measuring uses
  // this copy; the real text is painted.
  QString steady = *text_;
  for (QChar& c : steady) {
    if (c.isDigit()) c = widest;
  }
  const double textWidth = metrics.horizontalAdvance(steady);
  // Left margin, icon, gap, text and right margin, rounded up so the text isn't short of a
  // fraction. paintEvent repeats these numbers, and its corner radius of 16 is half the height of
  // 32.
  return {int(std::ceil(12 + 16 + 6 + textWidth + 12)), 32};
}

void CountdownChip::paintEvent(QPaintEvent*) {
  if (!text_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(pill, 16, 16);
  p.fillPath(path, QColor(0, 0, 0, 140));
  p.setPen(QPen(soon_ ? palette_.team() : QColor(255, 255, 255, 31), 1));
  p.drawPath(path);
  const QRectF icon(12, (height() - 16) / 2.0, 16, 16);
  drawMaterialIcon(p, icon, kTimerIcon, 16, soon_ ? palette_.team() : BusPalette::textDim());
  // Must be the same bold font as in sizeHint, or the text may not fit the width measured there.
  QFont font = QorType::captionStyle().font;
  font.setBold(true);
  p.setFont(font);
  p.setPen(BusPalette::text());
  p.drawText(QRectF(icon.right() + 6, 0, width() - icon.right() - 6 - 12, height()),
             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, *text_);
}

QString debriefMailText(const BriefingData& data, const BriefingExtras& extras, const SlideDeck& deck,
                        const MagnetBoard& board) {
  QStringList lines;
  lines << QStringLiteral("Debrief \u2014 ") + data.day.title;
  if (!extras.outcome) {
    lines << QStringLiteral("Result: not entered yet");
  } else {
    QString result = QStringLiteral("Result: ") + extras.outcome->place();
    // Tests whether points were entered, not their value, so a zero is still printed. Halves round
    // away from zero: 12.5 prints as 13.
    if (extras.outcome->points)
      result += QStringLiteral(" \u00b7 ") + QString::number(std::llround(*extras.outcome->points)) +
                QStringLiteral(" points");
    lines << result;
    const QList<OutcomeRider> podium = debriefPodium(*extras.outcome);
    if (!podium.isEmpty()) {
      QStringList best;
      for (const OutcomeRider& r : podium) best << magnetName(r.name) + QStringLiteral(" (") + r.place + u')';
      lines << QStringLiteral("Our best: ") + best.join(QStringLiteral(", "));
    }
  }

  const QList<LineupPick>& starters = board.model().draft().starters;
  if (!starters.isEmpty()) {
    lines << QString() << QStringLiteral("Planned \u2192 happened:");
    // Lists at most the first eight starters; later ones are left out without a mark.
    for (qsizetype i = 0; i < starters.size() && i < 8; ++i) {
      const LineupPick& pick = starters[i];
      QStringList parts;
      parts << (pick.role ? raceRoleLabel(*pick.role) : QStringLiteral("Starter"));
      // The instruction is read against the route, and each place found is printed by its short
      // tag: "kom-1" becomes "K1". An id the route doesn't have is printed as it is. A pick
      // without a role sent to the finish reads "(Starter, F)".
      for (const QString& id : parseInstruction(pick.instructions, board.route()).pointIds) {
        const std::optional<BoardKeyPoint> point = board.route().point(id);
        parts << (point ? point->tag : id);
      }
      // The rider is looked up by name. No outcome at all and no result for this rider both end as
      // a dash.
      const std::optional<QString> result =
          extras.outcome ? extras.outcome->resultOf(pick.rider.name) : std::optional<QString>();
      lines << QStringLiteral("- ") + magnetName(pick.rider.name) + QStringLiteral(" (") +
                   parts.join(QStringLiteral(", ")) + QStringLiteral(") \u2192 ") +
                   result.value_or(QStringLiteral("\u2014"));
    }
  }

  // Collected first, so the heading is written only when at least one slide has a note.
  QStringList notes;
  for (const BriefingSlide& slide : deck.slides()) {
    const QString note = slide.note.value_or(QString()).trimmed();
    if (note.isEmpty()) continue;
    if (slide.kind == SlideKind::note) {
      const QString title = slide.title.value_or(QString()).trimmed();
      QStringList texts;
      // The runs of a line are joined into plain text, blank lines are dropped and the rest go on
      // one line. An untitled slide with the lines "Eat" and "Drink" gives "Note: Eat · Drink".
      for (const NoteLine& line : parseNote(note)) {
        QString text;
        for (const NoteRun& run : line.runs) text += run.text;
        if (!text.trimmed().isEmpty()) texts << text;
      }
      notes << (title.isEmpty() ? QStringLiteral("Note") : title) + QStringLiteral(": ") +
                   texts.join(QStringLiteral(" \u00b7 "));
    } else {
      // Other kinds of slide put their note in unparsed, with any line breaks it has.
      notes << slideKindLabel(slide.kind) + QStringLiteral(": ") + note;
    }
  }
  if (!notes.isEmpty()) {
    lines << QString() << QStringLiteral("From the DS:");
    for (const QString& n : notes) lines << QStringLiteral("- ") + n;
  }

  // size() counts UTF-16 units, so one emoji can count as two or more. A text of exactly 1000
  // stays whole; the limit of 999 leaves room for the ellipsis.
  QString text = lines.join(u'\n').trimmed();
  // Cut between characters a reader sees: an emoji, a flag or an accented
  // letter at the cut goes whole, never as half of itself.
  if (text.size() > 1000) text = graphemesWithin(text, 999) + QStringLiteral("\u2026");
  return text;
}

}  // namespace qor
