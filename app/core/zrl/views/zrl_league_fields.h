#pragma once

#include "app/core/zrl/zrl_league.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QBoxLayout;

namespace qor {

class QorChoiceChip;
class QorStateText;

// The division number field's text rule: replaced only when the number the
// current text reads as differs from the value's (so typing never resets
// what is under the cursor, while a typed 0, which sets none, is emptied).
std::optional<qint64> zrlDivisionNoFromText(const QString& text);
bool zrlDivisionTextFollows(const QString& text, std::optional<qint64> divisionNo);

// League, region, category and division number of a ZRL entry. It keeps no
// value of its own: every choice calls `onChange` with a copy of the given
// value in which one field changed, and the owner hands the new value back
// with `setValue`. Controls are keyed "<prefix>-league-open", "<prefix>-cat-B", ...
class ZrlLeagueFields : public QWidget {
  Q_OBJECT
 public:
  ZrlLeagueFields(ZrlLeagueValue value, std::function<void(ZrlLeagueValue)> onChange, QString keyPrefix,
                  QWidget* parent = nullptr);

  void setValue(ZrlLeagueValue value);
  const ZrlLeagueValue& value() const { return value_; }

 private:
  void refresh();
  void rebuildCategories();
  QString key(const QString& rest) const { return prefix_ + QLatin1Char('-') + rest; }
  void emitChange(ZrlLeagueValue next);

  ZrlLeagueValue value_;
  std::function<void(ZrlLeagueValue)> onChange_;
  QString prefix_;
  QList<QPair<ZrlLeague, QorChoiceChip*>> leagueChips_;
  QList<QPair<ZrlRegion, QorChoiceChip*>> regionChips_;
  QList<QPair<QString, QorChoiceChip*>> categoryChips_;
  QWidget* categoryWrap_ = nullptr;
  QStringList shownCategories_;
  QorStateText* leagueNote_ = nullptr;
  QorStateText* regionNote_ = nullptr;
  QorStateText* categoryCaption_ = nullptr;
  QorStateText* hint_ = nullptr;
  QorStateText* hintNote_ = nullptr;
  QorStateText* line_ = nullptr;
  QLineEdit* divisionNo_ = nullptr;
};

}  // namespace qor
