#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/wardrobe/models/wardrobe.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace qor {

class QorElidedText;
class WardrobeView;

// What a page that opens a wardrobe passes along with its route.
struct WardrobeScreenExtra {
  std::optional<QString> riderName;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
};

// "/wardrobe" (the signed-in rider) and "/rider/:id/wardrobe": a rider's
// wardrobe. The app bar says "Wardrobe" on the rider's own page or without
// a name, else "<name>'s wardrobe" ["wardrobe-screen-title"]; the body is a
// spinner while loading, the error with Retry ["wardrobe-error",
// "wardrobe-retry"] after a failure, else the wardrobe view, with wearing
// offered on the own page only. It loads when it opens and on Retry only.
class WardrobeScreen : public QorDataScreen<Wardrobe> {
  Q_OBJECT

 public:
  WardrobeScreen(std::optional<QString> riderId, WardrobeScreenExtra extra = {}, QWidget* parent = nullptr);

  // The rider whose wardrobe this is: the given one, else the signed-in rider.
  const std::optional<QString>& rider() const { return rider_; }
  // The page is the signed-in rider's own.
  bool own() const;
  WardrobeView* view() const;
  void revisited() override;

  // "/rider/<id>/wardrobe" (the id percent-encoded), or "/wardrobe" without one.
  static QString routeFor(const std::optional<QString>& riderId);
  // Pushes the page and completes when it is closed.
  static QCoro::Task<> open(QWidget* context, std::optional<QString> riderId, WardrobeScreenExtra extra);

 protected:
  QCoro::Task<Wardrobe> fetchData(LoadOptions options) override;
  void showContent() override;
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  void leave();

  std::optional<QString> rider_;
  std::optional<QString> me_;
  WardrobeScreenExtra extra_;
  QorElidedText* title_ = nullptr;
  QPointer<WardrobeView> view_;
};

}  // namespace qor
