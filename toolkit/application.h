// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;
class TForm;

// Who the program is, as the program hands it to the toolkit: the toolkit
// itself names no resource of any program.
struct TProgramIdentity {
    QString title;           // the caption of every message box
    QString desktopFileName; // the installed desktop entry, without ".desktop"
    QStringList iconFiles;   // the pictures of the windows' icon (Toolkit::readPicture)
    QString fontName;        // the default font of windows and message boxes
    int fontHeight = 0;      // its height in pixels
};

// The application object: one per process, owning every window created
// through it and what is known of them together. The program ends only by
// a terminate request.
class TApplication
{
public:
    TApplication();
    ~TApplication();

    // Creates the Qt application on first call; later calls do nothing.
    void Initialize();
    // Takes on the program's identity; what needs the Qt application is
    // applied once it exists.
    void SetIdentity(const TProgramIdentity &identity);
    // The command line that Qt is to read its own options from, before
    // Initialize(); argv must stay valid to the end of the process. Without
    // it Qt sees only the program's name.
    void SetArguments(int argc, char **argv);

    // Builds a window from its definition into ref, hidden; the first window
    // so created becomes the main window.
    template<class F>
    void CreateForm(F *&ref)
    {
        ref = nullptr;
        auto form = new F();
        ref = form;
        adopt(form, form);
    }

    // Shows the main window and dispatches events until a terminate request,
    // then destroys every window.
    void Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    TForm *MainForm() const { return m_mainForm; }
    // The design families that neither they nor their alternatives are
    // installed for, known once Initialize() has run: another family still
    // shows the lesson, only not all of it fits.
    const QStringList &MissingFonts() const { return m_missingFonts; }
    // Every window created through it, in creation order; the form class is
    // known where the forms are asked for.
    template<class Form = TForm>
    QList<Form *> Forms() const
    {
        QList<Form *> forms;
        for (QWidget *window : m_windows)
            forms.append(static_cast<Form *>(window));
        return forms;
    }

    QString Title;
    // Shown by the windows that carry an icon (not the dialogs) and through
    // them by the taskbar; Qt's application-wide icon stays unset, or every
    // dialog and message box would show it in its title bar.
    QIcon Icon;

private:
    // The application knows a form as the window Qt shows, and hands it on
    // as the form, whose class it needs to know nothing of.
    void adopt(TForm *form, QWidget *window);
    void applyIdentity();
    void destroyForms();

    QApplication *m_app = nullptr;
    QList<QWidget *> m_windows;
    TForm *m_mainForm = nullptr;
    TProgramIdentity m_identity;
    QStringList m_missingFonts;
    bool m_terminated = false;
};

extern TApplication *Application;
