#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

class SupabaseIntervalsService;

// The fifth onboarding step, at "/onboarding/intervals": the connect card
// over the road photo. Linking and "Skip for now" both go on to
// "/onboarding/discord".
class IntervalsOnboardingScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kDesktopPhoto = "assets/road/spring/desktop/hero.webp";
  static constexpr const char* kMobilePhoto = "assets/road/spring/mobile/hero.webp";
  static constexpr const char* kNextStep = "/onboarding/discord";

  explicit IntervalsOnboardingScreen(QWidget* parent = nullptr, SupabaseIntervalsService* api = nullptr);
  ~IntervalsOnboardingScreen() override;

  // The photo asset for the current window class.
  QString photoAsset() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> signOut(QPointer<IntervalsOnboardingScreen> self);
  void next();
  const QImage& photo();

  QImage photo_;
  QString photoKey_;
};

}  // namespace qor
