#include "app/features/team_share/views/share_step_row.h"

#include "app/features/team_share/services/team_share_service.h"
#include "app/features/team_share/views/share_sheet_body.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

namespace qor {

namespace {
constexpr char16_t kShareIcon = 0xe80d;  // "share"
}  // namespace

ShareStepRow::ShareStepRow(QString teamId, QWidget* parent)
    : StepRow(
          Options{kShareIcon, QStringLiteral("Share your team"),
                  QStringLiteral("A card to post and a public page — off until you switch it on"), false,
                  [this] { showShareSheet(this, teamId_); }, nullptr},
          parent),
      teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("my-team-share"));
  startDetached(readStatus(QPointer<ShareStepRow>(this), teamId_));
}

QCoro::Task<> ShareStepRow::readStatus(QPointer<ShareStepRow> self, QString teamId) {
  Settled<TeamPublicStatus> read = co_await settle(TeamShareService::instance().status(teamId));
  if (!self) co_return;
  if (read.failure) {
    log(u"TeamShare", u"could not read the page status: " + errorText(read.failure));
    co_return;
  }
  if (read.value->enabled) self->setDetail(QStringLiteral("A card to post and a public page — on now"));
}

}  // namespace qor
