/*
 * Shows a fixed card that tells riders how the Discord link uses their messages and presence. The
 * constructor stacks the paragraphs and a closing hint in one column, and paintEvent draws the
 * rounded frame behind them. Nothing here reads a setting or the link state, so the same text
 * appears whether or not Discord is linked.
 */
#include "app/features/privacy/widgets/discord_privacy_notice.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

DiscordPrivacyNotice::DiscordPrivacyNotice(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("privacy-discord-notice"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  column->setSpacing(QorSpace::s8);
  // Captures column by reference, which holds because it is called only inside this constructor.
  // key is passed on as the label's name and read as Latin-1, so keep it ASCII.
  const auto paragraph = [&](const QString& text, const char* key) {
    column->addWidget(qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), QString::fromLatin1(key)));
  };
  paragraph(QStringLiteral(
                "If you link Discord, direct messages sent to you and your personal alerts are also delivered as Discord "
                "DMs from the Qorvane Dizuro bot (you can turn this off). When you message a rider who linked Discord, "
                "your message is delivered to them there too; deleting it in Qorvane Dizuro removes the bot's copy "
                "(edits are not carried over)."),
            "privacy-discord-text");
  paragraph(QStringLiteral(
                "Posts in #league-announcements and pinned messages in your team and division channels are also shown "
                "on Qorvane Dizuro Home, with the author's name, to the riders who can read them in Discord. They drop "
                "off Home when they are deleted or unpinned in Discord, or when their author is erased."),
            "privacy-discord-highlights");
  paragraph(QStringLiteral(
                "While you are in one of your team's radio channels (Team Radio or Radio 1:1) on Discord, your team "
                "(and league staff) see your Qorvane Dizuro name as \"on radio\" on My Team and on race day, live, with "
                "muted / deafened; when a DS has the live cockpit open during a race, also when you are talking. "
                "Nothing is recorded: no audio is kept or listened to, only that you are in the channel and "
                "transmitting. Nothing else about your Discord activity is read. You can turn it off."),
            "privacy-discord-presence");
  paragraph(QStringLiteral("In Team Radio you may see \"QOR Radio · no recording\": it is the live talk light for the "
                           "Qorvane Dizuro app. It never speaks, records or stores audio."),
            "privacy-discord-radio-bot");
  // Bypasses paragraph because the hint uses the caption style and has no key.
  column->addWidget(qorFlowLabel(QStringLiteral("Turn Discord DMs and \"on radio\" off in Settings → Mail & Discord."),
                                 QorType::captionStyle(QorColors::textMuted())));
}

// Runs before the child labels paint, so the fill lies under the text.
void DiscordPrivacyNotice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside the
  // widget: at 200 by 100 the path runs from 0.5 to 199.5 across and 0.5 to 99.5 down.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace qor
