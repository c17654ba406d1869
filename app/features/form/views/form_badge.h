#pragma once

#include "app/core/rider/form_service.h"

#include <QColor>
#include <QWidget>

namespace qor {

// The band's colour of the active palette: peak the accent, strong
// success, tired warning, exhausted error.
QColor bandColor(FormBand band);

// A small pill "<band> · <value>" in the band's colour.
class FormBadge : public QWidget {
  Q_OBJECT
 public:
  explicit FormBadge(RiderForm form, QWidget* parent = nullptr);
  const RiderForm& form() const { return form_; }
  QString text() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont font() const;
  RiderForm form_;
};

}  // namespace qor
