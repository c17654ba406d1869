/*
 * Shows a stage's Discord links as a card inside a host widget that stays in place even when there
 * is no card. The first show, or a new stage id after it, starts a detached read; its answer lands
 * in links_, and rebuild() then throws the old card away and builds a new one from links_ and the
 * live flag. A change of the live flag takes the same rebuild path without a new read. Every
 * outside link goes through the opener kept in openUrl_.
 */
#include "app/features/discord/views/stage_discord_card_view.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kDiscordPlace = QStringLiteral("the Discord channel");

}  // namespace

// The optionals are tested for presence, not for value: a linked user whose stage has teamRadio =
// 0 and nothing else still gets a card, with the "Nobody" line. A linked user with none of the
// five fields gets no card, as it would hold just a header.
bool StageDiscordCardState::showsCard(const std::optional<StageDiscordLinks>& links) {
  if (!links) return false;
  if (!links->linked) return true;
  return links->threadUrl || links->eventUrl || links->voiceUrl || links->interested || links->teamRadio;
}

// An unknown count and a count of zero differ: no value gives no line at all, 0 gives the "Nobody"
// sentence, and 3 gives "Your team on radio: 3".
std::optional<QString> StageDiscordCardState::radioLine(const StageDiscordLinks& links) {
  if (!links.teamRadio) return std::nullopt;
  if (*links.teamRadio == 0) return QStringLiteral("Nobody from your team on radio yet");
  return QStringLiteral("Your team on radio: ") + QString::number(*links.teamRadio);
}

