/*
 * Shows the free agents as a searchable list of painted cards and starts an offer for the one
 * activated. The first show event starts a single load: loadAgents stores the full result in all_
 * and the visible part in shown_, then a second request adds last-seen activity to the facts line.
 * Searching narrows all_ into shown_ in memory and sends no query. The model's rows are rebuilt
 * from shown_ in the same order, which lets open turn a row index back into a rider. present must
 * follow a change of the loading, error or shown state, as it picks between spinner, status text
 * and list.
 */
#include "app/features/transfer_market/screens/transfer_market_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_data_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

using backend::Nulls;
using backend::Order;

namespace {

constexpr char16_t kNobody[] = u"00000000-0000-0000-0000-000000000000";
constexpr int kTileHeight = 64;
constexpr int kTileGap = QorSpace::s8;
constexpr int kAvatar = 36;

// The colours are read at the time of the call and held by value, so a theme change needs a fresh
// style. AgentTile draws no hover, selection or focus of its own and leaves them to these colours.
// Horizontal padding is zero because the tile sets its own insets.
ui::ListStyle marketListStyle() {
  ui::ListStyle s;
  s.background = Qt::transparent;
  s.text = QorColors::textPrimary();
  s.mutedText = QorColors::textMuted();
  s.hover = qorWithOpacity(QorColors::textPrimary(), 0.04);
  s.selected = qorWithOpacity(QorColors::primary(), 0.10);
  s.focusRing = QorColors::primary();
  s.headerBackground = Qt::transparent;
  s.headerText = QorColors::textMuted();
  s.divider = Qt::transparent;
  s.font = QorType::bodyStyle().font;
  s.headerFont = QorStyles::sectionHeader().font;
  s.horizontalPadding = 0;
  s.focusRingWidth = int(QorSize::focusRing);
  return s;
}

// One free agent as a card: avatar (initials on the name's colour), the
// shortened name in bold, the muted facts line and a chevron.
class AgentTile : public ui::ListRow {
 public:
  // The tile owns copies of the agent and the finished facts text, so painting doesn't depend on
  // shown_, which a search can replace at any time.
  AgentTile(FreeAgent agent, QString facts) : agent_(std::move(agent)), facts_(std::move(facts)) {}

