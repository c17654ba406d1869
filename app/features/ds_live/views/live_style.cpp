/*
 * Maps live values to the palette colours, text styles and strings that the live views share. The
 * functions keep no state and ask QorColors on each call, so a colour that a caller stores stays
 * as it was when the palette changes. The radio indicators get their colour in two steps: the
 * reason is first reduced to a tone, then the tone picks the colour.
 */
#include "app/features/ds_live/views/live_style.h"

#include "app/core/theme/qor_colors.h"

#include <algorithm>

namespace qor {

// The input is a fraction and not a percentage: 0.2 is warning, while 20 would pass both tests and
// read success. Each bound belongs to the band above it, so exactly 0.15 is warning.
QColor LiveStyle::energy(double fraction) {
  if (fraction < 0.15) return QorColors::error();
  if (fraction < 0.30) return QorColors::warning();
  return QorColors::success();
}

QColor LiveStyle::zone(int zone) {
  switch (zone) {
    case 1:
      return QorColors::textMuted();
    case 2:
      return QorColors::info();
    case 3:
      return QorColors::success();
    case 4:
      return QorColors::warning();
    default:
      return QorColors::error();
  }
}

QString LiveStyle::clock(std::chrono::seconds elapsed) {
  // Never negative where it is shown; a negative value reads as zero rather
  // than as "-1:-05".
  const qint64 total = std::max<qint64>(0, elapsed.count());
  // 3725 seconds split into h 1, m 2 and s 5 and read "1:02:05"; 65 seconds read "01:05". The hour
  // has no padding, so its width grows with its digits.
  const qint64 h = total / 3600;
  const qint64 m = (total % 3600) / 60;
  const qint64 s = total % 60;
  const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  if (h == 0) return two(m) + u':' + two(s);
  return QString::number(h) + u':' + two(m) + u':' + two(s);
}

QorTextStyle LiveStyle::number(int pixelSize, std::optional<QColor> color, std::optional<qreal> lineHeight,
                               std::optional<int> weight) {
  QorTextStyle style;
  style.font = QorType::font(pixelSize, weight.value_or(700));
  style.color = color.value_or(QorColors::textPrimary());
  style.lineHeight = lineHeight.value_or(1.05);
  return style;
}

QorTextStyle LiveStyle::label(std::optional<QColor> color) {
  return QorType::captionStyle(color.value_or(QorColors::textMuted()), 700, 0.8);
}

QColor LiveStyle::group(const std::optional<QString>& groupId) {
  const QString id = groupId.value_or(QString());
  // The prefix match is case-sensitive, so an id such as "front" takes the secondary colour at the
  // end.
  if (id.startsWith(u"FRONT")) return QorColors::primary();
  if (id.startsWith(u"CHASE")) return QorColors::warning();
  if (id.startsWith(u"DROPPED")) return QorColors::error();
  if (id.startsWith(u"GRUPPETTO")) return QorColors::textMuted();
  return QorColors::textSecondary();
}

QColor LiveStyle::severity(LiveSeverity severity) {
  switch (severity) {
    case LiveSeverity::critical:
      return QorColors::error();
    case LiveSeverity::warning:
      return QorColors::warning();
    case LiveSeverity::info:
      return QorColors::accent();
    case LiveSeverity::data:
      return QorColors::textMuted();
  }
  // Reached just for a value outside the enum. The switch has no default, which lets the compiler
  // warn when a new severity has no case.
  return QorColors::textMuted();
}

QString toString(DsRadioTone tone) {
  switch (tone) {
    case DsRadioTone::none:
      return QStringLiteral("DsRadioTone.none");
    case DsRadioTone::red:
      return QStringLiteral("DsRadioTone.red");
    case DsRadioTone::standby:
      return QStringLiteral("DsRadioTone.standby");
    case DsRadioTone::onAir:
      return QStringLiteral("DsRadioTone.onAir");
  }
  return {};
}

// Muted, deafened, one-to-one and off radio share one tone; a view that must tell them apart needs
// the reason itself.
DsRadioTone dsRadioToneOf(DsRadioReason reason) {
  switch (reason) {
    case DsRadioReason::unknown:
      return DsRadioTone::none;
    case DsRadioReason::onRadio:
      return DsRadioTone::standby;
    case DsRadioReason::onAir:
      return DsRadioTone::onAir;
    case DsRadioReason::muted:
    case DsRadioReason::deafened:
    case DsRadioReason::oneToOne:
    case DsRadioReason::offRadio:
      return DsRadioTone::red;
  }
  return DsRadioTone::none;
}

QColor dsRadioColor(DsRadioTone tone) {
  switch (tone) {
    case DsRadioTone::red:
      return QorColors::error();
    case DsRadioTone::onAir:
      return QorColors::success();
    case DsRadioTone::standby:
    case DsRadioTone::none:
      return QorColors::textSecondary();
  }
  return QorColors::textSecondary();
}

}  // namespace qor
