// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"
#include "forms/quizform.h"
#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/menus.h"
#include "toolkit/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The three messages of the lesson, by the names of their pictures.
const struct {
    const char *name;
    QStringView text;
} messages[] = {
    {"message-accepted", Quiz::acceptedMessage},
    {"message-retry", Quiz::retryMessage},
    {"message-goodbye", Quiz::goodbyeMessage},
};

// Lets a window just shown lay itself out and polish, as it would on screen.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The window as a pupil sees it inside its frame, client area and menu bar,
// drawn as on a screen of this process's scale.
bool save(QWidget *window, const QDir &out, const QString &name)
{
    const qreal scale = window->devicePixelRatio();
    QImage image(window->size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(window->palette().color(QPalette::Window));
    window->render(&image);
    const QString file = out.filePath(scale == 1 ? name + u".png"_s : name + u"@%1x.png"_s.arg(scale));
    if (!image.save(file, "PNG", 0)) {
        std::fprintf(stderr, "bukvograd-preview: cannot write %s\n", qPrintable(QDir::toNativeSeparators(file)));
        return false;
    }
    return true;
}

bool renderAll(const QDir &out)
{
    for (TForm *form : Application->Forms()) {
        if (form != Application->MainForm())
            form->Show();
        settle();
        const bool saved = save(form, out, form->objectName());
        if (form != Application->MainForm())
            form->Hide();
        if (!saved)
            return false;
        // The window with its menu bar in menu mode too, as after a tap of Alt.
        if (auto menu = form->findChild<TMainMenu *>(); menu && form->isVisible()) {
            menu->ToggleMenuMode();
            settle();
            const bool inMenuMode = menu->InMenuMode();
            const bool savedInMenuMode = inMenuMode && save(form, out, form->objectName() + u"-menumode"_s);
            menu->ToggleMenuMode();
            settle();
            if (!savedInMenuMode) {
                if (!inMenuMode)
                    std::fprintf(stderr, "bukvograd-preview: %s: no menu mode\n", qPrintable(form->objectName()));
                return false;
            }
        }
    }
    for (const auto &m : messages) {
        const std::unique_ptr<QMessageBox> box = Toolkit::createMessageBox(QMessageBox::NoIcon, m.text.toString());
        box->show();
        settle();
        const bool saved = save(box.get(), out, QString::fromLatin1(m.name));
        box->hide();
        if (!saved)
            return false;
    }
    return true;
}

// The offscreen platform's notes on what it cannot do for a window manager
// mean nothing for pictures.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"This plugin does not support"_s) || message.startsWith(u"QStandardPaths: "_s))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The program's own start-up, with the pictures taken once the intro shows.
int picturesAt(int scale, const QDir &out)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    // A screen of a desktop's size at either scale: a message box wraps its
    // text by the screen's width.
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(QStringLiteral(R"({"screens": [{"name": "preview", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                      .arg(1280 * scale).arg(1024 * scale).toUtf8());
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    qInstallMessageHandler(quietOffscreen);
    lessonInitialize();
    bool ok = false;
    QTimer::singleShot(0, [&] {
        ok = renderAll(out);
        Application->Terminate();
    });
    lessonMain();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bukvograd-preview OUTPUT-FOLDER\n"
                             "Writes each window and message of the lesson as NAME.png and NAME@2x.png.\n");
        return 2;
    }
    // No display is needed, and the pictures are the same whoever makes them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *name : {"QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
        qunsetenv(name);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "bukvograd-preview: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    // A process has one scale, fixed when its application starts: the pictures
    // at twice the scale come from a process of their own, drawn as on such a
    // screen rather than enlarged.
    std::fflush(nullptr);
    const pid_t twice = fork();
    if (twice < 0) {
        std::perror("bukvograd-preview: fork");
        return 1;
    }
    if (twice == 0)
        std::exit(picturesAt(2, out));
    const int once = picturesAt(1, out);
    int status = 0;
    if (waitpid(twice, &status, 0) != twice)
        return 1;
    return once == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
