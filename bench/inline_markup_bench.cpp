// The light mark-up parser on long notes of the shapes that made it search the
// rest of the text again for every span: 600 000 characters of "**a", of "["
// before one link, and of backticks that never close. Each parse must stay
// linear in the text (a few milliseconds here, not seconds).
#include "app/core/widgets/inline_markup.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kLength = 600'000;

QString repeatedTo(const QString& unit) {
  return unit.repeated(kLength / unit.size());
}

void parse(benchmark::State& state, const QString& text) {
  for (auto _ : state) benchmark::DoNotOptimize(qor::parseInlineMarkup(text));
  state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}

void BM_InlineMarkup_RepeatedBoldStarts(benchmark::State& state) {
  parse(state, repeatedTo(QStringLiteral("**a")));
}
BENCHMARK(BM_InlineMarkup_RepeatedBoldStarts)->Unit(benchmark::kMillisecond);

void BM_InlineMarkup_OpenBrackets(benchmark::State& state) {
  parse(state, QString(kLength - 15, u'[') + QStringLiteral("](https://x.io)"));
}
BENCHMARK(BM_InlineMarkup_OpenBrackets)->Unit(benchmark::kMillisecond);

void BM_InlineMarkup_UnclosedTicks(benchmark::State& state) {
  parse(state, repeatedTo(QStringLiteral("`a*b")));
}
BENCHMARK(BM_InlineMarkup_UnclosedTicks)->Unit(benchmark::kMillisecond);

void BM_InlineMarkup_EverydayNote(benchmark::State& state) {
  parse(state, repeatedTo(QStringLiteral("Attack on **Epic KOM** with #sprint and @anna_b, then `regroup`. ")));
}
BENCHMARK(BM_InlineMarkup_EverydayNote)->Unit(benchmark::kMillisecond);

}  // namespace
