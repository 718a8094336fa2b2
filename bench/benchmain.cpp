// velora_bench: Google Benchmark on a headless Qt application (offscreen unless a platform
// is chosen), so that fonts and images are those of a prompting session.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // A 1920 x 1080 desktop, so that the prompting view is 1922 x 1082.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QByteArray screen = QDir::tempPath().toLocal8Bit() + "/velora-bench-screen.json";
        QFile json(QString::fromLocal8Bit(screen));
        if (json.open(QIODevice::WriteOnly))
            json.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
                       R"("logicalDpi":96}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
