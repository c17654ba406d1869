#pragma once

#include <QDate>
#include <QHash>
#include <QMetaType>
#include <QString>

#include <optional>

// The typed values that routes hand to their screens. Screens of several
// features read them, and the screens that open a route build the extras, so
// they live beside the route table rather than in any one feature.

namespace qor {

// The two kinds of race a race-day or briefing location names ("zrl", "stage").
enum class RaceDayKind { zrl, stage };
std::optional<RaceDayKind> raceDayKindFromName(const QString& name);
QString raceDayKindName(RaceDayKind kind);

// Which view of the race desk hub a route opens ("/ds" desk, "/coach" coach).
enum class RaceDeskView { desk, coach };

// A navigation extra: the avatar of the rider whose contract page is pushed.
struct RiderAvatarExtra {
  std::optional<QString> avatarUrl;
};

// A navigation extra: the team facts the team look page shows on its card preview.
struct TeamLookPreview {
  QString divisionName;
  int rosterSize = 0;
  int totalPoints = 0;

  bool operator==(const TeamLookPreview&) const = default;
};

// A date for a text "yyyy-mm-dd" (ASCII digits) that names a real day, i.e.
// reads back unchanged; nothing otherwise ("2025-02-30", "2025-2-3").
std::optional<QDate> parseCalendarDate(const std::optional<QString>& text);

// The initial tab of a screen, from the location's query parameter "tab"
// (compared in lower case). The contract hub and the stage page also accept
// the numbers of their older tab order.
//
// Contract hub: overview 0, active ("0") 1, history ("1") 2, offers ("2") 3;
// otherwise 3 when "inbox" or "outgoing" is exactly "true", else 0.
int contractHubInitialTab(const QHash<QString, QString>& query);
// Stage page: profile ("0") 0, briefing ("1") 1, tactics or lineup ("2") 2,
// startlist 3, results ("3") 4; otherwise 0.
int stageDetailInitialTab(const QHash<QString, QString>& query);
// Recruitment: inbox or applications ("0") 0, scouting ("1") 1; otherwise 0.
int recruitmentInitialTab(const QHash<QString, QString>& query);

}  // namespace qor

Q_DECLARE_METATYPE(qor::RaceDayKind)
Q_DECLARE_METATYPE(qor::RaceDeskView)
Q_DECLARE_METATYPE(qor::TeamLookPreview)