StageDiscordCard::StageDiscordCard(QString stageId, DiscordLinkOpener openUrl, QMargins margin, QWidget* parent)
    : QWidget(parent), stageId_(std::move(stageId)), openUrl_(discordOpenerOr(std::move(openUrl))) {
  setObjectName(QStringLiteral("stage-discord-card-host"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(margin);
  layout_->setSpacing(0);
  // Going live or not live redraws from the links already held; a read that landed while Discord
  // was not live is kept and appears here.
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

// Before the first show this just swaps the id, and showEvent() later loads whatever stage is set
// by then. The links must be dropped before rebuild(), which draws whatever links_ holds.
void StageDiscordCard::setStageId(const QString& stageId) {
  if (stageId == stageId_) return;
  stageId_ = stageId;
  // Stage 3's links never show on stage 4, not even while its own load.
  links_.reset();
  tickets_.invalidate();
  rebuild();
  if (shownOnce_) startLoad();
}

void StageDiscordCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Coming back to the page fires this event again; the flag keeps that from starting another
  // read.
  if (shownOnce_) return;
  shownOnce_ = true;
  startLoad();
}

void StageDiscordCard::startLoad() {
  startDetached(load(QPointer<StageDiscordCard>(this), tickets_.take(), stageId_));
}

// Static, with its arguments held by value, because the card can be destroyed while the read is
// awaited: after the await, members are reached through self alone, and only once it has been
// checked.
QCoro::Task<> StageDiscordCard::load(QPointer<StageDiscordCard> self, LoadTicket ticket, QString stageId) {
  std::optional<StageDiscordLinks> answer;
  try {
    answer = co_await SupabaseDiscordService::instance().stageLinks(stageId);
  } catch (const std::exception& e) {
    log(QStringLiteral("StageDiscordCard"), QStringLiteral("read failed: ") + errorText(e));
    // A failure goes on as an empty answer instead of returning here, so it passes the same checks
    // below and clears the card if it is still the newest read.
    answer.reset();
  }
  // The stage comparison alone is not enough: after going from stage 3 to 4 and back to 3, the
  // first read of stage 3 matches the id again, and its ticket is what rejects it. self is tested
  // first because the last test reads through it.
  if (!self || !ticket.isNewest() || self->stageId_ != stageId) co_return;
  self->links_ = std::move(answer);
  self->rebuild();
}

// Replaces the whole card instead of updating its parts. The old one is hidden at once but deleted
// from the event loop, so a button inside it whose click is still being handled stays valid until
// that handler returns.
void StageDiscordCard::rebuild() {
  if (card_) {
    card_->hide();
    card_->deleteLater();
    card_ = nullptr;
  }
  if (DiscordAvailability::instance().live().value() && StageDiscordCardState::showsCard(links_)) {
    card_ = buildCard(*links_);
    layout_->addWidget(card_);
  }
  // With no card the height is capped at 0, which swallows the layout margins too. The host is not
  // hidden instead, since a hidden widget gets no show event and the first load would never start.
  setMaximumHeight(card_ ? QWIDGETSIZE_MAX : 0);
}

// Expects links that passed showsCard(). The parts are collected in display order, each left out
// when its value is missing, so a linked user with just an interested count gets the header and
// one line.
QWidget* StageDiscordCard::buildCard(const StageDiscordLinks& l) {
  using namespace ui;
  namespace icons = discord_icons;
  std::vector<Item> column{Item(discordCardHeader(QStringLiteral("RACE DAY ON DISCORD")))};
  if (!l.linked)
    column.push_back(Item(qorParagraph(QStringLiteral("Race-day chat and team radio are on the Qorvane Dizuro Discord."),
                                       QorType::bodyStyle().font, &QorColors::textSecondary,
                                       QStringLiteral("stage-discord-pitch"))));
  if (const std::optional<QString> radio = StageDiscordCardState::radioLine(l))
    column.push_back(Item(qorParagraph(*radio, QorType::bodyStyle().font,
                                       *l.teamRadio > 0 ? std::function<QColor()>(&QorColors::success)
                                                        : &QorColors::textSecondary,
                                       QStringLiteral("stage-discord-radio"))));
  if (l.interested)
    column.push_back(Item(qorParagraph(QString::number(*l.interested) + QStringLiteral(" interested in the Discord event"),
                                       QorType::captionStyle().font, &QorColors::textSecondary,
                                       QStringLiteral("stage-discord-interested"))));
  std::vector<Item> buttons;
  QPointer<StageDiscordCard> self(this);
  // The click handler keeps its own copy of the url, as `l` refers into links_, which a later load
  // or stage change overwrites.
  const auto linkButton = [&](const QString& label, const QString& key, QorButtonKind kind, char16_t icon,
                              const QUrl& url) {
    QPushButton* b = discordButton(label, key, kind, icon);
    connect(b, &QPushButton::clicked, this, [self, b, url] {
      if (self) openDiscordLink(b, self->openUrl_, url, kDiscordPlace);
    });
    buttons.push_back(Item(b));
  };
  if (l.voiceUrl)
    linkButton(QStringLiteral("Join Team Radio"), QStringLiteral("stage-discord-voice"), QorButtonKind::filled,
               icons::kHeadset, *l.voiceUrl);
  if (l.threadUrl)
    linkButton(QStringLiteral("Race-day thread"), QStringLiteral("stage-discord-thread"), QorButtonKind::outlined,
               icons::kForum, *l.threadUrl);
  if (l.eventUrl)
    linkButton(QStringLiteral("Discord event"), QStringLiteral("stage-discord-event"), QorButtonKind::outlined,
               icons::kEvent, *l.eventUrl);
  // The link card lives in Settings.
  if (!l.linked) {
    QPushButton* connectButton =
        discordButton(QStringLiteral("Connect Discord"), QStringLiteral("stage-discord-connect"), QorButtonKind::filled);
    connect(connectButton, &QPushButton::clicked, this,
            [connectButton] { pushDiscordRoute(connectButton, QStringLiteral("/settings")); });
    buttons.push_back(Item(connectButton));
  }
  if (!buttons.empty()) column.push_back(Item(Wrap{gap(QorSpace::s8), std::move(buttons)}));
  auto* card = new QorCard(Column{gap(QorSpace::s12), std::move(column)}.widget());
  card->setObjectName(QStringLiteral("stage-discord-card"));
  return card;
}

}  // namespace qor
