#pragma once

#include "app/core/widgets/qor_tinted_box.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

namespace qor {

class QorChoiceChip;

// The box that stands where WTRL's own data may not be shown yet (key
// "wtrl-locked"): a lock and `title`, `body` in small text, and, when there
// are any, the `extras` (actions) in a wrapping row.
class WtrlLockedCard : public QorTintedBox {
  Q_OBJECT
 public:
  WtrlLockedCard(const QString& title, const QString& body, QList<QWidget*> extras = {}, QWidget* parent = nullptr);
};

// What the WTRL fields of a squad form show.
struct WtrlFieldsValue {
  int gender = 2;  // 0 the women's leagues; any other value open
  std::optional<int> leagueCode;
  std::optional<QString> category;
  bool isDev = false;
  std::optional<int> divisionNo;

  bool operator==(const WtrlFieldsValue&) const = default;
};

// One choice in the WTRL fields: exactly one of the five is set.
struct WtrlFieldsChange {
  std::optional<int> gender;
  std::optional<int> league;
  std::optional<QString> category;
  std::optional<int> division;
  std::optional<bool> isDev;

  // `value` with the one changed field set.
  WtrlFieldsValue appliedTo(WtrlFieldsValue value) const;
  bool operator==(const WtrlFieldsChange&) const = default;
};

// The WTRL part of the squad forms: "Competition: ZRL" with the Open and
// Womens segments ("squad-gender-open", "squad-gender-womens"), the league
// drop-down ("squad-league": one entry per league option, its dot and
// "<code> <shade>"; nothing chosen when the current code is not an option),
// the category ("squad-category", A to D) and division ("squad-division", 1 to
// 5) drop-downs, the routes hint and the "Development division" check box
// ("squad-dev").
//
// It shows what its owner gives and keeps nothing: a choice calls `onChange`
// with the one field it changes, leaves the controls as they were, and the
// owner hands the new value back with setValue (never deletes the fields
// from inside the call: the control that reported is still in its signal).
class WtrlFields : public QWidget {
  Q_OBJECT
 public:
  WtrlFields(QList<ZrlSquadLeague> leagues, WtrlFieldsValue value, std::function<void(WtrlFieldsChange)> onChange,
             QWidget* parent = nullptr);

  void setValue(WtrlFieldsValue value);
  const WtrlFieldsValue& value() const { return value_; }

 private:
  void refresh();
  void refreshLeagueIcons();
  void emitChange(WtrlFieldsChange change);

  QList<ZrlSquadLeague> leagues_;
  WtrlFieldsValue value_;
  std::function<void(WtrlFieldsChange)> onChange_;
  QorChoiceChip* open_ = nullptr;
  QorChoiceChip* womens_ = nullptr;
  QComboBox* league_ = nullptr;
  QComboBox* category_ = nullptr;
  QComboBox* division_ = nullptr;
  QCheckBox* dev_ = nullptr;
};

}  // namespace qor
