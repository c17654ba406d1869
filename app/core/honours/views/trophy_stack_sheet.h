#pragma once

#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_stacks.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace qor {

class AdaptiveSheet;
class TrophyTapArea;

// The trophies of one stack ("trophy-stack"): the season and team, then a
// row per trophy ("trophy-stack-row-<id>": a small drawing, the title, the
// note, the winners and the date) that opens the trophy's detail sheet.
class TrophyStackSheet : public QWidget {
  Q_OBJECT
 public:
  TrophyStackSheet(TrophyStack stack, QColor plinthColor, QHash<QString, QStringList> winners, TrophyApi& api,
                   QWidget* parent = nullptr);

  // Opens the sheet titled with the stack's label, at most 520 px wide.
  static AdaptiveSheet* show(QWidget* context, TrophyApi& api, QColor plinthColor, TrophyStack stack,
                             QHash<QString, QStringList> winners, std::function<void()> closed = {});

  const TrophyStack& stack() const { return stack_; }

 private:
  QWidget* row(const Trophy& trophy);

  TrophyStack stack_;
  QColor plinth_;
  QHash<QString, QStringList> winners_;
  TrophyApi* api_;
};

}  // namespace qor
