#pragma once

#include "app/core/widgets/motion/qor_cross_fade.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;
class QScrollArea;

namespace qor {

class QorTextLine;

struct QorCardTab {
  QString label;
  QWidget* body = nullptr;  // the card takes ownership
  QString key;              // the key of the label in the tab selector
};

// A card whose tabs switch its body: a header of icon, title and optional
// status, a segmented selector when there is more than one tab, and the
// selected tab's body, cross-fading from the body shown before.
class QorTabbedCard : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::optional<bool> statusInline;
    QString title;
    char16_t icon = 0;
    QString status;
    std::optional<QColor> statusColor;
    std::optional<int> height;
    int initialIndex = 0;
  };

  QorTabbedCard(Options options, std::vector<QorCardTab> tabs, QWidget* parent = nullptr);

  int selectedIndex() const { return selected_; }
  void select(int index);
  // Replaces the tabs (a rebuild); an index that is no longer valid becomes the last tab's.
  void setTabs(std::vector<QorCardTab> tabs);
  bool statusIsInline() const;
  int tabCount() const { return int(tabs_.size()); }
  QWidget* selector() const { return selector_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuildSelector();
  void showSelected(bool crossFade);

  Options options_;
  std::vector<QorCardTab> tabs_;
  int selected_ = 0;
  QVBoxLayout* column_ = nullptr;
  QWidget* selector_ = nullptr;
  QWidget* selectorGap_ = nullptr;
  QWidget* bodyHost_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QPointer<QWidget> shown_;
  std::unique_ptr<QorCrossFade> fade_;
};

}  // namespace qor
