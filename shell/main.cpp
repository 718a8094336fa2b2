#include "rvstartup.h"
#include "rvui.h"

#include <QApplication>
#include <QFile>

#ifdef __GLIBC__
#    include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // Line images are built and their scratch images freed on the line-builder threads. glibc
    // would raise its mmap threshold past their size and keep what they free in each thread's
    // own heap (about 10 MB at the peak of a long script); a fixed threshold gives it back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    QApplication app(argc, argv);

    // The toolkit has taken its own options out of argc and argv; the rest are ours.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));

    RvUI window;
    openStartupArgument(&window, arguments);
    window.show();
    raiseSplashWindows();
    closeEditorsAndQuitOnClose(&window);
    return app.exec();
}
