#pragma once

#include "app/features/team_vision/models/vision_sections.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The editor sheet of the team vision: one field per section (at most 1000
// characters, the prompt as its hint). "Save" answers every section's
// trimmed text; "Cancel" or a dismissal answers none.
class VisionEditor : public QWidget {
  Q_OBJECT
 public:
  static QCoro::Task<std::optional<QMap<QString, QString>>> show(QWidget* context, VisionTexts current);
};

}  // namespace qor
