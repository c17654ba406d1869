#pragma once

#include "app/core/theme/qor_type.h"
#include "app/features/ds_live/models/live_alert.h"
#include "app/features/ds_live/radio/ds_radio_status.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>

namespace qor {

// The shared text and colour rules of the live views, read from the active
// palette each time they are asked for.
class LiveStyle {
 public:
  LiveStyle() = delete;

  // The colour of the W′ energy left (a fraction): error below 0.15, warning
  // below 0.30, success from there on.
  static QColor energy(double fraction);
  // The colour of a training zone: 1 muted, 2 info, 3 success, 4 warning,
  // anything else (0, 5, unknown) error.
  static QColor zone(int zone);
  // A race clock: "mm:ss" under an hour, "h:mm:ss" from there on.
  static QString clock(std::chrono::seconds elapsed);

  // Live numbers: the given size, textPrimary, weight 700 and line height
  // 1.05 unless told. Draw them with drawTabularText so digits keep their
  // width while they change.
  static QorTextStyle number(int pixelSize, std::optional<QColor> color = std::nullopt,
                             std::optional<qreal> lineHeight = std::nullopt, std::optional<int> weight = std::nullopt);
  // The small upper-case labels: caption style, textMuted unless told,
  // letter spacing 0.8, weight 700.
  static QorTextStyle label(std::optional<QColor> color = std::nullopt);
  // The colour of a group by the prefix of its id: FRONT primary, CHASE
  // warning, DROPPED error, GRUPPETTO muted, anything else (the peloton, a
  // numbered group, no id) the secondary text colour.
  static QColor group(const std::optional<QString>& groupId);
  // The colour of an alert's severity: critical error, warning warning,
  // info accent, data the muted text colour.
  static QColor severity(LiveSeverity severity);
};

// The directeur sportif's radio status summed up for lamps and indicators.
enum class DsRadioTone { none, red, standby, onAir };
// "DsRadioTone.none", "DsRadioTone.red", ...
QString toString(DsRadioTone tone);

// none while the reason is unknown, standby on radio, onAir on air, red for
// every way of not being heard (muted, deafened, one-to-one, off radio).
DsRadioTone dsRadioToneOf(DsRadioReason reason);
inline DsRadioTone dsRadioToneOf(const DsRadioStatus& status) {
  return dsRadioToneOf(status.reason);
}
// error for red, success on air, the secondary text colour otherwise.
QColor dsRadioColor(DsRadioTone tone);

}  // namespace qor
