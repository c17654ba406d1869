#include "app/core/shell/league_credits_balance.h"

#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/shell/shell_nav_parts.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {
LeagueCreditsBalance::Read& readOverride() {
  static LeagueCreditsBalance::Read read;
  return read;
}

QCoro::Task<std::optional<qint64>> readTreasury() {
  const HomeSummary summary = co_await LeagueCache::instance().homeSummary();
  co_return summary.treasury;
}

QLabel* line(const QString& text, const QorTextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setMinimumWidth(0);
  style.applyTo(label);
  return label;
}
}  // namespace

LeagueCreditsBalance::LeagueCreditsBalance(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("league-credits-balance"));
  setToolTip(QStringLiteral("LC are game credits, not money"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  setShownInPlace(this, false);
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { refresh(); });
  refresh();
}

bool LeagueCreditsBalance::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) setShownInPlace(this, balance_.has_value());
  return QWidget::event(event);
}

void LeagueCreditsBalance::setReadForTesting(Read read) {
  readOverride() = std::move(read);
}

void LeagueCreditsBalance::refresh() {
  startDetached(load(this));
}

QCoro::Task<> LeagueCreditsBalance::load(QPointer<LeagueCreditsBalance> view) {
  std::optional<qint64> balance;
  try {
    QCoro::Task<std::optional<qint64>> read = readOverride() ? readOverride()() : readTreasury();
    balance = co_await std::move(read);
  } catch (const std::exception& e) {
    log("Shell", QStringLiteral("club balance failed: %1").arg(QString::fromUtf8(e.what())));
  }
  if (view) view->showBalance(balance);
}

void LeagueCreditsBalance::showBalance(std::optional<qint64> balance) {
  balance_ = balance;
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = nullptr;
  setShownInPlace(this, balance.has_value());
  if (!balance) return;
  using namespace ui;
  auto* amount = line(formatCredits(double(*balance)), QorType::bodyStyle(QorColors::textPrimary(), 700));
  amount->setObjectName(QStringLiteral("league-credits-amount"));
  auto* body =
      Column{padding(4, 2, 4, 2), gap(0),
             Row{gap(8), line(QStringLiteral("Club balance"), QorType::captionStyle(QorColors::textMuted())), Stretch{},
                 amount},
             line(QStringLiteral("LC are game credits, not money"), QorType::captionStyle(QorColors::textMuted()))}
          .widget();
  layout()->addWidget(body);
  body_ = body;
}

}  // namespace qor
