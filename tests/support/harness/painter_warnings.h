#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <csignal>

namespace qor::test {

// Records, while it lives, what Qt says about painters: a second painter on
// one device, a painter begun outside a paint event, a render through an
// inactive painter, unbalanced save and restore. Each such line is a picture
// drawn wrong or not at all, which no assertion on widgets sees. Every other
// message goes on to the handler that was installed before.
//
// With QOR_PAINTER_TRAP set, each recorded line also raises SIGTRAP, so that
// a run under gdb stops in the painter that said it.
class PainterWarnings {
 public:
  PainterWarnings() : previous_(qInstallMessageHandler(&PainterWarnings::handle)) { current() = this; }
  ~PainterWarnings() {
    qInstallMessageHandler(previous_);
    current() = nullptr;
  }
  PainterWarnings(const PainterWarnings&) = delete;
  PainterWarnings& operator=(const PainterWarnings&) = delete;

  // What is under way, written before each line heard from then on ("/home").
  void setContext(const QString& context) {
    const QMutexLocker lock(&mutex_);
    context_ = context;
  }
  // Each line once, as "context: message".
  QStringList heard() const {
    const QMutexLocker lock(&mutex_);
    return heard_;
  }
  void clear() {
    const QMutexLocker lock(&mutex_);
    heard_.clear();
  }

  static bool aboutPainters(const QString& message) {
    return message.startsWith(QLatin1String("QPainter")) || message.contains(QLatin1String("painter"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("paint device"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("Unbalanced save/restore"));
  }

 private:
  static PainterWarnings*& current() {
    static PainterWarnings* instance = nullptr;
    return instance;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    PainterWarnings* self = current();
    if (self && aboutPainters(message)) {
      {
        const QMutexLocker lock(&self->mutex_);
        const QString line = self->context_.isEmpty() ? message : self->context_ + QStringLiteral(": ") + message;
        if (!self->heard_.contains(line)) self->heard_ << line;
      }
      if (qEnvironmentVariableIsSet("QOR_PAINTER_TRAP")) std::raise(SIGTRAP);
    }
    if (self && self->previous_) self->previous_(type, context, message);
  }

  QtMessageHandler previous_;
  mutable QMutex mutex_;
  QString context_;
  QStringList heard_;
};

}  // namespace qor::test
