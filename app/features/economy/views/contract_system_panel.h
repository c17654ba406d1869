#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace qor {

class QorStateText;

// How the league's economy works, in eight short sections: a column of cards
// joined by drawn downward arrows. Each card shows its title and a one-line
// summary and opens on a tap to show the longer explanation; any number may
// be open. Nothing is loaded. View keys: "contract-system-panel", the cards
// "contract-system-card-<index>" (their details "contract-system-detail-<index>")
// and the arrows "contract-system-arrow-<index>" (the arrow after card <index>).
class ContractSystemPanel : public QWidget {
  Q_OBJECT
 public:
  struct Section {
    QString title;
    QString summary;
    QString detail;
  };

  // The sections shown, in order.
  static const std::vector<Section>& visible();

  explicit ContractSystemPanel(QWidget* parent = nullptr);

  bool isOpen(int index) const { return open_.contains(index); }
  // Opens a closed card, closes an open one (what a tap does).
  void toggle(int index);

 private:
  QWidget* card(int index, const Section& section);
  QWidget* arrow(int index);

  QSet<int> open_;
  std::vector<QorStateText*> details_;
};

// The downward arrow between two cards: a stem from the top centre that stops
// 6 above the bottom, and an open head whose tip touches the bottom.
struct ContractArrowPainter {
  QColor color;
  void paint(QPainter& painter, QSizeF size) const;
};

}  // namespace qor
