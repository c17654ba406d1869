#pragma once

#include "app/features/team_vision/models/vision_sections.h"

#include <QWidget>

namespace qor {

// One section of the team vision: its icon in the accent colour beside the
// title over the text, or over the prompt in muted italics while the
// section is empty ("team-vision-{key}", text "team-vision-text-{key}").
class VisionSectionCard : public QWidget {
  Q_OBJECT
 public:
  VisionSectionCard(const VisionSection& section, const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
