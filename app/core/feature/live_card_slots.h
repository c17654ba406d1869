#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// What the race day screen knows when it asks for the way into the live views.
struct LiveEntryCardRequest {
  QString raceKind;  // "stage" or "zrl"
  QString raceId;
  bool canCall = false;   // the race's call context lets the user send calls
  bool inLineup = false;  // the user rides in the race
};

// A card of a race's kept live summaries: the user's own, or the team's.
struct LiveSummaryCardRequest {
  bool mine = false;
  QString raceKind;  // "stage" or "zrl"
  QString raceId;
};

// The cards the live race views lend to pages of features that may not
// include them (the race day screen, the debrief dialog, settings). The
// live views fill the slots from their install function; a page asks and
// gets null when nobody filled a slot, or when the builder has nothing to
// show (the live views switched off), and then adds nothing.
class LiveCardSlots {
 public:
  using EntryBuilder = std::function<QWidget*(const LiveEntryCardRequest&)>;
  using SummaryBuilder = std::function<QWidget*(const LiveSummaryCardRequest&)>;
  using ShareBuilder = std::function<QWidget*()>;

  static LiveCardSlots& instance();

  void setEntryCard(EntryBuilder builder) { entry_ = std::move(builder); }
  void setSummaryCard(SummaryBuilder builder) { summary_ = std::move(builder); }
  void setShareCard(ShareBuilder builder) { share_ = std::move(builder); }

  QWidget* entryCard(const LiveEntryCardRequest& request) const { return entry_ ? entry_(request) : nullptr; }
  QWidget* summaryCard(const LiveSummaryCardRequest& request) const { return summary_ ? summary_(request) : nullptr; }
  QWidget* shareCard() const { return share_ ? share_() : nullptr; }

  // Empties every slot (tests).
  void clear();

 private:
  EntryBuilder entry_;
  SummaryBuilder summary_;
  ShareBuilder share_;
};

}  // namespace qor
