#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/race_plan_api.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The briefing tab's cards: plain views of the facts, the plan view and the
// stage, without state of their own. Texts come from briefing_texts.h.

// The frame of every briefing card: the theme's card box with 16 of
// padding, a title row (caption, weight 800, spaced 1.2) with an optional
// trailing view, 8, then the body.
class BriefingCard : public QWidget {
  Q_OBJECT
 public:
  BriefingCard(const QString& title, QWidget* body, QWidget* trailing = nullptr, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// How the briefing cards open a link outside the app (tests record it).
using BriefingLinkOpener = std::function<bool(const QUrl&)>;
BriefingLinkOpener defaultBriefingLinkOpener();

// The directeur sportif's briefing ("ds-briefing"): the shown plan's
// strategy and notes, the plan line, the draft and publication lines, the
// tab's message, the publish notice and the write/edit and publish buttons
// (disabled while busy).
QWidget* makeDsBriefingCard(const StagePlanView& view, bool busy, const std::optional<QString>& message,
                            std::function<void()> edit, std::function<void()> publish);
// "AUTO BRIEFING · STAGE n" ("briefing-start").
QWidget* makeStartCard(const Stage& stage, const std::optional<BriefingFacts>& facts,
                       const std::optional<QString>& myDivisionId, BriefingLinkOpener open);
// "THE ROUTE" ("briefing-route").
QWidget* makeRouteCard(const Stage& stage, const std::optional<BriefingFacts>& facts,
                       const std::optional<RouteFacts>& routeFacts, const std::optional<StageProfile>& profile);
// The team's name in capitals ("briefing-team").
QWidget* makeStandingsTeamCard(const TeamFacts& team);
// "JERSEYS GOING IN" ("briefing-jerseys").
QWidget* makeJerseysCard(const QList<DivisionJerseys>& jerseys, const std::optional<QString>& myDivisionId);
// "LAST TIME ON THIS ROUTE" ("briefing-history").
QWidget* makeHistoryCard(const QList<RouteHistoryStage>& history);

}  // namespace qor
