#pragma once

#include <QObject>

#include <utility>

namespace qor {

// Observable state: a current value somewhere plus a changed() signal.
class Notifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void notify() { Q_EMIT changed(); }

 Q_SIGNALS:
  void changed();
};

// Holds a value and emits changed() only when the value really changes.
template <class T>
class ValueNotifier : public Notifier {
 public:
  explicit ValueNotifier(T initial = T{}, QObject* parent = nullptr) : Notifier(parent), value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void setValue(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    notify();
  }

 private:
  T value_;
};

}  // namespace qor
