// Runs one of the program's writers once, for tst_savefaults, which starts it as an ordinary
// user, under a file-size limit or kills it half-way:
//
//   savewriter <writer> <target> <new content file> [file-size limit in bytes]
//
// writer is "editor save", "editor save as", "queue save" or "paste"; the paste writes the
// scratch script under the working directory, which must then be the target. The new content
// file holds the text to save (for the queue save, the queue, one path per line). Prints
// "started" once the write is about to begin, then the text of every message box shown, one
// line each ("message: ..."), and ends with status 0.
#include "rvedit.h"
#include "rvlinefile.h"
#include "rvscriptarea.h"
#include "rvui.h"
#include "shellfixture.h"

#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>

namespace {

void report(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        report("usage: savewriter <writer> <target> <new content file> [file-size limit]");
        return 2;
    }
    const QString writer = args.at(1);
    const QString target = args.at(2);
    QByteArray content;
    if (!readScriptBytes(args.at(3), &content)) {
        report("cannot read the new content");
        return 2;
    }

    // Every dialog is answered: the queue's save dialog with the target, its overwrite
    // question with Yes, any other box with its own button, after its text is reported. The
    // save dialog is answered from the event loop, so that this driver sees its question too.
    ModalDriver driver;
    driver.setFallback([target](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->selectFile(target);
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog *>(dialog)->accept(); });
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            report("unexpected " + QByteArray(modal->metaObject()->className()));
            ModalDriver::dismiss(modal);
            return;
        }
        if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
            yes->click();
            return;
        }
        report("message: " + box->text().toUtf8());
        box->accept();
    });

    RvUI *window = nullptr;
    RvEdit *editor = nullptr;
    if (writer == u"editor save") {
        editor = new RvEdit(target);
        editor->findChild<RvScriptArea *>()->setScriptText(QString::fromUtf8(content));
    } else if (writer == u"editor save as") {
        editor = new RvEdit(QString());
        editor->findChild<RvScriptArea *>()->setScriptText(QString::fromUtf8(content));
    } else if (writer == u"queue save" || writer == u"paste") {
        window = ShellFixture::makeWindow();
        if (writer == u"paste")
            QApplication::clipboard()->setText(QString::fromUtf8(content));
        else
            window->luLoad(args.at(3));
    } else {
        report("unknown writer");
        return 2;
    }

    // The limit comes last, so that only the save meets it, as on a disk that is full.
    if (args.size() > 4) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(args.at(4).toLongLong());
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            report("cannot limit the file size");
            return 2;
        }
    }

    report("started");
    if (writer == u"editor save") {
        editor->saveFile();
    } else if (writer == u"editor save as") {
        editor->saveFileAs(target);
    } else if (writer == u"paste") {
        window->luPaste();
    } else {
        window->luSave();
    }
    delete editor;
    ShellFixture::closeAll();
    return 0;
}
