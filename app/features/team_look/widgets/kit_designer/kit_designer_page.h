#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <optional>

class QPushButton;

namespace qor {

// What the kit designer is opened with. The page edits the identity's kit
// with undo and gives back the whole designed identity; it saves nothing.
struct KitDesignerOpenArgs {
  TeamIdentity identity;
  // Handed unchanged to the kit's sponsors tab; each may be empty.
  KitSponsorCallbacks callbacks;
  // The away kit: own presets cannot be saved or deleted there.
  bool awayKit = false;
};

class KitDesigner;
class TapTarget;

class KitDesignerPage {
 public:
  KitDesignerPage() = delete;
  // Opens the designer full-screen over the context's page; the designed
  // identity, or none when it was cancelled.
  static QCoro::Task<std::optional<TeamIdentity>> open(QPointer<QWidget> context, KitDesignerOpenArgs args);

  // At most this many edits can be undone.
  static constexpr int kHistoryLimit = 50;
  // What Done returns for an identity: a custom kit as a layered kit (its
  // classic zones and params recomputed from its layers), a Zwift kit as it is.
  static TeamIdentity doneIdentity(const TeamIdentity& identity);
};

// The page's content: the app bar ("Kit designer", Cancel, Undo, Done) over
// one kit designer, with the undo history. The designer is made once and is
// handed each new identity; the page holds the only working identity.
// Cancel, Back and Escape leave at once with no result, edits or not.
class KitDesignerPageView : public QWidget {
  Q_OBJECT

 public:
  // `onDone` gets the identity Done returns; `onCancel` closes the page.
  KitDesignerPageView(KitDesignerOpenArgs args, std::function<void(const TeamIdentity&)> onDone,
                      std::function<void()> onCancel, QWidget* parent = nullptr);
  ~KitDesignerPageView() override;

  const TeamIdentity& current() const { return current_; }
  int historySize() const { return int(history_.size()); }
  bool canUndo() const { return !history_.empty(); }
  KitDesigner* designer() const { return designer_; }

  // The change handler: every edit of the designer comes through here.
  void change(const TeamIdentity& identity);
  void undo();
  void done();
  void cancel();

 private:
  void showState();

  TeamIdentity current_;
  std::deque<TeamIdentity> history_;
  std::function<void(const TeamIdentity&)> onDone_;
  std::function<void()> onCancel_;
  KitDesigner* designer_ = nullptr;
  TapTarget* undo_ = nullptr;
  QPushButton* done_ = nullptr;
};

}  // namespace qor
