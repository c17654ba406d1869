/*
 * Loads the completed and archived seasons and lists them as tiles that open a season report for
 * the user's team. The first show starts a load: reload starts run, run awaits read, stores the
 * result and calls rebuild, which draws the whole body again from loaded_, error_, seasons_ and
 * teamId_. A memo shared with the creator carries the last good result into a new list, which then
 * shows it at once and refreshes quietly. Load tickets let only the newest read change the state.
 */
#include "app/features/standings/views/past_seasons_list.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/standings/season_report_sheet.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/views/standings_card_body.h"
#include "app/core/economy/economy_service.h"
#include "app/core/backend/paged_reads.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

namespace {

// A missing date becomes a dash, so a season without an end still gets a complete range.
QString dateText(const std::optional<QDateTime>& date) {
  if (!date) return QStringLiteral("\u2014");
  return formatDate(*date);
}

// A season's rounded card: name, dates and the status pill (and a chevron when it opens).
class SeasonTile : public QWidget {
 public:
  SeasonTile(const PastSeason& season, bool tappable) : season_(season), tappable_(tappable) {
    // Mouse events pass through to the parent, so a tile wrapped in a TapTarget leaves the tap to
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {320, 60}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QColor fill = QorColors::surface();
    fill.setAlphaF(0.5);
    p.fillPath(box, fill);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.drawPath(box);
    const bool archived = season_.status == u"archived";
    const QColor pillColor = archived ? QorColors::textMuted() : QorColors::legible(QorColors::accent());
    const QFont pillFont = QorType::font(11, 800);
    const QString pill = season_.statusLabel();
    const int pillWidth = QFontMetrics(pillFont).horizontalAdvance(pill) + 16;
    // Laid out from the right edge inwards. In a 320 px tile with a chevron, right is 320 - 12 -
    // 20 = 288; an 80 px pill then starts at 208, and the text gets 208 - 28 = 180 px, ending at
    // 196, 12 px before the pill.
    int right = width() - 12 - (tappable_ ? 20 : 0);
    const QRectF pillRect(right - pillWidth, height() / 2.0 - 11, pillWidth, 22);
    QColor tint = pillColor;
    tint.setAlphaF(0.15);
    QPainterPath pillPath;
    pillPath.addRoundedRect(pillRect, 11, 11);
    p.fillPath(pillPath, tint);
    p.setFont(pillFont);
    p.setPen(pillColor);
    p.drawText(pillRect, Qt::AlignCenter, pill);
    if (tappable_) drawMaterialIcon(p, QRectF(width() - 30, 0, 20, height()), 0xe5cc, 18, QorColors::textMuted());
    const int textWidth = int(pillRect.left()) - 12 - 16;
    const QFont nameFont = QorType::font(14, 800);
    p.setFont(nameFont);
    p.setPen(QorColors::textPrimary());
    p.drawText(QRect(16, 10, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(season_.name, Qt::ElideRight, textWidth));
    p.setFont(QorType::font(12, 500));
    p.setPen(QorColors::textMuted());
    p.drawText(QRect(16, 30, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, season_.dateRange());
  }

 private:
  PastSeason season_;
  bool tappable_;
};

}  // namespace

std::optional<PastSeason> PastSeason::fromRow(const QJsonObject& row) {
  // The id is the one required field, since the report and the object names depend on it. A name
  // or status that is not a string becomes an empty string.
  if (!row.value(u"id").isString()) return std::nullopt;
  return PastSeason{.id = row.value(u"id").toString(),
                    .name = row.value(u"name").toString(),
                    .status = row.value(u"status").toString(),
                    .startDate = readDateTime(row.value(u"start_date")),
                    .endDate = readDateTime(row.value(u"end_date"))};
}

QString PastSeason::dateRange() const {
  return dateText(startDate) + QStringLiteral(" \u2013 ") + dateText(endDate);
}

QString PastSeason::statusLabel() const {
  // replace changes the string in place, so it works on a copy. A status of "in_progress" would
  // read "IN PROGRESS".
  return QString(status).replace(u'_', u' ').toUpper();
}

PastSeasonsList::PastSeasonsList(std::shared_ptr<std::optional<Memo>> memo, QWidget* parent)
    : QWidget(parent), memo_(std::move(memo)) {
  setObjectName(QStringLiteral("past-seasons-list"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The pointer may be null, meaning no memo is kept, and the optional inside is empty until a
  // load has succeeded. Setting loaded_ here makes the first reload a quiet one.
  if (memo_ && *memo_) {
    seasons_ = (*memo_)->seasons;
    teamId_ = (*memo_)->teamId;
    loaded_ = true;
    rebuild();
  }
}

void PastSeasonsList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Later shows, such as returning to the tab, do not load again.
  if (started_) return;
  started_ = true;
  reload(loaded_);
}

void PastSeasonsList::reload(bool quiet) {
  // A loud reload drops the error and blanks the body first; a quiet one leaves the present
  // content up until the result is in.
  if (!quiet) {
    error_ = nullptr;
    loaded_ = false;
    rebuild();
  }
  startDetached(run(QPointer<PastSeasonsList>(this), loads_.take()));
}

// Uses no member of the list, so it can finish after the widget is gone; run decides whether the
// result still counts.
QCoro::Task<PastSeasonsList::Loaded> PastSeasonsList::read() {
  Loaded loaded;
  const auto user = SupabaseService::currentUser();
  const std::optional<QString> userId = user ? std::optional<QString>(user->id) : std::nullopt;
  // The second sort key gives seasons with the same or no start date a fixed order, without which
  // a row could repeat or go missing between pages.
  const auto query = SupabaseService::client()
                         .from(QStringLiteral("seasons"))
                         .select(QStringLiteral("id, name, status, start_date, end_date"))
                         .in(QStringLiteral("status"), {QStringLiteral("completed"), QStringLiteral("archived")})
                         .order(QStringLiteral("start_date"), backend::Order::Desc, backend::Nulls::Last)
                         .order(QStringLiteral("id"), backend::Order::Asc);
  auto seasonsRead = readAllPages(query);
  const QJsonArray rows = co_await std::move(seasonsRead);
  for (const QJsonValue& row : rows)
    if (const auto season = PastSeason::fromRow(row.toObject())) loaded.seasons.append(*season);
  // Signed-out users still get the seasons, with no team. For the others an owned team wins, and
  // the roster's team is asked for only when there is none.
  if (!userId) co_return loaded;
  auto owned = economyServiceProvider().ownedTeamId(*userId);
  loaded.teamId = co_await std::move(owned);
  if (!loaded.teamId) {
    auto roster = LeagueCache::instance().myRosterTeam();
    const std::optional<MyRosterRow> row = co_await std::move(roster);
    if (row) loaded.teamId = row->teamId;
  }
  co_return loaded;
}

QCoro::Task<> PastSeasonsList::run(QPointer<PastSeasonsList> self, LoadTicket ticket) {
  std::optional<Loaded> loaded;
  std::exception_ptr error;
  try {
    auto work = read();
    loaded = co_await std::move(work);
  } catch (const std::exception& e) {
    qor::log(u"PastSeasonsList", QStringLiteral("load failed: ") + QString::fromUtf8(e.what()));
    error = std::current_exception();
  }
  // The widget may have been destroyed or a newer load started during the await, so this check
  // must come before any use of self.
  if (!self || !ticket.isNewest()) co_return;
  // A quiet read that fails keeps the list it was started over.
  if (!loaded && self->loaded_ && !self->error_) co_return;
  if (loaded) {
    self->seasons_ = loaded->seasons;
    self->teamId_ = loaded->teamId;
    // Written only after a success, so a failed load leaves the earlier memo in place.
    if (self->memo_) *self->memo_ = Memo{loaded->seasons, loaded->teamId};
  }
  // Null after a success, which clears an earlier error. loaded_ means that a load has ended,
  // failed ones included; rebuild tells them apart by error_.
  self->error_ = error;
  self->loaded_ = true;
  self->rebuild();
}

void PastSeasonsList::open(const PastSeason& season) {
  // Checked again at tap time, because teamId_ and the sheet are read now and not when the tile
  // was built.
  if (!teamId_ || !seasonReportSheet()) return;
  startDetached(seasonReportSheet()(this, season.id, season.name, *teamId_));
}

void PastSeasonsList::rebuild() {
  // Deletion is deferred because the retry callback of the error view, a child of the old body,
  // reaches this point through reload; deleting at once would destroy the view during its own
  // call.
  if (body_) body_->deleteLater();
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  using namespace ui;
  // The order of the checks matters: a load under way hides everything, an error comes before the
  // list, and the empty text appears only after a load that succeeded.
  if (!loaded_) {
    body_->setFixedHeight(0);
    return;
  }
  if (error_) {
    QPointer<PastSeasonsList> self(this);
    auto* view = new LoadErrorView(error_, QStringLiteral("the past seasons"), [self] {
      if (self) self->reload();
    });
    view->setObjectName(QStringLiteral("past-seasons-error"));
    Column{view}.into(body_);
    return;
  }
  if (seasons_.isEmpty()) {
    auto* none = standingsText(QStringLiteral("No completed seasons yet."), 12, 500, &QorColors::textMuted);
    none->setObjectName(QStringLiteral("past-seasons-empty"));
    none->setAlignment(Qt::AlignCenter);
    Column{padding(0, 24, 0, 24), none}.into(body_);
    return;
  }
  std::vector<Item> items;
  // Decided once for the whole list. Without a report sheet the tiles are plain even for a team
  // member, while the join note depends on the team alone.
  const bool opens = teamId_.has_value() && static_cast<bool>(seasonReportSheet());
  if (!teamId_) {
    auto* note =
        standingsText(QStringLiteral("Join a team to see your season reports."), 12, 500, &QorColors::textMuted);
    note->setObjectName(QStringLiteral("past-seasons-join-note"));
    items.push_back(note);
  }
  QPointer<PastSeasonsList> self(this);
  for (const PastSeason& season : seasons_) {
    auto* tile = new SeasonTile(season, opens);
    QWidget* item = tile;
    if (opens) {
      // The season is captured by value, since a later load may replace seasons_ while this tile
      // still exists.
      auto* tap = new TapTarget(tile, [self, season] {
        if (self) self->open(season);
      });
      tap->setFillsChild(true);
      item = tap;
    }
    // The name goes on the outer widget, the TapTarget when there is one, so a lookup by name
    // finds the part that takes the tap.
    item->setObjectName(QStringLiteral("past-season-") + season.id);
    items.push_back(item);
  }
  // The seasons stack from the top; the card's free height stays below them.
  items.push_back(Stretch{});
  Column{gap(8), items}.into(body_);
}

}  // namespace qor
