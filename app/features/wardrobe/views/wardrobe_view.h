#pragma once

#include "app/features/wardrobe/models/wardrobe.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorCrossFade;
class WardrobeRack;

// The body of the wardrobe page: the number of jerseys and the filter
// chips ["wardrobe-filter-<filter>"], the rack of hanging jerseys in a
// rounded box, and the panel of the jersey in front ["wardrobe-panel"]:
// title, pills, lines, steps, the front/back switch and, on the rider's own
// page, "Wear" ["wardrobe-wear"], which makes it the profile kit. A wear
// holds its button from the tap until its answer; a failure says so and
// leaves the profile kit as it was.
class WardrobeView : public QWidget {
  Q_OBJECT

 public:
  using WearCall = std::function<QCoro::Task<std::optional<QString>>(QString key)>;

  WardrobeView(Wardrobe wardrobe, bool own, WearCall onWear, std::optional<QString> teamId,
               std::optional<QString> teamName, QWidget* parent = nullptr);
  ~WardrobeView() override;

  WardrobeRack* rack() const;
  WardrobeFilter filter() const { return filter_; }
  int index() const { return index_; }
  bool showsBack() const { return back_; }
  bool isBusy() const { return busy_; }
  const std::optional<QString>& profileKey() const { return profileKey_; }
  // Runs the wear of the focused item (what "Wear" does).
  void wearFocused();

  // What a rebuilt view takes over from the one it replaces (a palette
  // change): the filter, the jersey in front, its side and the worn kit.
  struct Kept {
    WardrobeFilter filter = WardrobeFilter::all;
    int index = 0;
    bool back = false;
    std::optional<QString> profileKey;
  };
  Kept kept() const;
  void keep(const Kept& kept);

 Q_SIGNALS:
  // A wear finished and was kept, well or not.
  void wearSettled();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QList<WardrobeItem> shownItems() const;
  int focusedIndex() const;
  void build();
  void rebuildPanel();
  void setFilter(WardrobeFilter filter);
  void onFocused(int index);
  void step(int delta);
  QWidget* buildHeader();
  QWidget* buildPanel();
  QWidget* buildEmpty();
  static QCoro::Task<> wear(QPointer<WardrobeView> self, WearCall call, QString key, QString title);

  Wardrobe wardrobe_;
  bool own_;
  WearCall onWear_;
  std::optional<QString> teamId_;
  std::optional<QString> teamName_;
  WardrobeFilter filter_ = WardrobeFilter::all;
  int index_ = 0;
  bool back_ = false;
  bool busy_ = false;
  std::optional<QString> profileKey_;
  bool wideLayout_ = false;
  bool built_ = false;
  QVBoxLayout* root_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<WardrobeRack> rack_;
  QPointer<QWidget> rackBox_;
  QPointer<QVBoxLayout> panelSlot_;
  QPointer<QWidget> panel_;
  QPointer<QWidget> header_;
  // Swaps the panel of one jersey for the next one's.
  std::unique_ptr<QorCrossFade> fade_;
};

}  // namespace qor
