#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

class QorCollapsibleSection;

// What a form hands its action: text values by key, in the order they were added.
class AssistValues {
 public:
  void set(const QString& key, const QString& value);
  bool contains(const QString& key) const { return values_.contains(key); }
  QString value(const QString& key) const { return values_.value(key); }
  const QStringList& keys() const { return keys_; }
  bool isEmpty() const { return keys_.isEmpty(); }
  bool operator==(const AssistValues& other) const = default;

 private:
  QStringList keys_;
  QHash<QString, QString> values_;
};

// One text field of a form.
struct AssistField {
  QString key;
  QString label;
  QJsonValue initial = QJsonValue::Null;  // none, a text, a number or a boolean
  int lines = 1;
  bool numeric = false;
  bool sendAlways = false;
};

// A form's description: its fields, chip choices, switches, an optional
// extra component and the buttons. It knows nothing of the backend.
struct AssistFormSpec {
  QString actionKey;
  QString title;
  QString subtitle;
  QList<AssistField> fields;
  QList<QPair<QString, QStringList>> choices;  // key, options in order
  QHash<QString, QString> choiceDefaults;
  QSet<QString> alwaysSentChoices;
  QList<QPair<QString, QString>> switches;  // key, label in order
  QHash<QString, bool> switchDefaults;
  // Builds the extra component; it reports its values through the callback.
  std::function<QWidget*(std::function<void(AssistValues)>)> extra;
  QString runLabel = QStringLiteral("Do it");
  bool noCheck = false;
  // The run button is offered but disabled (an action this admin may not take).
  bool runDisabled = false;
  // Checks the values before any run: a text is shown under the form
  // ["assist-<key>-error"] and nothing runs.
  std::function<std::optional<QString>(const AssistValues&)> validate;
  // Takes the values and the dry-run flag; done when the action has ended.
  std::function<QCoro::Task<>(AssistValues values, bool dryRun)> onRun;
};

// How a choice key or option reads: "Yes"/"No", the few known captions,
// the team role labels, else the key with a capital first letter.
QString assistLabel(const QString& key);

// An action of the assist view as a collapsible section (closed at first,
// its subtitle always shown) ["assist-action-<key>"]: the fields
// ["assist-<key>-<field>"], the extra component, the chips
// ["assist-<key>-<choice>-<option>"], the switches ["assist-<key>-<switch>"],
// "Check first" ["assist-check-<key>"] and the run button ["assist-run-<key>"].
// Both buttons are off while the action runs: one run at a time.
class AssistActionForm : public QWidget {
  Q_OBJECT
 public:
  explicit AssistActionForm(AssistFormSpec spec, QWidget* parent = nullptr);

  // What the form sends now: a field unless it still reads its initial
  // value (trimmed; always when sendAlways), a choice once touched or always
  // sent, each touched switch in touch order, then the extra values over all.
  AssistValues values() const;
  bool busy() const { return busy_; }
  const QString& actionKey() const { return spec_.actionKey; }
  QorCollapsibleSection* section() const { return section_; }
  // Runs the action as its buttons do (nothing while one run is under way).
  QCoro::Task<> go(bool dryRun);

 private:
  QWidget* buildBody();
  void refreshButtons();
  void chooseChip(const QString& key, const QString& option);

  AssistFormSpec spec_;
  QHash<QString, QString> texts_;
  QHash<QString, QString> choice_;
  QHash<QString, bool> switches_;
  QStringList touchedChoices_;
  QStringList touchedSwitches_;
  AssistValues extra_;
  bool busy_ = false;
  QorCollapsibleSection* section_;
  QList<QPointer<QPushButton>> buttons_;
  QPointer<QLabel> error_;
  QHash<QString, QList<QPointer<QWidget>>> chips_;
};

}  // namespace qor
