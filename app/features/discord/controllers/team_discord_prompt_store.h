#pragma once

#include <QString>

namespace qor {

// Whether a rider was asked, on this device, to link Discord for a team.
class TeamDiscordPromptStore {
 public:
  virtual ~TeamDiscordPromptStore() = default;
  virtual bool wasAsked(const QString& riderId, const QString& teamId) = 0;
  virtual void markAsked(const QString& riderId, const QString& teamId) = 0;
};

// The record in the preferences store: "discord.team_prompt.<rider>.<team>"
// holds true once the rider was asked for that team; never removed.
class SharedPrefsTeamDiscordPromptStore final : public TeamDiscordPromptStore {
 public:
  static QString keyFor(const QString& riderId, const QString& teamId);
  bool wasAsked(const QString& riderId, const QString& teamId) override;
  void markAsked(const QString& riderId, const QString& teamId) override;
};

}  // namespace qor
