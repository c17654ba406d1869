#include "app/features/discord/controllers/team_discord_prompt_flow.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/discord/discord_service.h"
#include "app/core/moments/prompt_queue.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/features/discord/controllers/team_discord_prompt_store.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "app/features/discord/views/team_discord_prompt_body.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QSet>

namespace qor {

namespace {

// Kept for the life of the process: the prompt queue refuses the prompts
// still waiting for their turn when it goes at exit, and a refused prompt
// takes its key out of this set then, after function statics made later than
// the queue are gone.
QSet<QString>& inFlight() {
  static auto* keys = new QSet<QString>;
  return *keys;
}

// Raised when a user signs out: a prompt that began for them stops.
quint64& userEpoch() {
  static quint64 epoch = 0;
  return epoch;
}

struct InFlightKey {
  QString key;
  ~InFlightKey() { inFlight().remove(key); }
};

void logFailure(const QString& text) {
  log(QStringLiteral("TeamDiscordPrompt"), text);
}

QCoro::Task<bool> openPromptSheet(QPointer<QWidget> page, TeamDiscordPromptArgs args, quint64 epoch) {
  if (!page || userEpoch() != epoch) co_return false;
  // Marked as it opens: a prompt that never reached the screen can come again.
  args.store->markAsked(args.riderId, args.teamId);
  Completer<void> closed;
  SupabaseDiscordService* api = args.api;
  DiscordLinkOpener openUrl = args.openUrl;
  std::optional<QString> teamName = args.teamName;
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Connect Discord");
  AdaptiveSheet::show(
      page.data(),
      [api, openUrl, teamName](AdaptiveSheet* sheet) -> QWidget* {
        QPointer<AdaptiveSheet> held(sheet);
        return new TeamDiscordPromptBody(api, openUrl, teamName, [held] {
          if (held) held->close();
        });
      },
      options, [closed](std::optional<QVariant>) mutable {
        if (!closed.isCompleted()) closed.complete();
      });
  co_await closed;
  co_return true;
}

}  // namespace

std::optional<QString> signedInRiderId() {
  try {
    return SupabaseService::currentUserId();
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("session read failed: ") + errorText(e));
    return std::nullopt;
  }
}

void endTeamDiscordPromptsOfUser() {
  ++userEpoch();
}

QCoro::Task<bool> runTeamDiscordPrompt(QPointer<QWidget> page, TeamDiscordPromptArgs args) {
  const QString key = args.riderId + QStringLiteral("/") + args.teamId;
  if (inFlight().contains(key)) co_return false;
  inFlight().insert(key);
  const InFlightKey release{key};
  const quint64 epoch = userEpoch();
  static SharedPrefsTeamDiscordPromptStore prefsStore;
  if (!args.store) args.store = &prefsStore;
  if (!args.api) args.api = &SupabaseDiscordService::instance();
  args.openUrl = discordOpenerOr(std::move(args.openUrl));
  try {
    if (args.store->wasAsked(args.riderId, args.teamId)) co_return false;
    const DiscordLinkStatus status = co_await args.api->myLink();
    if (userEpoch() != epoch) co_return false;
    if (!status.available) co_return false;
    if (status.linked) {
      args.store->markAsked(args.riderId, args.teamId);
      co_return false;
    }
    if (!page) co_return false;
    std::function<QCoro::Task<bool>()> body = [page, args, epoch]() -> QCoro::Task<bool> {
      return openPromptSheet(page, args, epoch);
    };
    const std::optional<bool> shown =
        co_await PromptQueue::instance().run<bool>(QStringLiteral("discord-") + key, std::move(body));
    co_return shown.value_or(false);
  } catch (const std::exception& e) {
    logFailure(errorText(e));
    co_return false;
  }
}

}  // namespace qor