  // The gap below the card counts as part of the row; paint takes it off again, which is what
  // separates neighbouring cards.
  int height(int) const override { return kTileHeight + kTileGap; }

  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState&) const override {
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on the pixel grid and keeps it inside the
    // row, so its edges stay crisp and aren't cut off.
    const QRectF card = QRectF(rect.adjusted(0, 0, 0, -kTileGap)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QorColors::borderSubtle(), 1));
    painter.setBrush(QorColors::surface());
    painter.drawRoundedRect(card, QorRadius::lg, QorRadius::lg);
    const QRectF avatar(card.left() + QorSpace::s12, card.center().y() - kAvatar / 2.0, kAvatar, kAvatar);
    painter.setPen(Qt::NoPen);
    // The colour comes from the rider id, so it stays the same across rebuilds and when the
    // display name changes. The avatar URL isn't painted here; it is only handed on to the offer
    // sheet.
    painter.setBrush(AvatarCircle::deterministicColor(agent_.riderId));
    painter.drawEllipse(avatar);
    painter.setPen(Qt::white);
    painter.setFont(QorType::font(13, 700));
    painter.drawText(avatar, Qt::AlignCenter, AvatarCircle::initials(agent_.displayName));
    const int left = int(avatar.right()) + QorSpace::s12;
    // The text ends before the chevron: 16 pixels are kept for the arrow, besides the card's inset
    // and a small gap. Both text lines are elided to this width.
    const int right = int(card.right()) - QorSpace::s12 - 16 - QorSpace::s8;
    const QFont nameFont = QorType::font(14, 800);
    const QFont factsFont = QorType::font(12);
    const int nameH = QFontMetrics(nameFont).height();
    const int factsH = QFontMetrics(factsFont).height();
    // Name, a 2-pixel gap and facts are centred as one block. With heights of 20 and 16 the block
    // is 38 high, so the name starts 19 above the centre and the facts 3 below it. The facts
    // height is counted even when the facts are empty, so names sit equally high on every card.
    const int top = int(card.center().y()) - (nameH + factsH + 2) / 2;
    painter.setFont(nameFont);
    painter.setPen(QorColors::textPrimary());
    painter.drawText(QRect(left, top, right - left, nameH), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(formatRiderName(agent_.displayName), Qt::ElideRight, right - left));
    painter.setFont(factsFont);
    painter.setPen(QorColors::textMuted());
    painter.drawText(QRect(left, top + nameH + 2, right - left, factsH), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(factsFont).elidedText(facts_, Qt::ElideRight, right - left));
    // The chevron.
    const QPointF c(card.right() - QorSpace::s12 - 6, card.center().y());
    QPainterPath chevron;
    chevron.moveTo(c + QPointF(-3, -5));
    chevron.lineTo(c + QPointF(2, 0));
    chevron.lineTo(c + QPointF(-3, 5));
    painter.setPen(QPen(QorColors::textMuted(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
  }

  QString accessibleText() const override {
    // Uses the full name where the card shows the shortened one, and drops the comma when there
    // are no facts.
    return facts_.isEmpty() ? agent_.displayName : agent_.displayName + QStringLiteral(", ") + facts_;
  }
  QString key() const override { return QStringLiteral("fa-") + agent_.riderId; }

 private:
  FreeAgent agent_;
  QString facts_;
};

// The free agents, the strongest first (at most 100).
QCoro::Task<QList<FreeAgent>> readAgents() {
  // Riders without a zrs sort last, so the limit cuts them before any rated rider. Nothing is
  // caught here; a failure reaches loadAgents through settle.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("riders"))
                          .select(QStringLiteral("id,display_name,avatar_url,zrs,location,specialty"))
                          .eq(QStringLiteral("is_free_agent"), true)
                          .neq(QStringLiteral("id"), QString::fromUtf16(kNobody))
                          .order(QStringLiteral("zrs"), Order::Desc, Nulls::Last)
                          .limit(100)
                          .execute();
  QList<FreeAgent> agents;
  for (const QJsonValue& row : result.rows()) agents.append(FreeAgent::fromMap(row.toObject()));
  co_return agents;
}

}  // namespace

// Matches the text, ignoring case, anywhere in the name, specialty label or location; one hit is
// enough. Empty text returns the whole list, a missing optional field simply can't match, and the
// incoming order is kept. Entering "spr" would find a rider labelled "Sprinter".
QList<FreeAgent> TransferMarketScreen::filter(const QList<FreeAgent>& agents, const QString& entered) {
  const QString q = entered.toLower();
  if (q.isEmpty()) return agents;
  QList<FreeAgent> out;
  for (const FreeAgent& a : agents) {
    const bool hit = a.displayName.toLower().contains(q) || (a.specialtyLabel && a.specialtyLabel->toLower().contains(q)) ||
                     (a.location && a.location->toLower().contains(q));
    if (hit) out.append(a);
  }
  return out;
}

// Joins only the facts that are present, so a missing one leaves no stray separator, and with none
// the result is empty. A zrs of 412.6 reads "ZRS 413". Activity appears only when there is a
// last-seen entry and its bucket yields a text.
QString TransferMarketScreen::factsLine(const FreeAgent& a, const std::optional<RiderLastSeen>& seen) {
  QStringList parts;
  if (a.specialtyLabel) parts << *a.specialtyLabel;
  if (a.location) parts << *a.location;
  if (a.zrs) parts << QStringLiteral("ZRS ") + QString::number(std::lround(*a.zrs));
  if (seen)
    if (const std::optional<QString> active = formatLastSeenCoarse(seen->coarseBucket)) parts << *active;
  return parts.join(QStringLiteral(" · "));
}

TransferMarketScreen::TransferMarketScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("transfer-market-screen"));
  using namespace ui;
  auto* title = new QorTextLine(QStringLiteral("Free agents"));
  title->setObjectName(QStringLiteral("market-title"));
  title->setTextFont(QorType::font(20, 800));
  title->setColor(&QorColors::textPrimary);
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("market-search"));
  search_->setPlaceholderText(QStringLiteral("Search free agents..."));
  search_->setAccessibleName(QStringLiteral("Search free agents"));
  addLeadingMaterialIcon(search_, materialicon::search, 18, QorColors::textMuted());
  // The find-on-page shortcut focuses the page's search target.
  new SearchTarget(search_);
  connect(search_, &QLineEdit::textChanged, this, &TransferMarketScreen::searchChanged);
  status_ = new QorStateText;
  status_->setObjectName(QStringLiteral("market-status"));
  status_->setAlignment(Qt::AlignCenter);
  status_->setTextFont(QorType::bodyStyle().font);
  loadingRing_ = new QorSpinner(32);
  loadingRing_->setObjectName(QStringLiteral("market-loading"));
  list_ = new PaintedList;
  list_->setObjectName(QStringLiteral("market-list"));
  list_->setAccessibleName(QStringLiteral("Free agents"));
  list_->setFrameShape(QFrame::NoFrame);
  // The rows stand on the page's ground: the viewport is see-through, so what
  // lies under it is painted with it (an opaque one would keep whatever stood
  // there before: the page it was pushed over, a sheet that has closed).
  list_->viewport()->setAutoFillBackground(false);
  list_->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
  list_->setCursor(Qt::PointingHandCursor);
  list_->setListStyle(marketListStyle());
  // Equals the height each AgentTile reports, so the two have to change together.
  list_->setEstimatedRowHeight(kTileHeight + kTileGap);
  model_ = new ListModel(list_);
  list_->setModel(model_);
  connect(list_, &PaintedList::activated, this, &TransferMarketScreen::open);
  // The list style and the status colour are set as values of the moment, so both are applied
  // again; present also replaces the rows.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    list_->setListStyle(marketListStyle());
    present();
  });
  auto* column = Column{padding(0, QorSpace::s12), gap(QorSpace::s12), search_,
                        align(loadingRing_, Qt::AlignHCenter), status_, grow(list_, 1)}
                     .widget();
  Column{padding(0), gap(QorSpace::s4), Row{padding(QorSpace::s16, QorSpace::s12, QorSpace::s16, 0), title},
         grow(new QorPage(column, QorPage::kDefaultMaxWidth), 1)}
      .into(this);
  // Has to come after all widgets and the model exist, since present uses them without null
  // checks.
  present();
}

