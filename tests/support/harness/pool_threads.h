#pragma once

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThreadPool>

namespace qor::test {

// Whether a piece of painting handed work to Qt's raster engine's thread
// pool (the global one in this Qt). `PoolThreads::started()` is read after
// the painting: the pool first lets go of the threads it has, so work handed
// to it starts a new one, seen as a pooled thread the process did not have.
class PoolThreads {
 public:
  PoolThreads() {
    QThreadPool::globalInstance()->waitForDone();  // also lets its threads go
    before_ = pooled();
  }
  // The system lists a process's threads with their names (Linux).
  static bool listed() { return QDir(QStringLiteral("/proc/self/task")).exists(); }
  bool started() const { return !(pooled() - before_).isEmpty(); }

 private:
  // The ids of the threads Qt's pools run ("Thread (pooled)").
  static QSet<QString> pooled() {
    QSet<QString> ids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
      if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed().startsWith("Thread (pooled")) ids.insert(id);
    }
    return ids;
  }
  QSet<QString> before_;
};

}  // namespace qor::test
