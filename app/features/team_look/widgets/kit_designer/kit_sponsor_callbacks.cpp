#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

namespace qor {

namespace {

QCoro::Task<QByteArray> preparePng(QByteArray bytes, qsizetype maxBytes, QList<int> ladder) {
  co_return prepareLogoPng(bytes, maxBytes, ladder);
}

}  // namespace

KitSponsorCallbacks::PrepareLogo prepareLogoPngCallback() {
  return [](QByteArray bytes, qsizetype maxBytes, QList<int> ladder) {
    return preparePng(std::move(bytes), maxBytes, std::move(ladder));
  };
}

}  // namespace qor
