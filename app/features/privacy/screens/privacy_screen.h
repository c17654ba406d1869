#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace qor {

class AccountDeletionCard;

// The page of "/settings/privacy": the legal links, the consents, the
// personal data export and its history, the Discord notice, the public
// listing switch and the account deletion, in one scrolling page. The
// export sections follow DataExportService; the others keep their own
// state while the page is shown.
class PrivacyScreen : public QWidget {
  Q_OBJECT
 public:
  explicit PrivacyScreen(QWidget* parent = nullptr);

  bool requesting() const { return requesting_; }

 private:
  static QCoro::Task<> onRequest(QPointer<PrivacyScreen> self);
  void refreshExport();
  QWidget* exportCard();
  QWidget* history();

  QStackedLayout* stack_;
  QVBoxLayout* exportBox_;
  QVBoxLayout* historyBox_;
  QPointer<QWidget> exportBody_;
  QPointer<QWidget> historyBody_;
  bool requesting_ = false;
};

}  // namespace qor
