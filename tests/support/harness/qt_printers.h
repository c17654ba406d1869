/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stay in the global
 * namespace beside the Qt types they print.
 */
#pragma once

// Readable GoogleTest output for Qt value types.
#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[';
  // The list {"a", "b"} prints as ["a", "b"], an empty one as [].
  for (int i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
  *os << ']';
}
inline void PrintTo(const QUrl& u, std::ostream* os) {
  *os << u.toString().toStdString();
}
