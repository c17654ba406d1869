#pragma once

#include "app/core/rider/rider_cv.h"
#include "lib/base/load_ticket.h"
#include "lib/ui/motion/animation.h"

#include <QList>

#include <functional>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qor {

class PageRevisit;
class QorTabbedCard;

// A progress bar 8 px high that grows to its fraction over 600 ms.
class FormProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit FormProgressBar(double fraction, QWidget* parent = nullptr);
  double fraction() const { return fraction_; }
  QSize sizeHint() const override { return {120, 8}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_;
  Animation grow_;
};

// The form of the last days as bars up and down from a zero line, the latest at full strength.
class FormBars : public QWidget {
  Q_OBJECT
 public:
  explicit FormBars(QList<double> series, QWidget* parent = nullptr);
  const QList<double>& series() const { return series_; }
  QSize sizeHint() const override { return {200, 48}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<double> series_;
  Animation grow_;
};

// "Form & progress": form, fitness and fatigue from the rider's training
// service, the next race milestone and the last league race, all from one
// read of the rider's CV ("fn_rider_cv"). A reload keeps what is shown;
// a failure before anything loaded shows the error row with "Retry".
class FormProgressCard : public QWidget {
  Q_OBJECT
 public:
  // Reads a rider's CV; "fn_rider_cv" with the days of "fn_rider_training_days" unless given.
  using CvReader = std::function<QCoro::Task<std::optional<RiderCv>>(QString riderId)>;

  // `rider`: whose CV it shows; the signed-in rider unless given.
  explicit FormProgressCard(bool wide, QWidget* parent = nullptr, CvReader read = {},
                            std::optional<QString> rider = std::nullopt);
  ~FormProgressCard() override;

  void setWide(bool wide);
  void load();

  const std::optional<RiderCv>& cv() const { return cv_; }
  bool loaded() const { return loaded_; }
  bool failed() const { return failed_; }
  const std::optional<QString>& riderId() const { return riderId_; }

  // The display name of the training service in the card's texts.
  static QString trainingServiceName();

 private:
  static QCoro::Task<> fetch(QPointer<FormProgressCard> self, CvReader read, std::optional<QString> rider,
                             LoadTicket ticket);
  void onCache();
  void rebuild();
  QWidget* training(QWidget* parent);
  QWidget* milestones(QWidget* parent);
  QWidget* lastRace(QWidget* parent);
  QWidget* placeholder(const QString& label, QWidget* parent);
  QWidget* failedRow(QWidget* parent);
  void push(const QString& route);

  bool wide_;
  CvReader read_;
  std::optional<QString> rider_;
  std::optional<RiderCv> cv_;
  bool loaded_ = false;
  bool failed_ = false;  // the last load failed and no cv was ever loaded
  std::optional<QString> riderId_;
  LoadTickets loads_;  // only the latest started load applies
  QPointer<QorTabbedCard> card_;
  QVBoxLayout* layout_ = nullptr;
  PageRevisit* revisit_ = nullptr;
};

}  // namespace qor
