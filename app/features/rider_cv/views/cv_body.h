#pragma once

#include "app/core/rider/rider_cv.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace qor {

// The body of a loaded CV: the head column (header, headline, membership,
// achievements and, with a timeline, anniversaries), the note of an empty
// CV ["cv-empty"] and the sections that apply, in two columns from 840 px
// ["cv-two-columns"] and in one below ["cv-one-column"]. The rider's form
// and training sections stand in the right column (or after the training)
// when their area is installed. Every part is made once: crossing the width
// moves the same widgets into the other arrangement, so a section keeps what
// it read, what it shows open and where it stands.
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
  void arrange(bool twoColumns);

  RiderCv cv_;
  QDateTime now_;
  bool twoColumns_ = false;
  QVBoxLayout* box_;
  // The parts, made once: the head column (with the empty CV's note at its
  // end), the CV's own sections by their kind, and the form and training
  // sections of other areas.
  QWidget* head_ = nullptr;
  QHash<int, QWidget*> sections_;
  QList<QWidget*> riderSections_;
  // The arrangement that holds them now.
  QPointer<QWidget> shown_;
};

}  // namespace qor
