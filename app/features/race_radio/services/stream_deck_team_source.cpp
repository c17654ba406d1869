/*
 * Reads a team's Discord panel and its name side by side and turns them into the team a profile is
 * built for. Backend failures are raised first, then the two refusals, and only then are the links
 * used.
 */
#include "app/features/race_radio/services/stream_deck_team_source.h"

#include "app/features/race_radio/models/stream_deck_team.h"
#include "app/features/race_radio/services/team_discord_panel.h"
#include "lib/base/async.h"

namespace qor {

QString SupabaseStreamDeckTeamSource::noPanelText() {
  return QStringLiteral("Your team is not on the Qorvane Dizuro Discord yet, so there is no profile to make.");
}

QString SupabaseStreamDeckTeamSource::notLinkedText() {
  return QStringLiteral(
      "Link your Discord first (Settings \u2192 Mail & Discord): the profile is made from your team's channels.");
}

// Without a given source, one static source over the app's backend serves all calls.
QCoro::Task<StreamDeckTeam> SupabaseStreamDeckTeamSource::team(QString teamId) const {
  static SupabaseTeamDiscordPanelSource appReads;
  TeamDiscordPanelSource* reads = reads_ ? reads_ : &appReads;
  // Both reads run at once; both have finished before either failure is raised.
  QCoro::Task<Settled<std::optional<TeamDiscordPanelData>>> panelRead = settle(reads->panel(teamId));
  QCoro::Task<Settled<std::optional<QString>>> nameRead = settle(reads->teamName(teamId));
  Settled<std::optional<TeamDiscordPanelData>> panel = co_await std::move(panelRead);
  Settled<std::optional<QString>> name = co_await std::move(nameRead);
  // When both reads failed, the panel's failure is the one raised. These checks also come before
  // the values are dereferenced below.
  if (panel.failure) std::rethrow_exception(panel.failure);
  if (name.failure) std::rethrow_exception(name.failure);
  const std::optional<TeamDiscordPanelData>& found = *panel.value;
  if (!found) throw StreamDeckProfileError(noPanelText());
  if (!found->linked) throw StreamDeckProfileError(notLinkedText());
  // A team with no stored name still gets a profile, under the name "Team".
  const QString teamName = name.value->value_or(QStringLiteral("Team"));
  co_return streamdeck::streamDeckTeamFromPanelLinks(found->generalUrl, found->oneToOneUrl, found->staffUrl, teamId,
                                                     teamName, found->voiceUrl);
}

}  // namespace qor
