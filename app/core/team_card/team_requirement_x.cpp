/*
 * Answers what the views and the wire ask about a team requirement, using plain switches over the
 * enum and constants that hold no state. The key and JSON reading calls pass straight on to the
 * functions of the league records, so the key texts are kept there and not here. None of the
 * switches has a default, which lets a compiler that warns about unhandled members point at each
 * switch a new requirement must join. A value outside the listed members falls through to the
 * return after the switch.
 */
#include "app/core/team_card/team_requirement_x.h"

#include "app/core/theme/qor_colors.h"

namespace qor {

namespace {

// Each value is 0xAARRGGBB with full alpha.
constexpr QRgb kGear = 0xFF3B82F6, kTalk = 0xFF22C55E, kZone = 0xFF06B6D4, kZwift = 0xFFFF6429;
// Material code points: headset_mic, mic, public, event_available, sports_score.
constexpr char16_t kHeadsetMic = 0xe311, kMic = 0xe029, kGlobe = 0xe80b, kCalendarTick = 0xe614,
                   kChequered = 0xf06e;

}  // namespace

// Members are grouped by kind, then the group's colour goes through `QorColors::legible`, so the
// result may differ from the constants above and should be asked for again when the palette
// changes.
QColor TeamRequirementX::color(TeamRequirement r) {
  QRgb argb = kGear;
  switch (r) {
    case TeamRequirement::headset:
    case TeamRequirement::microphone:
      argb = kGear;
      break;
    case TeamRequirement::qor_comms:
    case TeamRequirement::min_availability_2:
    case TeamRequirement::min_availability_3:
    case TeamRequirement::min_availability_5:
      argb = kTalk;
      break;
    case TeamRequirement::timezone_eu:
    case TeamRequirement::timezone_na:
    case TeamRequirement::timezone_asia:
      argb = kZone;
      break;
    case TeamRequirement::zwift_membership:
      argb = kZwift;
      break;
  }
  return QorColors::legible(QColor::fromRgba(argb));
}

QString TeamRequirementX::label(TeamRequirement r) {
  switch (r) {
    case TeamRequirement::headset:
      return QStringLiteral("Headset");
    case TeamRequirement::microphone:
      return QStringLiteral("Microphone");
    case TeamRequirement::qor_comms:
      return QStringLiteral("Discord comms");
    case TeamRequirement::timezone_eu:
      return QStringLiteral("EU Timezone");
    case TeamRequirement::timezone_na:
      return QStringLiteral("NA Timezone");
    case TeamRequirement::timezone_asia:
      return QStringLiteral("Asia Timezone");
    case TeamRequirement::min_availability_2:
      return QStringLiteral("2+ rides/week");
    case TeamRequirement::min_availability_3:
      return QStringLiteral("3+ rides/week");
    case TeamRequirement::min_availability_5:
      return QStringLiteral("5+ rides/week");
    case TeamRequirement::zwift_membership:
      return QStringLiteral("Zwift Membership");
  }
  // A value outside the enum gets a null string.
  return {};
}

TeamRequirementIcon TeamRequirementX::icon(TeamRequirement r) {
  switch (r) {
    case TeamRequirement::headset:
      return {kHeadsetMic, false};
    case TeamRequirement::microphone:
      return {kMic, false};
    // Shares the headset's glyph, so the outlined flag and the colour tell the two apart.
    case TeamRequirement::qor_comms:
      return {kHeadsetMic, true};
    case TeamRequirement::timezone_eu:
    case TeamRequirement::timezone_na:
    case TeamRequirement::timezone_asia:
      return {kGlobe, false};
    case TeamRequirement::min_availability_2:
    case TeamRequirement::min_availability_3:
    case TeamRequirement::min_availability_5:
      return {kCalendarTick, false};
    case TeamRequirement::zwift_membership:
      return {kChequered, false};
  }
  return {kGlobe, false};
}

QString TeamRequirementX::dbKey(TeamRequirement r) {
  return teamRequirementKey(r);
}

std::optional<TeamRequirement> TeamRequirementX::fromDbKey(const QString& key) {
  return teamRequirementFromKey(key);
}

QList<TeamRequirement> TeamRequirementX::fromJsonList(const QJsonValue& value) {
  return teamRequirementsFromJson(value);
}

// Order and duplicates are kept, and an empty list gives an empty array.
QJsonArray TeamRequirementX::toJsonList(const QList<TeamRequirement>& requirements) {
  QJsonArray out;
  for (TeamRequirement r : requirements) out.append(dbKey(r));
  return out;
}

}  // namespace qor
