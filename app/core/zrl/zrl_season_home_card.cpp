#include "app/core/zrl/zrl_season_home_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

std::optional<ZrlSeasonAsk> zrlSeasonAsk(const std::optional<ZrlBoard>& board, const QDateTime& now) {
  if (!board || !board->teamId) return std::nullopt;
  ZrlSeasonAsk ask;
  for (const ZrlRound& round : board->rounds) {
    if (!(round.startsAt > now)) continue;
    ++ask.ahead;
    if (round.canAnswer && !round.myAvailability) ++ask.unanswered;
  }
  if (ask.unanswered < 2) return std::nullopt;
  return ask;
}

ZrlSeasonHomeCard::ZrlSeasonHomeCard(ValueNotifier<std::optional<ZrlBoard>>* board, QWidget* parent)
    : QWidget(parent), board_(board) {
  setObjectName(QStringLiteral("zrl-season-home-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (board_) connect(board_, &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void ZrlSeasonHomeCard::rebuild() {
  using namespace ui;
  if (content_) {
    content_->deleteLater();
    content_ = nullptr;
  }
  const std::optional<ZrlSeasonAsk> ask =
      zrlSeasonAsk(board_ ? board_->value() : std::nullopt, clock().nowDateTime());
  shows_ = ask.has_value();
  setVisible(shows_);
  if (!ask) return;
  content_ = new QWidget(this);
  auto* text = new QLabel(content_);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setText(QStringLiteral("ZRL season · ") + QString::number(ask->unanswered) + QStringLiteral(" of ") +
                QString::number(ask->ahead) + QStringLiteral(" races unanswered"));
  QorType::bodyStyle(QorColors::textPrimary(), 700).applyTo(text);
  auto* answer = new QPushButton(QStringLiteral("Answer the season"), content_);
  answer->setObjectName(QStringLiteral("zrl-season-answer"));
  qorSetButtonKind(answer, QorButtonKind::outlined);
  answer->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(answer, &QPushButton::clicked, this, [this] {
    if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(QStringLiteral("/zrl/season")));
  });
  Column{padding(0, QorSpace::s4, 0, QorSpace::s4), gap(QorSpace::s8), text, align(answer, Qt::AlignLeft)}.into(
      content_);
  layout()->addWidget(content_);
}

}  // namespace qor
