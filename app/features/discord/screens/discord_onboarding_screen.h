#pragma once

#include "app/core/discord/discord_service.h"
#include "app/features/discord/views/discord_link_card.h"
#include "lib/base/clock.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace qor {

class OnboardingStepIndicator;

// The last onboarding step, at "/onboarding/discord": it offers the Discord
// link once and leads home. A member who is already linked, or for whom the
// league's Discord is not live, or whose status read fails or takes longer
// than `readLimit`, goes straight home.
class DiscordOnboardingScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kDesktopPhoto = "assets/road/spring/desktop/hero.webp";
  static constexpr const char* kMobilePhoto = "assets/road/spring/mobile/hero.webp";

  DiscordOnboardingScreen(DiscordLinkOpener openUrl, Micros readLimit, SupabaseDiscordService* api = nullptr,
                          QWidget* parent = nullptr);
  ~DiscordOnboardingScreen() override;

  bool ready() const { return ready_; }
  const std::optional<QString>& connectedName() const { return connectedName_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> decide(QPointer<DiscordOnboardingScreen> self);
  static QCoro::Task<> onLinked(QPointer<DiscordOnboardingScreen> self);
  static QCoro::Task<> signOut(QPointer<DiscordOnboardingScreen> self);
  void home();
  void update();
  void restyle();
  SupabaseDiscordService& api() const;
  const QImage& photo();

  DiscordLinkOpener openUrl_;
  Micros readLimit_;
  SupabaseDiscordService* api_;
  bool ready_ = false;
  std::optional<QString> connectedName_;
  QWidget* spinner_ = nullptr;
  QWidget* step_ = nullptr;
  QWidget* linking_ = nullptr;
  QWidget* connected_ = nullptr;
  QLabel* connectedLine_ = nullptr;
  QPushButton* signOut_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* why_ = nullptr;
  QImage photo_;
  QString photoAsset_;
};

}  // namespace qor
