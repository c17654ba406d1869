#pragma once

#include "app/features/privacy/services/consent_service.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace qor {

// The rider's record of consents on the privacy page: for each of the nine
// kinds what they agreed to or withdrew and when. Loads once through
// loadMyConsents; "Try again" after a failure loads again.
class YourConsentsCard : public QWidget {
  Q_OBJECT
 public:
  explicit YourConsentsCard(QWidget* parent = nullptr);

  void reload();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<YourConsentsCard> self, quint64 generation);
  void showBody(QWidget* body);
  QWidget* loadedBody(const QList<ConsentRecord>& records);
  QWidget* failedBody();

  QVBoxLayout* layout_;
  QPointer<QWidget> body_;
  quint64 generation_ = 0;
};

}  // namespace qor
