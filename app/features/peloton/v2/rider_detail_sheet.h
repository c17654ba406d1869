#pragma once

#include "app/core/league/records/peloton_rider_profile.h"
#include "app/core/utils/last_seen.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace qor {

class AdaptiveSheet;

// What the peloton screen opens the rider sheet with.
struct RiderDetailSheetInputs {
  std::optional<PelotonRiderProfile> profile;  // none when loading failed
  QString displayName;                         // shown while there is no profile
  std::optional<QString> avatarUrl;
  QString riderId;
  std::optional<RiderLastSeen> lastSeen;
  std::optional<PelotonRiderView> view;  // the screen's card view of the rider, when listed
  // Closes the sheet and adds the rider to, or takes it off, the compare tray.
  std::function<void()> onToggleCompare;
  bool inCompare = false;
  // Told once the sheet has gone (the screen reloads its followed riders).
  std::function<void()> onClosed;
};

enum class RiderSheetTab { overview, form, career, trophies };

// "overview", "form", "career", "trophies".
QString riderSheetTabName(RiderSheetTab tab);
// "Overview", "Form", "Career", "Trophies".
QString riderSheetTabLabel(RiderSheetTab tab);
// "1st", "2nd", "3rd", "4th", "11th", "21st", "112th".
QString jerseyOrdinal(int place);

// The blocks of the sheet that other areas provide. Each is a hook the
// area installs once it is built; until then the sheet leaves that block
// out (nothing shows in its place).
struct RiderSheetHooks {
  using RiderBlock = std::function<QWidget*(const QString& riderId)>;
  RiderBlock ageBlock;         // beside the radar: the rider's age curve
  RiderBlock wardrobe;         // the kit the rider wears
  RiderBlock zrlHistory;       // the rider's ZRL rounds
  RiderBlock activityFeed;     // "RECENT ACTIVITY"
  RiderBlock trophies;         // the trophy strip
  // The rider's trading card in the team's card style.
  std::function<QWidget*(const PelotonRiderProfile& profile, const std::optional<PelotonRiderView>& view,
                         std::optional<int> jerseyNumber)>
      riderCard;

  static RiderSheetHooks& instance();
};

// The rider sheet of the peloton: without a profile the rider's avatar,
// short name and "Profile not available"; with one the hero, the key
// numbers ("rider-sheet-stats"), the social bar with the contact row, the
// "Full CV" link and four tabs ("rider-tab-overview", ...) of blocks that
// load their own rows each time their tab is shown.
class RiderDetailSheet : public QWidget {
  Q_OBJECT
 public:
  explicit RiderDetailSheet(RiderDetailSheetInputs inputs, QWidget* parent = nullptr);
  ~RiderDetailSheet() override;

  // Opens the sheet over `parent`'s window (at most 720 px wide) and returns
  // at once; `inputs.onClosed` runs once it has gone.
  static AdaptiveSheet* show(QWidget* parent, RiderDetailSheetInputs inputs);

  RiderSheetTab tab() const { return tab_; }
  // As tall as the content (the sheet caps it to the window).
  QSize sizeHint() const override;
  void pickTab(RiderSheetTab tab);

  static QColor availabilityColor(const QString& availability);
  static QString availabilityEmoji(const QString& availability);

 private:
  void buildEmpty();
  void buildHeader();
  void rebuildHero();
  void rebuildTab();
  QWidget* overview();
  QWidget* form();
  QWidget* career();
  QWidget* trophies();
  QWidget* teamBlock();
  QWidget* conditionBlock();
  void closeSheetThen(std::function<void()> next);
  std::optional<int> jerseyNumber() const;

  RiderDetailSheetInputs inputs_;
  RiderSheetTab tab_ = RiderSheetTab::overview;
  QVBoxLayout* layout_ = nullptr;
  QWidget* hero_ = nullptr;
  QVBoxLayout* heroSlot_ = nullptr;
  QWidget* body_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* bodySlot_ = nullptr;
  QList<QAbstractButton*> tabButtons_;
};

}  // namespace qor
