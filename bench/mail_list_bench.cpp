// The mail list with 5 000 mails as the mail screen paints it: building the
// rows (day groups and row objects) and the first frame, one frame after
// scrolling one page, and filtering the rows to one category tab and
// rebuilding. Each must stay well inside a 16 ms frame.
#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/widgets/mail_list_rows.h"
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
const QSize kViewport(392, 800);

QList<qor::MailListItem> mails() {
  static const QList<qor::MailListItem> rows = [] {
    const char* tags[] = {"offer", "result", "debrief", "league", "renewal", "briefing", "finance"};
    const QDateTime newest(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    QList<qor::MailListItem> out;
    for (int i = 0; i < kMails; ++i) {
      QJsonObject row{{"kind", "mail"},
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
  return rows;
}

// What the screen's list build does: a day caption whenever the day changes, then the row.
void build(qor::ui::ListModel& model, const QList<qor::MailListItem>& rows) {
  std::vector<qor::ui::ListModel::RowPtr> out;
  out.reserve(size_t(rows.size()) + 200);
  QHash<QString, QString> names{{"l1", "Scouting"}};
  QString group;
  for (const qor::MailListItem& item : rows) {
    const QString g = qor::mailDayGroup(item.eventAt);
    if (g != group) {
      group = g;
      out.push_back(std::make_unique<qor::MailSectionRow>(g, QStringLiteral("mail-group-") + g));
    }
    out.push_back(std::make_unique<qor::MailRowItem>(item, false, true, names));
  }
  model.setRows(std::move(out));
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

}  // namespace

BENCHMARK(BM_MailListBuild)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MailListScrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MailListFilter)->Unit(benchmark::kMillisecond);
