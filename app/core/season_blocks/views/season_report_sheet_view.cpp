/*
 * Lays out one team's season report and opens it as a bottom sheet. The constructor builds the
 * heading lines and hands the ids and names to a SeasonObjectivesLoader, which reads and shows the
 * objectives; the sheet makes no request itself. show() wraps this in a modal: its builder holds
 * copies of the arguments and makes the sheet when called.
 */
#include "app/core/season_blocks/views/season_report_sheet_view.h"

#include "app/core/season_blocks/views/season_objectives_loader.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

namespace qor {

namespace {

constexpr char16_t kOutlinedFlag = 0xe16e;

// Made without a parent, so the caller has to take the widget over. The loader gets the function
// rather than a widget, and so builds it only when a season turns out to have no objectives.
QWidget* emptyReport() {
  return new QorEmptyState(QorEmptyState::Options{.icon = kOutlinedFlag,
                                                  .outlinedIcon = true,
                                                  .message = QStringLiteral("No objectives were set for this season."),
                                                  .messageKey = QStringLiteral("season-report-empty"),
                                                  .compact = true});
}

// False while there is no team context. The sheet asks once, when it is built, so a context that
// arrives later does not change its loader's ownTeam.
bool isOwnTeam(const QString& teamId) {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  return context && context->ownTeamId() == teamId;
}

}  // namespace

// The body must read the members: the parameters have already been moved from.
SeasonReportSheet::SeasonReportSheet(QString seasonId, QString seasonName, QString teamId,
                                     std::optional<QString> teamName, QWidget* parent)
    : QWidget(parent),
      seasonId_(std::move(seasonId)),
      seasonName_(std::move(seasonName)),
      teamId_(std::move(teamId)),
      teamName_(std::move(teamName)) {
  using namespace ui;
  setObjectName(QStringLiteral("season-report-sheet"));
  QFont eyebrow = QorType::font(12, 800);
  eyebrow.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  auto* title = qorPlainLabel(QStringLiteral("SEASON REPORT"), QorType::captionStyle(QorColors::textSecondary()),
                              QStringLiteral("season-report-title"));
  // Set after the label is made, so that this letter-spaced font replaces the one from the caption
  // style.
  title->setFont(eyebrow);
  auto* season = qorFlowLabel(seasonName_, QorType::titleStyle(QorColors::textPrimary(), 800),
                              QStringLiteral("season-report-season"));
  // The season id is passed even for the own team, so this list is not published as the own slate,
  // which the loader ties to having no season id. The loader joins the sheet through the column
  // below.
  loader_ = new SeasonObjectivesLoader(SeasonObjectivesLoaderArgs{.teamId = teamId_,
                                                                  .seasonId = seasonId_,
                                                                  .emptyReport = emptyReport,
                                                                  .ownTeam = isOwnTeam(teamId_),
                                                                  .teamName = teamName_,
                                                                  .seasonName = seasonName_});
  // A vector rather than a fixed Column, because the team line and its gap are there only when a
  // name was given. The order of the pushes is the order on screen.
  std::vector<Item> column{padding(16, 8, 16, 24), makeSheetHandle(), title, season};
  if (teamName_) {
    column.push_back(Space{QorSpace::s2});
    column.push_back(qorFlowLabel(*teamName_, QorType::bodyStyle(QorColors::textSecondary(), 600),
                                  QStringLiteral("season-report-team")));
  }
  column.push_back(Space{QorSpace::s12});
  column.push_back(loader_);
  // Takes the spare height, so that the content stays at the top of a taller sheet.
  column.push_back(Stretch{});
  Column{column}
      .into(this);
}

QCoro::Task<> SeasonReportSheet::show(QWidget* context, QString seasonId, QString seasonName, QString teamId,
                                      std::optional<QString> teamName) {
  // Captured by value, so that the builder does not depend on this coroutine's parameters when the
  // modal calls it.
  QorModal::Builder builder = [seasonId, seasonName, teamId, teamName](QorModal&) -> QWidget* {
    return new SeasonReportSheet(seasonId, seasonName, teamId, teamName);
  };
  co_await showQorSheet<bool>(context, std::move(builder));
}

}  // namespace qor
