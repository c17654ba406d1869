#pragma once

#include <QWidget>

namespace qor {

// What the league's Discord link does with a rider's messages and presence:
// four fixed paragraphs and where to switch it off.
class DiscordPrivacyNotice : public QWidget {
  Q_OBJECT
 public:
  explicit DiscordPrivacyNotice(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