TransferMarketScreen::~TransferMarketScreen() = default;

void TransferMarketScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events recur whenever the page is hidden and shown again. The flag is set before the load
  // starts and isn't reset, so later shows neither repeat a finished load nor start a second one
  // beside a running one, even after a failure.
  if (started_) return;
  started_ = true;
  startDetached(loadAgents(QPointer<TransferMarketScreen>(this)));
}

// Works through self instead of this because the screen may be destroyed while the request runs.
// The guarded pointer is then null, and it must be checked after the await before any member is
// touched.
QCoro::Task<> TransferMarketScreen::loadAgents(QPointer<TransferMarketScreen> self) {
  const Settled<QList<FreeAgent>> read = co_await settle(readAgents());
  if (!self) co_return;
  self->loading_ = false;
  // A failure sets error_, which from then on makes present show the message and searchChanged
  // ignore typing.
  if (read.failure) {
    self->error_ = friendlyErrorText(read.failure);
  } else {
    const QList<FreeAgent>& agents = *read.value;
    // Text typed while loading filters on its next change, not now.
    self->all_ = agents;
    self->shown_ = agents;
    QStringList ids;
    for (const FreeAgent& a : std::as_const(agents)) ids << a.riderId;
    // Runs detached so that the cards appear without waiting for the activity data.
    if (!ids.isEmpty()) startDetached(loadLastSeen(self, ids));
  }
  self->present();
  // Emitted after success and failure alike, once the widgets show the result; the last-seen
  // request may still be running.
  Q_EMIT self->settled();
}

QCoro::Task<> TransferMarketScreen::loadLastSeen(QPointer<TransferMarketScreen> self, QStringList ids) {
  try {
    QHash<QString, RiderLastSeen> seen = co_await LeagueDataService::instance().lastSeenFor(ids);
    if (!self) co_return;
    self->lastSeen_ = std::move(seen);
    // Only the rows need rebuilding, as activity doesn't alter which widget is visible. They are
    // built from the current shown_, so a search entered during the wait stays in effect.
    self->fillRows();
  } catch (...) {
    // Tiles then show no activity.
  }
}

void TransferMarketScreen::searchChanged(const QString& text) {
  // While loading there is nothing to filter, and after a failure the error message must stay.
  if (loading_ || error_) return;
  // Filters from all_, not from the previous result, so deleting letters brings riders back.
  shown_ = filter(all_, text);
  present();
}

// Replaces all rows. Row i must stand for shown_[i], because open relies on it, so no agent may be
// skipped or reordered here. A rider without a last-seen entry gets a tile without activity.
void TransferMarketScreen::fillRows() {
  std::vector<ui::ListModel::RowPtr> rows;
  rows.reserve(shown_.size());
  for (const FreeAgent& a : std::as_const(shown_)) {
    const auto seen = lastSeen_.constFind(a.riderId);
    rows.push_back(std::make_unique<AgentTile>(
        a, factsLine(a, seen == lastSeen_.constEnd() ? std::nullopt : std::optional<RiderLastSeen>(*seen))));
  }
  model_->setRows(std::move(rows));
}

void TransferMarketScreen::present() {
  // An error takes precedence over an empty result. When neither applies the old text stays in
  // place, which doesn't show because the label is then hidden.
  if (error_) {
    status_->setText(*error_);
    status_->setColor(&QorColors::error);
  } else if (shown_.isEmpty()) {
    status_->setText(QStringLiteral("No free agents found"));
    status_->setColor(&QorColors::textMuted);
  }
  // Exactly one of the three widgets is made visible. If 40 agents are loaded and a search matches
  // none, rows is false and loading_ is false, so the status text stands alone.
  const bool rows = !loading_ && !error_ && !shown_.isEmpty();
  loadingRing_->setVisible(loading_);
  status_->setVisible(!loading_ && !rows);
  list_->setVisible(rows);
  // Also runs while the list is hidden, so an empty result clears the old tiles from the model.
  fillRows();
}

void TransferMarketScreen::open(int index) {
  // The index counts within shown_, not all_: if a search leaves only the agents at 3 and 7 of the
  // full list, index 1 opens the one at 7. An index outside the current list is ignored.
  if (index < 0 || index >= shown_.size()) return;
  const FreeAgent& a = shown_[index];
  startDetached(MakeOfferSheet::show(this, {a.riderId, a.displayName, a.specialtyLabel, std::nullopt, a.avatarUrl, a.zrs}));
}

}  // namespace qor
