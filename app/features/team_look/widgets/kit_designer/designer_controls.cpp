#include "app/features/team_look/widgets/kit_designer/designer_controls.h"

namespace qor {

DesignerLabel::DesignerLabel(const QString&, const std::optional<QString>&, QWidget* parent) : QWidget(parent) {}
PaletteRow::PaletteRow(const QString&, const TeamIdentity&, std::optional<PaletteSlot>,
                       std::function<void(std::optional<PaletteSlot>)>, const std::optional<QString>&,
                       QWidget* parent)
    : QWidget(parent) {}
SnapSlider::SnapSlider(const QString&, const QString&, double, double, double, int, std::function<QString(double)>,
                       QList<Snap>, std::function<void(double)>, QWidget* parent)
    : QWidget(parent) {}
PaletteStrip::PaletteStrip(QList<QColor>, QWidget* parent) : QWidget(parent) {}
KitV3SmallSizes::KitV3SmallSizes(const TeamIdentity&, QWidget* parent) : QWidget(parent) {}

}  // namespace qor
