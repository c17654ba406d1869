#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The enumerations of a team identity and its crest travel in JSON by their
// member names. Each one declares its names once (EnumNames<E>); these
// helpers read, write and list members from that one table, so a reader
// never drifts from its writer.
namespace qor {

template <class E>
struct EnumNames;  // specialised: static constexpr const char* type; static constexpr std::array<const char16_t*, N> names

// The member's stored name.
template <class E>
QString enumName(E v) {
  return QString::fromUtf16(EnumNames<E>::names[static_cast<std::size_t>(v)]);
}

// "Type.member", the form that log lines show.
template <class E>
QString enumText(E v) {
  return QString::fromLatin1(EnumNames<E>::type) + u'.' + enumName(v);
}

// Every member in declaration order (a new list each call).
template <class E>
QList<E> enumMembers() {
  QList<E> out;
  for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i) out.append(static_cast<E>(i));
  return out;
}

// The first of `members` whose name equals the value, when the value is a
// text; none otherwise (names are case-sensitive). The one lenient reader of
// every enumeration in the identity and crest JSON.
template <class E>
std::optional<E> enumByName(const QList<E>& members, const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString();
  for (E m : members)
    if (text == QStringView(EnumNames<E>::names[static_cast<std::size_t>(m)])) return m;
  return std::nullopt;
}

template <class E>
std::optional<E> enumByName(const QJsonValue& value) {
  return enumByName(enumMembers<E>(), value);
}

}  // namespace qor
