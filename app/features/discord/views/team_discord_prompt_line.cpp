/*
 * Shows a one-line reminder to connect Discord to a rider who was already asked by the prompt and
 * has still not linked. A check reads the store first and asks the backend just for riders on
 * record there; its result goes through setWanted(), which shows or hides the line. Checks run at
 * construction, when the stored record changes and after the prompt sheet closes, and generation_
 * lets the latest one win. The button opens the sheet, one at a time.
 */
#include "app/features/discord/views/team_discord_prompt_line.h"

#include "app/core/discord/discord_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/discord/controllers/team_discord_prompt_flow.h"
#include "app/features/discord/controllers/team_discord_prompt_store.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "lib/base/async.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QPushButton>

namespace qor {

TeamDiscordPromptLine::TeamDiscordPromptLine(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  using namespace ui;
  setObjectName(QStringLiteral("team-discord-line"));
  const QString name = options_.teamName ? options_.teamName->trimmed() : QString();
  auto* text = qorParagraph((name.isEmpty() ? QStringLiteral("Your team") : name) +
                                QStringLiteral("'s channels are on the Qorvane Dizuro Discord."),
                            QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("team-discord-line-text"));
  connect_ = discordButton(QStringLiteral("Connect Discord"), QStringLiteral("team-discord-line-connect"),
                           QorButtonKind::text);
  QObject::connect(connect_, &QPushButton::clicked, this, [this] {
    // A second click while the sheet is open is ignored, so two sheets cannot stack up.
    if (!opening_) startDetached(runOpen(this));
  });
  Row{padding(QorSpace::s16, 0), gap(QorSpace::s8), grow(text), align(Item(connect_), Qt::AlignVCenter)}.into(this);
  // An explicit hide also keeps the line from appearing along with its parent before a check has
  // asked for it.
  hide();
  // The record is written as the prompt opens, on this visit or another.
  const QString key = SharedPrefsTeamDiscordPromptStore::keyFor(options_.riderId, options_.teamId);
  // The preferences report every key that changes, so others are filtered out here; otherwise each
  // unrelated setting could cost a backend read.
  QObject::connect(&prefs(), &Prefs::changed, this, [this, key](const QString& changed) {
    if (changed == key) check();
  });
  check();
}

SupabaseDiscordService& TeamDiscordPromptLine::api() const {
  return options_.api ? *options_.api : SupabaseDiscordService::instance();
}

TeamDiscordPromptStore& TeamDiscordPromptLine::store() const {
  // One store serves all lines that were given none of their own; it is created on first use and
  // lives until the program ends.
  static SharedPrefsTeamDiscordPromptStore prefsStore;
  return options_.store ? *options_.store : prefsStore;
}

bool TeamDiscordPromptLine::event(QEvent* event) {
  // Applies a result that arrived before the line was put into a layout, when setWanted() could
  // just remember it.
  if (event->type() == QEvent::ParentChange && parentWidget()) setVisible(wanted_);
  return QWidget::event(event);
}

void TeamDiscordPromptLine::setWanted(bool wanted) {
  wanted_ = wanted;
  // Showing a widget without a parent would open it as a window of its own, so the wish waits in
  // wanted_ for event() to apply.
  if (parentWidget()) setVisible(wanted);
}

void TeamDiscordPromptLine::check() {
  // The number goes up before the run starts, so a read still under way is outdated even if this
  // run ends at the store and never reaches the backend.
  startDetached(runCheck(this, ++generation_));
}

QCoro::Task<> TeamDiscordPromptLine::runCheck(QPointer<TeamDiscordPromptLine> self, quint64 generation) {
  if (!self) co_return;
  // This part runs before the first await, so it needs no generation check.
  if (!self->store().wasAsked(self->options_.riderId, self->options_.teamId)) {
    self->setWanted(false);
    co_return;
  }
  Settled<DiscordLinkStatus> read = co_await settle(self->api().myLink());
  // If check 1 is still reading when check 2 starts, generation_ is 2 and the answer of check 1 is
  // dropped here, whichever comes back first.
  if (!self || generation != self->generation_) co_return;
  // Unknown is not "not linked": a failed read shows nothing.
  self->setWanted(!read.failure && read.value->available && !read.value->linked);
}

QCoro::Task<> TeamDiscordPromptLine::runOpen(QPointer<TeamDiscordPromptLine> self) {
  self->opening_ = true;
  // Guarded separately from self, as the window and this line can go away independently.
  QPointer<QWidget> page = self->window();
  // Built before the await: a temporary inside the awaited expression would
  // be destroyed twice by this compiler.
  TeamDiscordPromptArgs args{.riderId = self->options_.riderId,
                             .teamId = self->options_.teamId,
                             .teamName = self->options_.teamName,
                             .api = self->options_.api,
                             .store = self->options_.store};
  QCoro::Task<> sheet = openTeamDiscordPromptSheet(page, std::move(args));
  co_await std::move(sheet);
  // The line may have been destroyed while the sheet was open. If not, the button works again and
  // a new check hides the line when the rider linked in the sheet.
  if (!self) co_return;
  self->opening_ = false;
  self->check();
}

}  // namespace qor
