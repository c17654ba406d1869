#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

class AuthErrorLine;
class GlassField;
class QorSpinner;

// The Zwift-link page, the last of onboarding: the rider's Zwift ID, or a
// skip. It checks the ID itself; while a finish runs both ways out (and the
// lookup) wait, and a failure shows under the field with what was typed kept.
class ZwiftLinkStep : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<QCoro::Task<>(qint64 zwiftId)> link;
    std::function<QCoro::Task<>()> skip;
    // Records the rider's agreement to the reading of their Zwift data; a
    // failure of it does not stop the link.
    std::function<QCoro::Task<>()> recordConsent;
    // Opens the Zwift lookup with the rider's name; none: no lookup offered.
    std::function<void(QString name)> lookup;
  };

  ZwiftLinkStep(Actions actions, std::optional<QString> note, std::optional<QString> lookupName,
                QWidget* parent = nullptr);

  // The default note stands when there is none.
  void setNote(const std::optional<QString>& note);
  void setLookupName(const std::optional<QString>& name) { lookupName_ = name; }

  // "Link & finish" (the button or Enter in the field) and "Skip for now".
  void link();
  void skip();
  bool isBusy() const { return busy_; }

  GlassField* field() const { return field_; }
  QPushButton* linkButton() const { return link_; }
  QPushButton* skipButton() const { return skip_; }
  QPushButton* lookupButton() const { return lookup_; }
  QString shownError() const;

  static QString defaultNote();
  static QString dataNote();

 private:
  static QCoro::Task<> linkWithConsent(std::function<QCoro::Task<>()> recordConsent,
                                       std::function<QCoro::Task<>(qint64)> link, qint64 zwiftId);
  static QCoro::Task<> run(QPointer<ZwiftLinkStep> self, QCoro::Task<> work);
  void start(QCoro::Task<> work);
  void setBusy(bool busy);

  Actions actions_;
  std::optional<QString> lookupName_;
  QLabel* note_;
  GlassField* field_;
  QPushButton* lookup_ = nullptr;
  AuthErrorLine* error_;
  QPushButton* link_;
  QorSpinner* spinner_;
  QPushButton* skip_;
  bool busy_ = false;
};

}  // namespace qor
