#pragma once

#include "app/core/discord/discord_records.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// One pinned message of the team panel (key "team-discord-pin"): a pin icon
// and "<author>: <content>" (the content alone without an author) as plain
// text on at most two lines, cut with an ellipsis; at least 44 px high. A
// tap opens the pin's link; a pin without one is not tappable.
class TeamDiscordPinRow : public QWidget {
  Q_OBJECT
 public:
  using Open = std::function<void(QWidget* from)>;
  TeamDiscordPinRow(const TeamPin& pin, Open open, QWidget* parent = nullptr);

  static QString textOf(const TeamPin& pin);
  const QString& text() const { return text_; }
  bool isTappable() const { return static_cast<bool>(open_); }
  // What a tap does.
  void press();

 private:
  QString text_;
  Open open_;
};

}  // namespace qor
