#pragma once

#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_identity.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace qor {

class KitChoiceChip;
class QorModal;
class ZwiftKitCard;

// Finds one of Zwift's in-game kits in the kit catalogue: a search field,
// category chips and "Drawn only", the count, and a grid of the kits painted
// with the team's logos and monogram. On a compact window a tap opens the
// kit's detail in a sheet; on wider windows the detail stands in a panel at
// the right. Using a kit reports its id through `onPick`; nothing else leaves
// the picker. A kit without a drawing can be asked for through the feedback
// form, where that form is built.
class ZwiftKitPicker : public QWidget {
  Q_OBJECT
 public:
  using Navigate = std::function<void(QWidget* from, const QString& location)>;
  static constexpr int kPanelWidth = 200;

  ZwiftKitPicker(TeamIdentity identity, std::optional<QString> selectedId, std::function<void(const QString&)> onPick,
                 QWidget* parent = nullptr);
  ~ZwiftKitPicker() override;
  using QWidget::show;

  // Opens the picker in an adaptive sheet titled "Zwift kit" over the
  // context's window; the id of the kit used, or none when dismissed.
  static QCoro::Task<std::optional<QString>> show(QPointer<QWidget> context, TeamIdentity identity,
                                                  std::optional<QString> selectedId = std::nullopt);

  // "Kit rendition request: <name> (<id>)".
  static QString kitRequestTitle(const ZwiftKit& kit);
  // The feedback form's location for a rendition request, its values encoded.
  static QString kitRequestLocation(const ZwiftKit& kit);
  // Tests: where a request goes instead of the app's router (none: the router).
  static void setNavigateForTesting(Navigate navigate);

  const std::optional<QString>& selectedId() const { return selectedId_; }
  // Whether the detail panel stands beside the grid (wider windows).
  bool showsSidePanel() const;

  QSize sizeHint() const override { return {860, 640}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Grid;
  QList<ZwiftKit> results() const;
  std::optional<ZwiftKit> selected() const;
  void refresh();
  void refreshPanel();
  void placePanel();
  void restyle();
  void setCategory(std::optional<ZwiftKitCategory> category);
  void onTap(const ZwiftKit& kit);
  void requestKit(const ZwiftKit& kit);
  static QCoro::Task<> openDetailSheet(QPointer<ZwiftKitPicker> self, ZwiftKit kit);

  TeamIdentity identity_;
  std::function<void(const QString&)> onPick_;
  std::optional<ZwiftKitCategory> category_;
  bool drawnOnly_ = false;
  std::optional<QString> selectedId_;

  QLineEdit* search_ = nullptr;
  KitChoiceChip* all_ = nullptr;
  QHash<int, KitChoiceChip*> categoryChips_;
  KitChoiceChip* drawn_ = nullptr;
  QLabel* count_ = nullptr;
  Grid* grid_ = nullptr;
  QScrollArea* gridScroll_ = nullptr;
  QLabel* licence_ = nullptr;
  QWidget* panel_ = nullptr;
  QLabel* panelHint_ = nullptr;
  QScrollArea* panelScroll_ = nullptr;
  std::optional<QString> panelShows_;
  QPointer<QorModal> detailSheet_;
  bool panelStale_ = true;
  // Whether the panel stands beside the grid; none until first measured.
  std::optional<bool> wide_;
};

}  // namespace qor
