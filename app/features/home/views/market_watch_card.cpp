/*
 * Builds a card once, in its constructor, from a watchlist passed by value: a heading, then a row
 * for each rider or a single row for an empty list. Nothing here updates the rows later, so new
 * data needs a new card. The static text functions put a row's contract and value into words, and
 * textAction() makes the links, which leave through openHomeRoute(). The card paints its own
 * background beneath these children.
 */
#include "app/features/home/views/market_watch_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/theme/material_icon.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/open_home_route.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kEyeIcon = 0xe8f4;  // visibility

class EyeIcon : public QWidget {
 public:
  explicit EyeIcon(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(12, 12); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), kEyeIcon, 12, QorColors::textMuted(), true);
  }
};

QorTextStyle sectionStyle() {
  QorTextStyle s = QorType::captionStyle(QorColors::textMuted(), 800);
  // Replaces the size that the caption style brings; its weight and colour stay.
  s.font.setPixelSize(12);
  s.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return s;
}

QorTextStyle smallStyle(const QColor& color, int weight) {
  QorTextStyle s = QorType::captionStyle(color, weight);
  s.font.setPixelSize(12);
  return s;
}

}  // namespace

// The flag wins over the count, and a count below 1 reads as a free agent even without the flag.
// Otherwise 1 gives "1 season left" and 3 gives "3 seasons left".
QString MarketWatchCard::contractText(const WatchRow& row) {
  if (row.isFreeAgent || row.seasonsLeft < 1) return QStringLiteral("Free agent");
  return QString::number(row.seasonsLeft) + QStringLiteral(" season") + (row.seasonsLeft == 1 ? QString() : QStringLiteral("s")) +
         QStringLiteral(" left");
}

QString MarketWatchCard::valueText(qint64 value) {
  // Zero and negative values both get the dash, so the formatter sees only amounts from 1 up.
  return value < 1 ? QStringLiteral("—") : formatCreditsCompact(double(value));
}

MarketWatchCard::MarketWatchCard(QString teamId, MarketWatch watchlist, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("league-market-watch-card"));
  auto* heading = new QWidget(this);
  auto* title = homeLabel(QStringLiteral("MARKET WATCH"), sectionStyle(), heading, false);
  QWidget* seeAll = nullptr;
  const QString watchlistRoute = QStringLiteral("/my-team/watchlist/") + routeId(teamId);
  // The link depends on count while the rows depend on riders, two separate fields: a count of 12
  // reads "See all (12)" however many rows follow.
  if (watchlist.count >= 1)
    seeAll = textAction(QStringLiteral("league-market-watch-see-all"),
                        QStringLiteral("See all (") + QString::number(watchlist.count) + u')', watchlistRoute);
  Row{new EyeIcon(heading), Space{6}, grow(title, 1), when(seeAll != nullptr, seeAll)}.into(heading);

  std::vector<Item> rows;
  for (const WatchRow& r : watchlist.riders) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("league-market-watch-row"));
    auto* name = homeLabel(r.name, smallStyle(QorColors::textPrimary(), 600), row, false);
    auto* state = homeLabel(contractText(r), smallStyle(QorColors::textMuted(), 600), row, false);
    auto* value = homeLabel(valueText(r.value), smallStyle(QorColors::jerseyYellow(), 700), row, false);
    value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    value->setObjectName(QStringLiteral("league-market-watch-value"));
    // Name and contract share one growing column, which leaves the value its own width at the
    // right.
    auto* left = new QWidget(row);
    Column{name, state}.into(left);
    Row{padding(0, 3, 0, 3), grow(left, 1), Space{QorSpace::s8}, value}.into(row);
    rows.emplace_back(row);
  }
  if (watchlist.riders.isEmpty()) {
    auto* row = new QWidget(this);
    auto* empty = homeLabel(QStringLiteral("No riders on your watchlist yet."), QorType::captionStyle(), row);
    empty->setObjectName(QStringLiteral("league-market-watch-empty"));
    Row{grow(empty, 1), textAction(QStringLiteral("league-market-watch-scouting"), QStringLiteral("Find riders"),
                                   QStringLiteral("/scouting"))}
        .into(row);
    rows.emplace_back(row);
  }
  Column{padding(18, 14, 18, 12), heading, Space{QorSpace::s4}, std::move(rows)}.into(this);
}

// The button starts as a child of the card and moves to the row's widget when a layout takes it
// in. The route is moved into the click handler, which outlives this call.
QPushButton* MarketWatchCard::textAction(const QString& key, const QString& label, QString route) {
  auto* button = new QPushButton(label, this);
  button->setObjectName(key);
  qorSetButtonKind(button, QorButtonKind::text);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // This is a copy of the button's palette, so the new colour acts only once it is set back.
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, QorColors::primary());
  button->setPalette(palette);
  button->setFont(QorType::captionStyle().font);
  QPointer<MarketWatchCard> self(this);
  // With the card as context object, the connection ends when the card is destroyed.
  connect(button, &QPushButton::clicked, this, [self, route = std::move(route)] {
    // Both of the card's routes are pushed over the league home.
    if (self) openHomeRoute(self, route);
  });
  return button;
}

void MarketWatchCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), qorCardDecoration(false));
}

}  // namespace qor
