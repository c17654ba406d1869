// A direct-message thread of 5 000 messages as the thread view paints it at
// 900 x 700: opening it (the rows of every held message and the first frame
// at the bottom), paging up (50 older messages above, the view kept at its
// distance from the bottom, and the frame) and a live insert (one row
// appended, the view at the bottom, the frame). Each must stay well inside
// a 16 ms frame.
#include "app/features/mail_dm/models/dm_message.h"
#include "app/features/mail_dm/views/dm_thread_rows.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMessages = 5000;
constexpr int kPage = 50;
const QSize kViewport(900, 700);
const QString kMe = QStringLiteral("60000000-0000-4000-8000-000000000001");

// Every field follows from the index alone, so separate calls join into one conversation:
// thread(5000, 1) yields m5000, sent 5000 minutes after the start, right behind the last message
// of thread(0, 5000).
QList<qor::DmMessage> thread(int first, int count) {
  QList<qor::DmMessage> out;
  const QDateTime start(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
  for (int i = first; i < first + count; ++i) {
    qor::DmMessage m;
    m.id = QStringLiteral("m%1").arg(i);
    m.conversationId = QStringLiteral("c");
    // Indexes divisible by 7 get the long body, so the rows mix text lengths instead of repeating
    // one.
    m.body = i % 7 == 0 ? QStringLiteral(
                              "A longer message about the stage plan, the climbs, the wind on the coast "
                              "and who rides for the sprint points at the end of number %1.")
                              .arg(i)
                        : QStringLiteral("Message %1").arg(i);
    m.createdAt = start.addSecs(60 * i);
    m.createdAtText = m.createdAt.toString(Qt::ISODateWithMs);
    // Odd indexes are sent by kMe, the id that the mine callback in look() compares with, so the
    // two senders alternate.
    m.sender.id = i % 2 ? kMe : QStringLiteral("other");
    m.sender.displayName = i % 2 ? QStringLiteral("Mara Lind") : QStringLiteral("Tomas Reyes");
    if (i % 11 == 0) m.reactions.insert(QStringLiteral("🔥"), {kMe});
    out.append(m);
  }
  return out;
}

qor::DmThreadRows::Look look() {
  qor::DmThreadRows::Look l;
  l.mine = [](const qor::DmMessage& m) { return m.sender.id == kMe; };
  l.standing = [](const QString&) { return qor::DmBubbleRow::Standing::stored; };
  l.myRiderId = kMe;
  return l;
}

struct Thread {
  // rows takes the addresses of model and list, so it is declared after both: members are built in
  // declaration order and destroyed in reverse, which ends rows first.
  Thread() : rows(&model, &list) {
    list.setModel(&model);
    list.setEstimatedRowHeight(64);
    list.resize(kViewport);
    list.show();
  }
  // The maximum is read at the time of the call, so this belongs after the sync that changes the
  // rows.
  void toBottom() { list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum()); }
  // Paints straight into the image, without waiting for the event loop to deliver a paint event.
  void frame() { list.viewport()->render(&image); }
  qor::ui::ListModel model;
  qor::ui::PaintedList list;
  qor::DmThreadRows rows;
  QImage image{kViewport, QImage::Format_ARGB32_Premultiplied};
};

void BM_DmThreadOpen(benchmark::State& state) {
  const QList<qor::DmMessage> messages = thread(0, kMessages);
  const qor::DmThreadRows::Look l = look();
  for (auto _ : state) {
    // Building and destroying the widget falls inside the measured time here.
    Thread t;
    t.rows.sync(messages, l);
    t.toBottom();
    t.frame();
    benchmark::DoNotOptimize(t.image.constBits());
  }
}

void BM_DmThreadPageUp(benchmark::State& state) {
  const QList<qor::DmMessage> all = thread(0, kMessages + kPage);
  // Drops the oldest 50 of 5050, leaving m50 to m5049; syncing the full list later puts m0 to m49
  // above them.
  const QList<qor::DmMessage> newest = all.mid(kPage);
  const qor::DmThreadRows::Look l = look();
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh thread for each pass, since the older page can be added only once; the heap
    // allocation lets its destruction happen while timing is paused.
    auto t = std::make_unique<Thread>();
    t->rows.sync(newest, l);
    t->toBottom();
    t->frame();
    state.ResumeTiming();
    t->rows.sync(all, l);
    t->frame();
    benchmark::DoNotOptimize(t->image.constBits());
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
}

void BM_DmThreadLiveInsert(benchmark::State& state) {
  QList<qor::DmMessage> messages = thread(0, kMessages);
  const qor::DmThreadRows::Look l = look();
  Thread t;
  t.rows.sync(messages, l);
  t.toBottom();
  t.frame();
  int next = kMessages;
  for (auto _ : state) {
    // The thread is shared by all passes and grows by one each time, so later passes sync slightly
    // more than 5000 messages.
    messages.append(thread(next++, 1));
    t.rows.sync(messages, l);
    t.toBottom();
    t.frame();
    benchmark::DoNotOptimize(t.image.constBits());
  }
}

}  // namespace

BENCHMARK(BM_DmThreadOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DmThreadPageUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DmThreadLiveInsert)->Unit(benchmark::kMillisecond);
