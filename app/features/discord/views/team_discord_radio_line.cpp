/*
 * Shows who is on the team radio as one line of text, worked out by refresh() at construction and
 * again whenever the shared presence reports a change. An empty team id leaves the line without a
 * presence, so it then rests on the panel's members alone.
 */
#include "app/features/discord/views/team_discord_radio_line.h"

#include "app/core/discord/radio_line.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/radio_presence/radio_presence_api.h"

namespace qor {

TeamDiscordRadioLine::TeamDiscordRadioLine(const QString& teamId, QList<RadioMember> panelMembers, QWidget* parent)
    : QorStateText(parent), panelMembers_(std::move(panelMembers)) {
  setObjectName(QStringLiteral("team-discord-radio"));
  setTextFont(QorType::bodyStyle().font);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!teamId.isEmpty()) {
    radio_ = radioPresenceProvider(teamId);
    connect(radio_.get(), &Notifier::changed, this, [this] { refresh(); });
  }
  refresh();
}

TeamDiscordRadioLine::~TeamDiscordRadioLine() {
  // The shared presence may outlive this line, so its calls into refresh() are cut before
  // panelMembers_ is destroyed; QObject's own destructor would do that only afterwards.
  if (radio_) disconnect(radio_.get(), nullptr, this, nullptr);
}

void TeamDiscordRadioLine::refresh() {
  const std::optional<RadioPresenceState> presence =
      radio_ ? std::optional<RadioPresenceState>(radio_->state()) : std::nullopt;
  const std::optional<QString> line = onRadioLine(radioMembersNow(presence, panelMembers_));
  setText(line.value_or(QStringLiteral("Nobody on team radio right now")));
  setColor(line ? std::function<QColor()>(&QorColors::success) : std::function<QColor()>(&QorColors::textSecondary));
}

}  // namespace qor
