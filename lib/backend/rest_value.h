#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <concepts>
#include <cstddef>
#include <initializer_list>

namespace qor::backend {

// A value compared against a column in a REST filter, held as the text that
// goes on the wire: text as is, true/false, numbers in their shortest exact
// form, null, UUIDs without braces, times as UTC ISO-8601 with milliseconds,
// JSON arrays and objects as compact JSON.
class RestValue {
 public:
  RestValue(const QString& text) : text_(text) {}
  RestValue(const char* text) : text_(QString::fromUtf8(text)) {}
  RestValue(QStringView text) : text_(text.toString()) {}
  RestValue(QLatin1StringView text) : text_(text) {}
  RestValue(std::nullptr_t) : text_(QStringLiteral("null")) {}
  RestValue(bool value) : text_(value ? QStringLiteral("true") : QStringLiteral("false")) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
           !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>) RestValue(T value)
      : text_(QString::number(value)) {}
  template <std::floating_point T>
  RestValue(T value) : text_(numberText(static_cast<double>(value))) {}
  RestValue(const QUuid& id) : text_(id.toString(QUuid::WithoutBraces)) {}
  RestValue(const QDateTime& time) : text_(time.toUTC().toString(Qt::ISODateWithMs)) {}
  RestValue(const QJsonValue& value);
  RestValue(QJsonValueConstRef value) : RestValue(QJsonValue(value)) {}

  const QString& text() const { return text_; }
  bool operator==(const RestValue&) const = default;

 private:
  static QString numberText(double value);
  QString text_;
};

// The values of an in(...) filter; built from a braced list, a list of texts,
// a list of numbers or a list of values.
class RestValues {
 public:
  RestValues() = default;
  RestValues(std::initializer_list<RestValue> values) : values_(values) {}
  RestValues(QList<RestValue> values) : values_(std::move(values)) {}
  RestValues(const QStringList& values);
  RestValues(const QList<int>& values);
  RestValues(const QList<qint64>& values);

  const QList<RestValue>& values() const { return values_; }

 private:
  QList<RestValue> values_;
};

// A value as it stands inside an in(...) list or an or(...)/and(...) tree:
// wrapped in double quotes, with " and \ escaped, when it holds a character
// the list grammar reads (, . : ( ) " \ { }), white space, or nothing at all.
QString quoteListValue(const QString& value);

// User text made literal for a like/ilike pattern: %, _, * (which the REST
// interface also reads as %) and \ are escaped with a backslash. Wrap the
// result in your own wildcards: "%" + escapeLikePattern(query) + "%".
QString escapeLikePattern(QString userText);

}  // namespace qor::backend
