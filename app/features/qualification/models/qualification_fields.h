#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The lenient readers of the qualification answers: a field that is missing
// or of another JSON type reads as its default, numbers of any JSON form are
// cut toward zero into whole numbers (saturating at the int range).
namespace qor::qualfields {

std::optional<int> optWhole(const QJsonValue& value);
int whole(const QJsonValue& value, int fallback);
std::optional<QString> text(const QJsonValue& value);
// The text form of every element of a list (texts as they are, numbers and
// flags as written, anything else as compact JSON); empty when not a list.
QStringList textList(const QJsonValue& value);

}  // namespace qor::qualfields
