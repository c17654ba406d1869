/*
 * Puts a team's stored look into one readable line by joining the preset's label, the background,
 * the pattern and the logo.
 */
#include "app/features/economy/models/team_look_summary.h"

#include "app/core/team_identity/identity_enum.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/team_presets.h"

namespace qor {

namespace {

// Raises the first letter only, so "dark" becomes "Dark"; the check keeps word[0] off an empty
// string.
QString capitalised(QString word) {
  if (!word.isEmpty()) word[0] = word[0].toUpper();
  return word;
}

}  // namespace

QString teamLookSummary(const TeamIdentity& identity, bool hasLogo) {
  // Stays "Custom" both without a template id and when the id matches no known preset.
  QString look = QStringLiteral("Custom");
  if (const std::optional<QString>& id = identity.templateId()) {
    for (const TeamPreset& preset : teamPresets())
      if (preset.id == *id) look = preset.label;
  }
  QStringList parts{look, capitalised(enumName(identity.background())) + QStringLiteral(" background"),
                    identity.pattern() == CardPattern::none
                        ? QStringLiteral("No pattern")
                        : capitalised(enumName(identity.pattern())) + QStringLiteral(" pattern")};
  if (hasLogo) parts << QStringLiteral("logo");
  return QStringLiteral("Look: ") + parts.join(QStringLiteral(" \u00b7 "));
}

}  // namespace qor
