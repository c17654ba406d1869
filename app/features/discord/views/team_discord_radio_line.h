#pragma once

#include "app/core/discord/radio_member.h"
#include "app/core/widgets/qor_state_text.h"

#include <QList>
#include <QString>

#include <memory>

namespace qor {

class RadioPresence;

// The panel's line of who is on the team radio ("team-discord-radio"). It
// names the same people as race day's radio card: the team's shared radio
// presence while it counts (live or polled), else the members the panel
// read; it follows the presence as it changes, in the success colour while
// someone is on.
class TeamDiscordRadioLine : public QorStateText {
  Q_OBJECT
 public:
  TeamDiscordRadioLine(const QString& teamId, QList<RadioMember> panelMembers, QWidget* parent = nullptr);
  ~TeamDiscordRadioLine() override;

 private:
  void refresh();

  QList<RadioMember> panelMembers_;
  // Shared with every other view of the team's radio; read once for all of them.
  std::shared_ptr<RadioPresence> radio_;
};

}  // namespace qor
