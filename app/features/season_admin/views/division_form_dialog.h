#pragma once

#include "app/features/season_admin/models/admin_division.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace qor {

// "Copied 1 division", "Copied 3 divisions (2 already there)": the answer of
// copying divisions from another season ("copied", "skipped"; 0 when missing).
QString copyDivisionsSummary(const QJsonObject& result);

// The readers of the division form. Each gives the value, or the message
// that stops the form ("Tier is a whole number").
namespace divisionform {
// A whole number that fits 32 bits, white space around it ignored.
std::variant<int, QString> reqInt(const QString& text, const QString& label);
// Empty gives none; else a finite whole or decimal number.
std::variant<std::optional<double>, QString> optNum(const QString& text, const QString& label);
// The text a number field starts with: "" for none, 150.0 as "150", 5.5 as "5.5".
QString t(std::optional<double> value);
}  // namespace divisionform

// The form's fields as texts, by key ("name", "tier", "promotion",
// "relegation", "rosterMin", "rosterMax", "riderMin", "riderMax", "teamMin",
// "teamMax", "cap", "prize").
using DivisionFormTexts = QHash<QString, QString>;
// The texts a division starts the form with.
DivisionFormTexts divisionFormTexts(const AdminDivision& division);
// Reads the texts in the form's order into a division with `id`: the
// division, or the first failing field's message.
std::variant<AdminDivision, QString> readDivisionForm(const DivisionFormTexts& texts, std::optional<QString> id);

// The form that adds or edits one division ("division-form"): twelve fields
// ("division-field-<key>") in six rows of two, the error line
// ("division-form-error"), "Cancel" ("division-form-cancel") and "Save"
// ("division-save"). Nothing is sent while a field fails; while the save
// runs the dialog is held and its fields and actions are disabled; a refused
// save keeps the form open with the friendly text and the values as typed.
// The client checks no ranges beyond what a number can hold: the league's
// rules (tier at least 1, min not above max) are the backend's to refuse.
class DivisionFormDialog {
 public:
  using Save = std::function<QCoro::Task<>(AdminDivision)>;
  // The saved division, or none when cancelled. A tap outside does not close
  // it. A save that lands after the layer was taken down still gives its
  // division, once it has ended.
  static QCoro::Task<std::optional<AdminDivision>> show(QWidget* context, AdminDivision division, Save save);
};

}  // namespace qor
