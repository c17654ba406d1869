#pragma once

#include "app/features/sponsors/models/sponsor_contract.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;
class SponsorService;

// The bottom sheet in which an owner or league staff create a sponsor deal,
// edit one or (league staff) re-sign an expired one. League staff set the
// money terms; an owner sets the name, logo and link, and the seasons of a
// new deal. It sends the whole deal once and closes with true when the
// backend took it; while it sends it cannot be dismissed. View keys
// "sponsor-form-name", "-logo", "-link", "-fee", "-target", "-seasons",
// "-minus", "-plus", "-error", "-cancel", "-save".
class SponsorFormSheet : public QWidget {
  Q_OBJECT
 public:
  // True after a save, false after "Cancel", none when dismissed otherwise.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, bool leagueStaff, SponsorService& service,
                                               QString teamId, std::optional<SponsorContract> deal = std::nullopt);

  SponsorFormSheet(QorModal* modal, bool leagueStaff, SponsorService& service, QString teamId,
                   std::optional<SponsorContract> deal, QWidget* parent = nullptr);

  bool isResigning() const;
  bool midContractLocked() const;
  bool resignLocked() const;
  bool isSaving() const { return saving_; }
  qint64 seasons() const { return seasons_; }

 Q_SIGNALS:
  // A save ended (either way).
  void saveSettled();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> save(QPointer<SponsorFormSheet> self);
  void setError(const QString& text);
  void stepSeasons(int by);
  void applyEnabled();

  QPointer<QorModal> modal_;
  bool leagueStaff_;
  SponsorService& service_;
  QString teamId_;
  std::optional<SponsorContract> deal_;
  qint64 seasons_ = 1;
  bool saving_ = false;
  QLineEdit* name_ = nullptr;
  QLineEdit* logo_ = nullptr;
  QLineEdit* link_ = nullptr;
  QLineEdit* fee_ = nullptr;
  QLineEdit* target_ = nullptr;
  QLabel* seasonsLabel_ = nullptr;
  QPushButton* minus_ = nullptr;
  QPushButton* plus_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace qor
