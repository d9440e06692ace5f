// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/messagebox.h"

#include "toolkit/application.h"
#include "toolkit/pictures.h"
#include "toolkit/placement.h"
#include "toolkit/windowmanager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    // Sized by now, and not yet mapped: the whole box, frame included, goes
    // to the middle of the screen before it is seen.
    void showEvent(QShowEvent *event) override
    {
        // Qt sizes the box to its text here, wrapping a long one at a width
        // that fits the screen.
        QMessageBox::showEvent(event);
        Toolkit::windowManager().withoutWindowMenuButton(this);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            Toolkit::placeCentred(this, screen->geometry());
    }
};

void runBox(QMessageBox::Icon icon, const QString &text)
{
    // After a terminate request no window comes up any more.
    if (Application->Terminated())
        return;
    const std::unique_ptr<QMessageBox> box = Toolkit::createMessageBox(icon, text);
    box->exec();
}

} // namespace

namespace Toolkit {

std::unique_ptr<QMessageBox> createMessageBox(QMessageBox::Icon icon, const QString &text)
{
    auto box = std::make_unique<CentredMessageBox>();
    box->setIcon(icon);
    box->setWindowTitle(Application->Title);
    box->setWindowIcon(Toolkit::blankIcon());
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    // Qt's box is an alert already. Orca 43 speaks an alert's name and then
    // its labels; Orca 48 speaks only labels of three words or more, and a
    // message may have two ("Подумайте еше."). In the name, the text is
    // heard by both, and Orca 43 leaves out the label the name holds. A
    // description would be spoken again after them.
    box->setAccessibleName(Application->Title + QStringLiteral(". ") + text);
    // Wide enough for its caption beside the title-bar buttons (a short
    // message would otherwise cut the application title). The width is the
    // buttons' row's: a minimum on the text would stop Qt wrapping it.
    if (auto buttons = box->findChild<QWidget *>(QStringLiteral("qt_msgbox_buttonbox"))) {
        // The window manager's caption font may be half as wide again as ours.
        const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) * 3 / 2;
        constexpr int titleBarButtons = 120;
        buttons->setMinimumWidth(caption + titleBarButtons);
    }
    // A title bar with the close button alone, as a message box has.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowCloseButtonHint);
    QPushButton *ok = box->addButton(QMessageBox::Ok);
    ok->setIcon(QIcon());
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

} // namespace Toolkit

void ShowMessage(const QString &message)
{
    runBox(QMessageBox::NoIcon, message);
}

void ShowException(const std::exception &e)
{
    Application->Initialize();
    runBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
}
