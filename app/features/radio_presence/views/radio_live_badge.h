#pragma once

#include "app/features/radio_presence/models/radio_presence.h"

#include <QWidget>

namespace qor {

// One line on how fresh the team radio's presence is: a green dot and "Live"
// while the bot reports live, else a clock and the presence's freshness
// ("Updated 5 min ago"), cut with an ellipsis when the line is too narrow.
// Its accessible name stands for the whole line. View key "radio-live-badge".
class RadioLiveBadge : public QWidget {
  Q_OBJECT
 public:
  explicit RadioLiveBadge(const RadioPresenceState& state, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  bool live() const { return live_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont font() const;

  QString text_;
  bool live_ = false;
};

}  // namespace qor
