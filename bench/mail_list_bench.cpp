// The mail list with 5 000 mails as the mail screen paints it: building the
// rows (day groups and row objects) and the first frame, one frame after
// scrolling one page, and filtering the rows to one category tab and
// rebuilding. Each must stay well inside a 16 ms frame.
//
// "Load more" in a mailbox of 50 000: a page of 50 added to the list in
// place with its frame (the screen's way), next to building a new list of
// every loaded row and its first frame (the way it went before), after ten
// pages; and a scrolled frame of the list after ten Load more (under 8 ms).
#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMails = 5000;
constexpr int kMailbox = 50000;
constexpr int kPageSize = 50;
const QSize kViewport(392, 800);

QList<qor::MailListItem> mails(int count = kMails) {
  static QHash<int, QList<qor::MailListItem>> made;
  if (const auto it = made.constFind(count); it != made.constEnd()) return *it;
  const QList<qor::MailListItem> rows = [count] {
    const char* tags[] = {"offer", "result", "debrief", "league", "renewal", "briefing", "finance"};
    const QDateTime newest(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    QList<qor::MailListItem> out;
    for (int i = 0; i < count; ++i) {
      QJsonObject row{
          {"kind", "mail"},
          {"case_key", QStringLiteral("mail:%1").arg(i)},
          {"category", tags[i % 7]},
          {"kind_tag", tags[i % 7]},
          {"sender", QJsonObject{{"kind", "club"}, {"id", "c1"}, {"name", "Ridge Runners"}, {"tag", "RDG"}}},
          {"subject", QStringLiteral("Mail number %1 about the next stage").arg(i)},
          {"preview", "A short preview of the mail body"},
          {"event_at", newest.addSecs(-600 * i).toString(Qt::ISODate)},
          {"unread", i % 3 == 0},
          {"starred", i % 50 == 0},
          {"labels", i % 11 == 0 ? QJsonArray{"l1"} : QJsonArray{}}};
      out << qor::MailListItem::fromRow(row);
    }
    return out;
  }();
  made.insert(count, rows);
  return rows;
}

// What the screen's list build does: a day caption whenever the day changes, then the row.
std::vector<qor::ui::ListModel::RowPtr> rowsOf(const QList<qor::MailListItem>& rows, QString& group) {
  std::vector<qor::ui::ListModel::RowPtr> out;
  out.reserve(size_t(rows.size()) + 200);
  static const QHash<QString, QString> names{{"l1", "Scouting"}};
  for (const qor::MailListItem& item : rows) {
    const QString g = qor::mailDayGroup(item.eventAt);
    if (g != group) {
      group = g;
      out.push_back(std::make_unique<qor::MailSectionRow>(g, QStringLiteral("mail-group-") + g));
    }
    out.push_back(std::make_unique<qor::MailRowItem>(item, false, true, names));
  }
  return out;
}

void build(qor::ui::ListModel& model, const QList<qor::MailListItem>& rows) {
  QString group;
  model.setRows(rowsOf(rows, group));
}

// Adds a page after the rows: at once where the model can, else row by row.
template <class Model>
auto appendPage(Model& model, std::vector<qor::ui::ListModel::RowPtr> rows, int)
    -> decltype(model.appendRows(std::move(rows))) {
  model.appendRows(std::move(rows));
}
template <class Model>
void appendPage(Model& model, std::vector<qor::ui::ListModel::RowPtr> rows, long) {
  for (auto& row : rows) model.append(std::move(row));
}

struct Screen {
  Screen() {
    list.setModel(&model);
    list.resize(kViewport);
    list.show();
  }
  void frame() { list.viewport()->render(&image); }
  qor::ui::ListModel model;
  qor::ui::PaintedList list;
  QImage image{kViewport, QImage::Format_ARGB32_Premultiplied};
};

void BM_MailListBuild(benchmark::State& state) {
  const QList<qor::MailListItem> rows = mails();
  for (auto _ : state) {
    Screen s;
    build(s.model, rows);
    s.frame();
    benchmark::DoNotOptimize(s.image.constBits());
  }
}

void BM_MailListScrollPage(benchmark::State& state) {
  Screen s;
  build(s.model, mails());
  s.frame();
  int value = 0;
  const int page = kViewport.height();
  for (auto _ : state) {
    value = (value + page) % std::max(1, s.list.verticalScrollBar()->maximum() - page);
    s.list.verticalScrollBar()->setValue(value);
    s.frame();
    benchmark::DoNotOptimize(s.image.constBits());
  }
}

void BM_MailListFilter(benchmark::State& state) {
  Screen s;
  const QList<qor::MailListItem> rows = mails();
  build(s.model, rows);
  s.frame();
  const qor::MailCategory tabs[] = {qor::MailCategory::contracts, qor::MailCategory::results, qor::MailCategory::team};
  int i = 0;
  for (auto _ : state) {
    const qor::MailCategory tab = tabs[i++ % 3];
    QList<qor::MailListItem> kept;
    for (const qor::MailListItem& r : rows)
      if (r.mailCategory() == tab) kept << r;
    build(s.model, kept);
    s.frame();
    benchmark::DoNotOptimize(s.image.constBits());
  }
}

// Ten Load more (the time is for all ten), each a page added in place with its frame.
void BM_MailLoadMoreInPlace(benchmark::State& state) {
  const QList<qor::MailListItem> box = mails(kMailbox);
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Screen>();
    QString group;
    s->model.setRows(rowsOf(box.mid(0, kPageSize), group));
    s->frame();
    state.ResumeTiming();
    for (int page = 1; page <= 10; ++page) {
      appendPage(s->model, rowsOf(box.mid(page * kPageSize, kPageSize), group), 0);
      s->frame();
    }
    benchmark::DoNotOptimize(s->image.constBits());
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}

// The same ten Load more, each building a new list of every loaded row and its first frame.
void BM_MailLoadMoreRebuilt(benchmark::State& state) {
  const QList<qor::MailListItem> box = mails(kMailbox);
  for (auto _ : state) {
    for (int page = 1; page <= 10; ++page) {
      auto s = std::make_unique<Screen>();
      build(s->model, box.mid(0, (page + 1) * kPageSize));
      s->frame();
      benchmark::DoNotOptimize(s->image.constBits());
      state.PauseTiming();
      s.reset();
      state.ResumeTiming();
    }
  }
}

// A frame of the list after ten Load more, scrolling a page at a time.
void BM_MailFrameAfterTenLoadMore(benchmark::State& state) {
  const QList<qor::MailListItem> box = mails(kMailbox);
  Screen s;
  QString group;
  s.model.setRows(rowsOf(box.mid(0, kPageSize), group));
  s.frame();
  for (int page = 1; page <= 10; ++page) {
    appendPage(s.model, rowsOf(box.mid(page * kPageSize, kPageSize), group), 0);
    s.frame();
  }
  int value = 0;
  const int step = kViewport.height();
  for (auto _ : state) {
    value = (value + step) % std::max(1, s.list.verticalScrollBar()->maximum() - step);
    s.list.verticalScrollBar()->setValue(value);
    s.frame();
    benchmark::DoNotOptimize(s.image.constBits());
  }
  state.counters["rows"] = s.model.count();
}

}  // namespace

BENCHMARK(BM_MailLoadMoreInPlace)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MailLoadMoreRebuilt)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MailFrameAfterTenLoadMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MailListBuild)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MailListScrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MailListFilter)->Unit(benchmark::kMillisecond);
