/*
 * Reads a team's standings stage by stage for the results season and draws the latest positions as
 * a row of tinted chips. The constructor hides the widget and starts a detached load; the rows
 * become points sorted by stage, and present keeps the tail of that list and builds the row. A
 * missing season, a failed read and a team without rows all arrive as an empty list, which leaves
 * the widget hidden. Sorting has to come before the cut, because latestFormPoints takes the end of
 * the list as it stands.
 */
#include "app/features/peloton/v2/team_form_strip.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace qor {

namespace {

// A whole number that fits an int: numbers truncated, out-of-range ones none.
std::optional<int> readSmallInt(const QJsonValue& value) {
  const std::optional<qint64> n = readIntOrNull(value);
  // The range is tested on the 64-bit value before the cast, so 3000000000 gives none instead of a
  // wrapped int.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return int(*n);
}

class FormChip : public QWidget {
 public:
  explicit FormChip(const TeamFormPoint& point) : point_(point) {
    setObjectName(QStringLiteral("team-form-chip"));
    setFixedSize(30, 26);
    setPlainToolTip(this, QStringLiteral("Stage ") + QString::number(point.stageNumber));
    // The chip paints its text itself, so the same string is set as the accessible name for screen
    // readers.
    setAccessibleName(text());
  }
  QString text() const { return QStringLiteral("P") + QString::number(point_.position); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = teamFormColor(point_.position);
    QColor fill = c;
    fill.setAlphaF(0.16);
    QColor border = c;
    border.setAlphaF(0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole border inside the
    // 30 x 26 widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(c);
    p.setFont(QorType::font(12, 800));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  TeamFormPoint point_;
};

}  // namespace

QList<TeamFormPoint> teamFormPointsFrom(const QJsonArray& rows) {
  QList<TeamFormPoint> points;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    const QJsonValue stages = row.value(QStringLiteral("stages"));
    const std::optional<int> stage =
        stages.isObject() ? readSmallInt(stages.toObject().value(QStringLiteral("stage_number"))) : std::nullopt;
    const std::optional<int> position = readSmallInt(row.value(QStringLiteral("position")));
    // Tests for absence, not for zero: a stage numbered 0 is kept, while a row whose joined stage
    // is not an object is dropped.
    if (!stage || !position) continue;
    points.append({*position, *stage});
  }
  // The query asks for no order, so it is made here; rows of the same stage keep the order they
  // arrived in.
  std::stable_sort(points.begin(), points.end(),
                   [](const TeamFormPoint& a, const TeamFormPoint& b) { return a.stageNumber < b.stageNumber; });
  return points;
}

QList<TeamFormPoint> latestFormPoints(const QList<TeamFormPoint>& points, int count) {
  // Also keeps the start index below from going negative. With 9 points and a count of 6, mid(3)
  // gives the points at 3 to 8.
  if (points.size() <= count) return points;
  return points.mid(points.size() - count);
}

QColor teamFormColor(int position) {
  switch (position) {
    case 1: return QorColors::jerseyYellow();
    case 2: return QorColors::legible(QColor(0xB0, 0xBE, 0xC5));
    case 3: return QorColors::legible(QColor(0xCD, 0x7F, 0x32));
    default: return QorColors::textSecondary();
  }
}

QCoro::Task<QList<TeamFormPoint>> loadTeamForm(QString teamId) {
  try {
    const std::optional<LeagueSeason> season = co_await LeagueCache::instance().resultsSeason().task();
    if (!season) co_return QList<TeamFormPoint>();
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("team_standings"))
                            .select(QStringLiteral("position, stages!inner(stage_number)"))
                            .eq(QStringLiteral("team_id"), teamId)
                            .eq(QStringLiteral("season_id"), season->id)
                            .execute();
    co_return teamFormPointsFrom(result.rows());
  } catch (const std::exception& e) {
    logLine(u"TeamFormStrip", QString(QStringLiteral("load failed: ") + QString::fromUtf8(e.what())));
  }
  co_return QList<TeamFormPoint>();
}

TeamFormStrip::TeamFormStrip(QString teamId, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("team-form-strip"));
  // An explicit hide keeps the strip hidden when its parent is shown, until present calls show.
  hide();
  startDetached(load(QPointer<TeamFormStrip>(this), std::move(teamId)));
}

QCoro::Task<> TeamFormStrip::load(QPointer<TeamFormStrip> self, QString teamId) {
  const QList<TeamFormPoint> points = co_await loadTeamForm(teamId);
  // The widget may have been destroyed during the read; the QPointer is then null and nothing may
  // be touched.
  if (!self) co_return;
  self->present(points);
}

void TeamFormStrip::present(const QList<TeamFormPoint>& points) {
  // Cleared before the empty check, so loading also ends when there is nothing to show.
  loading_ = false;
  shown_ = latestFormPoints(points);
  if (shown_.isEmpty()) return;
  using namespace ui;
  QFont titleFont = QorType::font(12, 800);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  QLabel* title = qorPlainLabel(QStringLiteral("SEASON FORM"), QorTextStyle{titleFont, QorColors::textMuted(), {}},
                                QStringLiteral("team-form-title"));
  std::vector<Item> chips;
  for (const TeamFormPoint& point : shown_) chips.push_back(Item(new FormChip(point)));
  Column{padding(16, 4, 16, 12), title, Space{8}, Row{gap(6), Item(std::move(chips)), Stretch{}}}.into(this);
  QWidget::show();
}

}  // namespace qor
