/*
 * Fills in the checklist row for sharing and opens the share sheet from its callback.
 */
#include "app/features/team_share/views/share_step_row.h"

#include "app/features/team_share/views/share_sheet_body.h"

namespace qor {

namespace {
constexpr char16_t kShareIcon = 0xe80d;  // "share"
}  // namespace

// The base is built before teamId_, so the callback captures this and reads the id only when it
// runs.
ShareStepRow::ShareStepRow(QString teamId, QWidget* parent)
    : StepRow(
          Options{kShareIcon, QStringLiteral("Share your team"),
                  QStringLiteral("A card to post and a public page — off until you switch it on"), false,
                  [this] { showShareSheet(this, teamId_); }, nullptr},
          parent),
      teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("my-team-share"));
}

}  // namespace qor
