/*
 * Small builders shared by the standings pages: a line of text, the big place with its tail, and
 * the action that opens the sheet for typing a place. The first two return plain widgets for the
 * caller to lay out. The action picks its race through nextToEnter, and a click starts a detached
 * task that shows the sheet and logs what it throws.
 */
#include "app/features/team_stats/standings/standings_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/features/team_stats/standings/enter_place_sheet.h"
#include "app/features/team_stats/standings/standings_text.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/team_stats_frame.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QPointer>
#include <memory>
#include <QUrl>

namespace qor {

namespace {

constexpr char16_t kEditNote = 0xe745;
// WTRL's page of the league, for a squad without a link of its own.

QCoro::Task<> enterPlace(QPointer<QWidget> from, StandingsRace race, std::optional<int> of,
                         StandingsRefresh refresh) {
  // The weak pointer is empty when the holder is gone before the task runs, and then there is no
  // page to open the sheet over.
  if (!from) co_return;
  // The task is started detached, so no caller awaits it; an exception has to end here, in the
  // log.
  try {
    co_await showEnterPlaceSheet(from, std::move(race), of, std::move(refresh));
  } catch (const std::exception& e) {
    log(u"TeamStats", QStringLiteral("the place sheet failed: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace

QorTextLine* standingsLine(const QString& text, const QFont& font, std::function<QColor()> color,
                           const QString& key) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  // Ignored drops the text's own width from the layout's sums, so a long line gets cut instead of
  // widening its row. Callers that need the natural or a fixed width set another policy
  // afterwards.
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

QString standingsTail(std::optional<int> of, std::optional<double> points) {
  QString tail;
  // With 12 teams and 34.5 points the result is "of 12 · 34.5 pts"; with neither known it is "—
  // pts".
  if (of) tail = QStringLiteral("of %1 · ").arg(*of);
  return tail + standingsPoints(points) + QStringLiteral(" pts");
}

QWidget* standingsPlaceHeadline(std::optional<int> place, const QString& tail, const QString& emptyText) {
  using namespace ui;
  if (!place) {
    QFont font = QorType::titleStyle().font;
    font.setWeight(QFont::ExtraBold);
    return standingsLine(emptyText, font, &QorColors::textPrimary, QStringLiteral("standings-place"));
  }
  QFont big = QorType::displayStyle().font;
  big.setWeight(QFont::ExtraBold);
  QorTextLine* number = standingsLine(ordinal(*place), big, &QorColors::textPrimary, QStringLiteral("standings-place"));
  // Replaces the Ignored policy from standingsLine: beside the Stretch the number must count with
  // its real text width. The tail gets the same treatment below.
  number->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  QorTextLine* rest =
      standingsLine(tail, QorType::headingStyle().font, &QorColors::textSecondary, QStringLiteral("standings-place-tail"));
  rest->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The tail sits on the number's foot, not at its top.
  return Row{gap(QorSpace::s8), number, align(Column{rest, Space{8}}.widget(), Qt::AlignBottom), Stretch{}}.widget();
}

QWidget* enterPlaceAction(const QString& label, const SquadStandings& standings, StandingsRefresh refresh,
                          const QString& key) {
  // Both early exits return null, so callers must test the result before adding it to a layout.
  if (!standings.canEnter) return nullptr;
  const std::optional<StandingsRace> race = nextToEnter(standings);
  if (!race) return nullptr;
  const std::optional<int> of = standings.of;
  auto* holder = new QWidget;
  // The holder is made before the action because the click handler needs it as the sheet's origin.
  // The handler copies the race, the team count and the refresh, so `standings` need not outlive
  // this call.
  QPointer<QWidget> from(holder);
  auto* action = new TaAction(
      label, kEditNote, [from, race, of, refresh] { startDetached(enterPlace(from, *race, of, refresh)); }, false, key,
      holder);
  using namespace ui;
  Row{action, Stretch{}}.into(holder);
  return holder;
}

}  // namespace qor
