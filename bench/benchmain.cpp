// velora_bench: Google Benchmark on a headless Qt application (offscreen unless a platform
// is chosen), so that fonts and images are those of a prompting session.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>

namespace BenchMemory {
int probe(const QString &path);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--memory-probe") == 0)
        return BenchMemory::probe(QString::fromLocal8Bit(argv[2]));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
