// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit9.h"
#include "desktop/desktop.h"
#include "toolkit/application.h"

#include <utility>

const TProgramIdentity &lessonIdentity()
{
    static const TProgramIdentity identity{
        QStringLiteral("Буквоград"),
        QStringLiteral(BUKVOGRAD_APP_ID),
        // The 32-pixel icon as designed, and its drawing at 64 for denser screens.
        {QStringLiteral(":/images/MAINICON.rgba"), QStringLiteral(":/images/MAINICON-64.rgba")},
        QStringLiteral("MS Sans Serif"),
        11,
    };
    return identity;
}

void lessonInitialize()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    // Before Initialize: the messages Qt's start may cause name the program.
    Application->SetIdentity(lessonIdentity());
    Desktop::prepare(Application->Title.toUtf8());
    Application->Initialize();
    Desktop::attach([] { Application->Terminate(); });
}

int lessonMain()
{
    try {
        lessonInitialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(AboutBox);
        Application->CreateForm(Form9);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->CreateForm(Form5);
        Desktop::serveEarlySignals();
        Application->Run();
    } catch (const std::exception &e) {
        Application->ShowException(e);
    }
    return 0;
}
