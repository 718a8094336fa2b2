#include "rvstartup.h"
#include "rvui.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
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
