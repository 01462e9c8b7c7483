// Time to find the code page of 64 KB (all the detector looks at) of Russian text, in each
// of the five single-byte code pages and in UTF-8 (6).
#include "codepage/cp1251.h"
#include "codepage/detector.h"
#include "codepage/tconv.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// Ordinary Russian prose, repeated to the length the detector reads.
QByteArray RussianText(qsizetype size, bool utf8) {
    const QString paragraph = QString::fromUtf8(
        "Осенью в нашем городе часто идут дожди, и тогда улицы пустеют. Старый библиотекарь "
        "каждое утро открывает читальный зал ровно в девять часов, ставит чайник и раскладывает "
        "на столах свежие газеты. Посетителей немного: студенты, которые готовятся к экзаменам, "
        "пенсионеры, любящие журналы о садоводстве, и мальчик Петя, читающий всё подряд - от "
        "приключений капитана Немо до справочника по химии. Ещё он записывает в тетрадь "
        "незнакомые слова, чтобы потом спросить их значение.\r\n");
    QByteArray once;
    if (utf8) once = paragraph.toUtf8();
    else cp1251::AppendEncoded(once, paragraph.constData(), paragraph.size());
    QByteArray text;
    while (text.size() < size) text += once;
    text.truncate(size);
    return text;
}

void Detect64K(benchmark::State& state) {
    const int code = int(state.range(0));
    QByteArray bytes = RussianText(detector::kDetectLimit, code == rcUtf8);
    if (ByteConverter write = WritingConverter(code, false))
        write(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    for (auto _ : state) {
        const detector::Detection found = detector::DetectCodePage(bytes);
        benchmark::DoNotOptimize(found.ranked.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(detector::DetectCodePage(bytes).best() == code ? "found" : "MISSED");
}

BENCHMARK(Detect64K)->DenseRange(0, 4)->Arg(rcUtf8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
