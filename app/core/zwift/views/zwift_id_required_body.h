#pragma once

#include "app/core/zwift/zwift_id_refusal.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

// Claims a Zwift ID for the signed-in rider: completes when it is linked,
// fails with ZwiftClaimDisputed when the claim opened a check instead.
QCoro::Task<> setMyZwiftId(qint64 zwiftId);

// The content of the Zwift-ID-required sheet ("zwift-id-required"). For the
// viewer's own refusal: why ("zwift-id-required-why"), "Later" and "Link
// Zwift ID", which asks for the number and claims it; once linked, the
// retry button with the caller's label. For another rider's refusal: why,
// naming them, and "OK". While the claim runs the sheet's layer is held
// (no barrier tap, Escape or Back) and both buttons are disabled; the
// outcome always shows: "Zwift ID linked.", or the error ("zwift-id-required-error",
// muted when the claim opened a check).
class ZwiftIdRequiredBody : public QWidget {
  Q_OBJECT
 public:
  using Claim = std::function<QCoro::Task<>(qint64 zwiftId)>;
  using AskZwiftId = std::function<QCoro::Task<std::optional<qint64>>(QWidget* context)>;
  using Close = std::function<void(bool retry)>;

  ZwiftIdRequiredBody(ZwiftIdRefusal refusal, QString retryLabel, Claim claim, Close close, AskZwiftId ask = {},
                      QWidget* parent = nullptr);

  bool isBusy() const { return busy_; }
  bool isLinked() const { return linked_; }
  const std::optional<QString>& error() const { return error_; }
  bool isDispute() const { return dispute_; }

  // The link flow of "Link Zwift ID".
  QCoro::Task<> link();

  // The sheet's title for a refusal.
  static QString titleFor(const ZwiftIdRefusal& refusal);
  static QString reasonFor(const ZwiftIdRefusal& refusal);

 private:
  void refresh();

  ZwiftIdRefusal refusal_;
  Claim claim_;
  Close close_;
  AskZwiftId ask_;
  bool busy_ = false;
  bool linked_ = false;
  std::optional<QString> error_;
  bool dispute_ = false;
  QLabel* errorLabel_ = nullptr;
  QLabel* linkedLabel_ = nullptr;
  QPushButton* later_ = nullptr;
  QPushButton* link_ = nullptr;
  QPushButton* retry_ = nullptr;
};

// The sheet itself (a bottom sheet on compact windows, a panel otherwise):
// true only when an ID was linked in it and the user pressed the retry
// button; false for every other way it closes. The Zwift area installs it
// behind showZwiftIdRequiredSheet.
QCoro::Task<bool> showZwiftIdRequiredSheetView(QWidget* view, ZwiftIdRefusal refusal, QString retryLabel);

// Installs the sheet behind zwiftIdRequiredSheet().
void installZwiftIdRequiredSheet();

}  // namespace qor
