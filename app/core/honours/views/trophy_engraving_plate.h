#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_engraving.h"

#include <QWidget>

namespace qor {

// The engraving on a metal-toned plate ("trophy-engraving"): the names in
// capitals, the headline and the meta line, centred. Pewter and keepsake
// plates are shown in gold. Read as one node, "Engraving: " and the lines.
class TrophyEngravingPlate : public QWidget {
  Q_OBJECT
 public:
  TrophyEngravingPlate(TrophyEngraving engraving, TrophyMetal metal, QWidget* parent = nullptr);

  static QString spokenLabel(const TrophyEngraving& engraving);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {320, heightForWidth(320)}; }
  QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Line {
    QString text;
    QFont font;
  };
  QList<Line> lines() const;

  TrophyEngraving engraving_;
  TrophyMetal metal_;
};

}  // namespace qor
