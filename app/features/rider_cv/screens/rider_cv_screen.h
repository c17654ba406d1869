#pragma once

#include "app/core/rider/rider_cv.h"
#include "app/core/widgets/qor_data_screen.h"

#include <QPointer>
#include <QString>

#include <optional>

class QHBoxLayout;

namespace qor {

class CvBody;
class QorElidedText;

// "/rider/:id/cv": one rider's CV, read-only, as the backend assembles it
// for the signed-in viewer. The app bar says "Rider CV" until a CV arrives,
// then "<name> · CV" ["cv-title"], with the report and block menu for
// another rider's CV. The body shows the skeleton ["cv-loading"] while
// reading, the error with Retry ["cv-error", "cv-retry"] after a failure,
// "This CV is not available." ["cv-unavailable"] when no CV came back, and
// otherwise the CV ["cv-scroll"]. It reads when it opens and on Retry only:
// the page caches nothing and follows no changes.
class RiderCvScreen : public QorDataScreen<std::optional<RiderCv>> {
  Q_OBJECT
 public:
  explicit RiderCvScreen(QString riderId, QWidget* parent = nullptr);

  const QString& riderId() const { return riderId_; }
  CvBody* body() const;
  void revisited() override;

 protected:
  QCoro::Task<std::optional<RiderCv>> fetchData(LoadOptions options) override;
  void showContent() override;
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  void setBar(const std::optional<RiderCv>& cv);
  void leave();

  QString riderId_;
  QorElidedText* title_ = nullptr;
  QHBoxLayout* actions_ = nullptr;
  QPointer<QWidget> menu_;
  QPointer<CvBody> body_;
};

}  // namespace qor
