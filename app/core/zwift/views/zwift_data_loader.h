#pragma once

#include "app/core/widgets/qor_data_section.h"
#include "app/core/zwift/views/zwift_data_line.h"

#include <QString>

#include <functional>

class QVBoxLayout;

namespace qor {

// Loads one rider's Zwift data and shows what `content` makes of it: the
// signed-in rider's own page (`own`: the reason when there is no data) or
// another rider's read ("No Zwift data" without any). Only the newest load
// for the current rider applies: when the rider (or `own`) changes, the last
// rider's data goes at once and answers still on their way for it are
// dropped, so one rider's data never shows on another's sheet. A failed read
// shows as a failure with Retry (never as "no data"); one after data was
// shown keeps the data.
class ZwiftDataLoader : public QorDataSection<ZwiftDataView> {
  Q_OBJECT
 public:
  using Content = std::function<QWidget*(QWidget* context, const ZwiftDataView& view)>;

  // Without `content`, a ZwiftDataLine of the view.
  ZwiftDataLoader(QString riderId, bool own, Content content = {}, QWidget* parent = nullptr);

  // Loads again for another rider or another `own`; the same pair does nothing.
  void setRider(const QString& riderId, bool own);
  // Loads the current rider again.
  void reload() { load(); }

  const ZwiftDataView& view() const { return view_; }
  const QString& riderId() const { return riderId_; }

 protected:
  QCoro::Task<ZwiftDataView> fetchData() override;
  void loadEnded() override;

 private:
  static QCoro::Task<ZwiftDataView> read(QString riderId, bool own);
  void show();

  QString riderId_;
  bool own_;
  Content content_;
  ZwiftDataView view_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* shown_ = nullptr;
};

}  // namespace qor
