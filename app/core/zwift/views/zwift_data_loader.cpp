#include "app/core/zwift/views/zwift_data_loader.h"

#include "app/core/zwift/zwift_data_service.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

ZwiftDataLoader::ZwiftDataLoader(QString riderId, bool own, Content content, QWidget* parent)
    : QorDataSection<ZwiftDataView>(parent), riderId_(std::move(riderId)), own_(own), content_(std::move(content)) {
  setObjectName(QStringLiteral("zwift-data-loader"));
  if (!content_) content_ = [](QWidget* context, const ZwiftDataView& view) { return new ZwiftDataLine(view, context); };
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  show();
  load();
}

void ZwiftDataLoader::setRider(const QString& riderId, bool own) {
  if (riderId == riderId_ && own == own_) return;
  riderId_ = riderId;
  own_ = own;
  forget();
  view_ = ZwiftDataView{};
  show();
  load();
}

QCoro::Task<ZwiftDataView> ZwiftDataLoader::fetchData() {
  return read(riderId_, own_);
}

QCoro::Task<ZwiftDataView> ZwiftDataLoader::read(QString riderId, bool own) {
  ZwiftDataView view;
  view.loading = false;
  if (own) {
    const MyZwiftData page = co_await ZwiftDataService::instance().myData();
    if (page.profile && page.profile->hasData())
      view.data = page.profile;
    else
      view.missingText = zwiftMissingText(page.prefs, page.zwiftStatus);
    co_return view;
  }
  const std::optional<RiderZwiftData> data = co_await ZwiftDataService::instance().riderZwift(riderId);
  if (data && data->hasData())
    view.data = data;
  else
    view.missingText = QStringLiteral("No Zwift data");
  co_return view;
}

void ZwiftDataLoader::loadEnded() {
  if (failure()) {
    log(u"ZwiftData", QStringLiteral("Zwift data read failed: ") + errorText(failure()));
    if (data()) return;  // the data shown stays
    ZwiftDataView failed;
    failed.loading = false;
    failed.failure = failure();
    failed.what = own_ ? QStringLiteral("your Zwift data") : QStringLiteral("this rider's Zwift data");
    QPointer<ZwiftDataLoader> self(this);
    failed.retry = [self] {
      if (self) self->reload();
    };
    view_ = std::move(failed);
  } else {
    view_ = *data();
  }
  show();
}

void ZwiftDataLoader::show() {
  if (shown_) {
    // Hidden now, deleted later: its own button may be what asked.
    shown_->hide();
    shown_->deleteLater();
  }
  shown_ = content_(this, view_);
  if (shown_) layout_->addWidget(shown_);
}

}  // namespace qor
