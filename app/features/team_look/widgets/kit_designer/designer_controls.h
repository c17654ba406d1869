#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// A label row of the designer: a semi-bold title and an optional value at
// its right in the muted text colour.
class DesignerLabel : public QWidget {
 public:
  explicit DesignerLabel(const QString& title, const std::optional<QString>& value = std::nullopt,
                         QWidget* parent = nullptr);
};

// Round swatches of the identity's palette slots (tertiary and quaternary
// only when set), after an optional none pill; calls back with the pick.
class PaletteRow : public QWidget {
 public:
  PaletteRow(const QString& keyPrefix, const TeamIdentity& identity, std::optional<PaletteSlot> selected,
             std::function<void(std::optional<PaletteSlot>)> onPick,
             const std::optional<QString>& noneLabel = std::nullopt, QWidget* parent = nullptr);
};

// A labelled slider over [min, max] in `divisions` steps with optional snap
// chips; the slider and the chips call back with raw values.
class SnapSlider : public QWidget {
 public:
  using Snap = QPair<double, QString>;
  SnapSlider(const QString& keyPrefix, const QString& label, double value, double min, double max, int divisions,
             std::function<QString(double)> format, QList<Snap> snaps, std::function<void(double)> onChanged,
             QWidget* parent = nullptr);
};

// A 32 x 16 box of equal hard-edged bands, one per colour.
class PaletteStrip : public QWidget {
 public:
  explicit PaletteStrip(QList<QColor> colors, QWidget* parent = nullptr);
};

// The identity's kit as three front swatches (l, m, s) over "Card · row · swatch".
class KitV3SmallSizes : public QWidget {
 public:
  explicit KitV3SmallSizes(const TeamIdentity& identity, QWidget* parent = nullptr);
};

}  // namespace qor
