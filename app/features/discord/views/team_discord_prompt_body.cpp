/*
 * Builds the content of the prompt sheet: two fixed paragraphs on top and a lower part that has
 * two states. The lower part starts as the link card with a "Not now" button, and the card's
 * report of a finished link switches it, once and for good, to the confirmation with "Done". Both
 * buttons run the same close callback, and closing the sheet is left to that callback.
 */
#include "app/features/discord/views/team_discord_prompt_body.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

QString TeamDiscordPromptBody::whyText(const std::optional<QString>& teamName) {
  // A name is trimmed before it is judged, so "  " reads "Your team's channels" and " Alpha "
  // reads "Alpha's channels".
  const QString name = teamName ? teamName->trimmed() : QString();
  return (name.isEmpty() ? QStringLiteral("Your team") : name) +
         QStringLiteral("'s channels, team voice and race-day threads are on the Qorvane Dizuro Discord. Link once "
                        "and you are in them straight away, with your team news and direct messages there too.");
}

TeamDiscordPromptBody::TeamDiscordPromptBody(SupabaseDiscordService* api, DiscordLinkOpener openUrl,
                                             std::optional<QString> teamName, std::function<void()> close,
                                             QWidget* parent)
    : QWidget(parent),
      api_(api),
      openUrl_(discordOpenerOr(std::move(openUrl))),
      teamName_(std::move(teamName)),
      close_(std::move(close)) {
  setObjectName(QStringLiteral("team-discord-prompt"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(QorSpace::s16, QorSpace::s4, QorSpace::s16, QorSpace::s16);
  layout_->setSpacing(QorSpace::s12);
  // The order of these items matters: the paragraphs take places 0 and 1 and the stretch place 2,
  // and rebuild() relies on that when it inserts the lower part.
  layout_->addWidget(qorParagraph(QStringLiteral("Connect Discord to get your team channels"),
                                  QorType::bodyStyle(std::nullopt, 800).font, &QorColors::textPrimary));
  layout_->addWidget(qorParagraph(whyText(teamName_), QorType::bodyStyle().font, &QorColors::textSecondary,
                                  QStringLiteral("team-discord-prompt-why")));
  layout_->addStretch(1);
  rebuild();
}

void TeamDiscordPromptBody::markConnected() {
  // A repeated report changes nothing, so the "Done" button is not replaced under the user's
  // pointer.
  if (connected_) return;
  connected_ = true;
  rebuild();
}

void TeamDiscordPromptBody::rebuild() {
  using namespace ui;
  if (lower_) {
    lower_->hide();
    // The link card sits inside lower_ and is what calls markConnected(), so it must outlive this
    // call; deleting it directly would destroy it in the middle of its own callback.
    lower_->deleteLater();
    lower_ = nullptr;
  }
  QPointer<TeamDiscordPromptBody> self(this);
  // Shared by both buttons. An empty close_ makes them do nothing, and the guarded pointer covers
  // a body that is already gone.
  const auto closer = [self] {
    if (self && self->close_) self->close_();
  };
  if (!connected_) {
    DiscordLinkCardOptions options;
    options.api = api_;
    options.openUrl = openUrl_;
    // Times are in milliseconds: 600000 / 3000 leaves room for about 200 checks before the card
    // gives up.
    options.pollEveryMs = 3000;
    options.giveUpAfterMs = 600000;
    options.showTitle = false;
    // The card keeps this callback for as long as it polls, so it holds a guarded pointer instead
    // of a bare `this`.
    options.onLinked = [self] {
      if (self) self->markConnected();
    };
    auto* card = new DiscordLinkCard(std::move(options));
    QPushButton* later = discordButton(QStringLiteral("Not now"), QStringLiteral("team-discord-prompt-later"),
                                       QorButtonKind::text);
    connect(later, &QPushButton::clicked, this, closer);
    lower_ = Column{gap(QorSpace::s8), card, align(Item(later), Qt::AlignRight)}.widget();
  } else {
    QPushButton* done =
        discordButton(QStringLiteral("Done"), QStringLiteral("team-discord-prompt-done"), QorButtonKind::filled);
    connect(done, &QPushButton::clicked, this, closer);
    lower_ = Column{gap(QorSpace::s16),
                    qorParagraph(QStringLiteral("Connected: your team channels are yours on the Qorvane Dizuro Discord."),
                                 QorType::bodyStyle(std::nullopt, 600).font, &QorColors::success,
                                 QStringLiteral("team-discord-prompt-connected")),
                    align(Item(done), Qt::AlignRight)}
                 .widget();
  }
  // Place 2 is right after the paragraphs and before the stretch, which keeps the content at the
  // top. An old lower part may still be in the layout until it is deleted, but hidden widgets take
  // no room.
  layout_->insertWidget(2, lower_);
}

}  // namespace qor
