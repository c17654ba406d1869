#pragma once

#include <QSize>
#include <QString>

class QPushButton;

namespace qor {

// A text button that is a full tap target: at least 44 x 44 logical px in
// both directions at the standard density (a plain text button is 44 px high
// but may be narrower when its label is short).
struct QorTextButtonTapStyle {
  QSize minimumSize{44, 44};
};
inline const QorTextButtonTapStyle kQorTextButtonTapStyle{};

// The kit's text button (qorButton) in `style` under a view key.
QPushButton* qorTextButton(const QString& label, const QString& key,
                           const QorTextButtonTapStyle& style = kQorTextButtonTapStyle);

}  // namespace qor
