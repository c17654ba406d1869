/*
 * Holds the pieces that the Discord views build their cards and links from. A view passes its
 * optional opener through discordOpenerOr() once, at construction, and hands the result to
 * openDiscordLink() on each click, which turns every kind of failure into one message. In-app
 * targets go through the router instead.
 */
#include "app/features/discord/views/team_discord_panel_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QPointer>
#include <QPushButton>

namespace qor {

DiscordLinkOpener discordOpenerOr(DiscordLinkOpener opener) {
  // An empty std::function throws when called, so it is swapped for the launcher here.
  if (opener) return opener;
  return [](const QUrl& url) { return launchUrl(url); };
}

void openDiscordLink(QWidget* from, const DiscordLinkOpener& opener, const QUrl& url, const QString& what) {
  QPointer<QWidget> page = from ? from->window() : nullptr;
  bool opened = false;
  // An empty opener, one that returns false and one that throws all end as "not opened". Nothing
  // escapes into the click handler that called this.
  try {
    opened = opener && opener(url);
  } catch (...) {
    opened = false;
  }
  if (!opened) showOutsideLinkFailure(page, url, what);
}

QWidget* discordCardHeader(const QString& title) {
  using namespace ui;
  auto* mark = new MaterialIconView(discord_icons::kDiscord, 18, QorColors::primary());
  QFont font = QorType::captionStyle(std::nullopt, 800).font;
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  auto* text = new QorTextLine(title);
  text->setTextFont(font);
  text->setColor(&QorColors::textSecondary);
  return Row{gap(QorSpace::s8), mark, text, Stretch{}}.widget();
}

QPushButton* discordButton(const QString& label, const QString& key, QorButtonKind kind, char16_t icon) {
  QPushButton* b = qorButton(label, key, kind, QorButtonTone::accent, icon);
  // Raises each side on its own: a minimum of 120 x 36 becomes 120 x 44, and a side already above
  // 44 is kept.
  b->setMinimumSize(b->minimumSize().expandedTo(QSize(44, 44)));
  return b;
}

void pushDiscordRoute(QWidget* from, const QString& location) {
  // Returns without waiting for the push to finish.
  if (routing::Router* router = routing::Router::of(from)) startDetached(router->push(location));
}

}  // namespace qor
