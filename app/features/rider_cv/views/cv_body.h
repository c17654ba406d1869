#pragma once

#include "app/core/rider/rider_cv.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace qor {

// The body of a loaded CV: the head column (header, headline, membership,
// achievements and, with a timeline, anniversaries), the note of an empty
// CV ["cv-empty"] and the sections that apply, in two columns from 840 px
// ["cv-two-columns"] and in one below ["cv-one-column"]. The rider's form
// and training sections stand in the right column (or after the training)
// when their area is installed.
class CvBody : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTwoColumnWidth = 840;

  CvBody(RiderCv cv, QDateTime now, QWidget* parent = nullptr);
  bool twoColumns() const { return twoColumns_; }
  const RiderCv& cv() const { return cv_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild(bool twoColumns);

  RiderCv cv_;
  QDateTime now_;
  bool twoColumns_ = false;
  bool built_ = false;
  QVBoxLayout* box_;
  QPointer<QWidget> shown_;
};

}  // namespace qor
