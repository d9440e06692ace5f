// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/exception.h"
#include "toolkit/forms.h"
#include "ui_MissingHandlerForm.h"
#include "ui_TestForm.h"
#include "ui_UnknownEventForm.h"
#include "ui_WrongSignatureForm.h"

// Small windows built from the fixture definitions, to see the toolkit's
// loading and event binding at work apart from the lesson's windows.
class TTestForm : public TForm, public Ui::TTestForm
{
    Q_OBJECT

public:
    explicit TTestForm(QWidget *parent = nullptr)
        : TForm(parent)
    {
        setupUi(this);
        Loaded();
    }

    QStringList calls;
    QList<QChar> keys;
    TCloseAction closeAction = caHide;

public slots:
    void FormClick(TObject *Sender) { calls << QStringLiteral("FormClick:") + Sender->objectName(); }
    void FormKeyPress(TObject *, QChar &Key) { keys << Key; }
    void FormClose(TObject *, TCloseAction &Action)
    {
        calls << QStringLiteral("FormClose");
        Action = closeAction;
    }
    void Button1Click(TObject *Sender)
    {
        calls << QStringLiteral("Button1Click:") + Sender->objectName();
        throw Exception(QStringLiteral("Сбой в обработчике"));
    }
    // Named by no definition, so never called.
    void Unbound(TObject *) { calls << QStringLiteral("Unbound"); }
};

// Handlers that a form inherits from a class between it and TForm are bound;
// a name that the form's own class defines again is bound to its own.
class TInheritedHandlersBase : public TForm
{
    Q_OBJECT

public:
    using TForm::TForm;

    QStringList calls;

public slots:
    void FormClick(TObject *) { calls << QStringLiteral("base FormClick"); }
    void FormClose(TObject *, TCloseAction &) { calls << QStringLiteral("base FormClose"); }
};

class TInheritedHandlersForm : public TInheritedHandlersBase, public Ui::TTestForm
{
    Q_OBJECT

public:
    explicit TInheritedHandlersForm(QWidget *parent = nullptr)
        : TInheritedHandlersBase(parent)
    {
        setupUi(this);
        Loaded();
    }

public slots:
    void FormClick(TObject *) { calls << QStringLiteral("FormClick"); }
    void FormKeyPress(TObject *, QChar &) {}
    void Button1Click(TObject *) {}
};

class TMissingHandlerForm : public TForm, public Ui::TMissingHandlerForm
{
    Q_OBJECT

public:
    explicit TMissingHandlerForm(QWidget *parent = nullptr)
        : TForm(parent)
    {
        setupUi(this);
        Loaded();
    }

public slots:
    void FormClick(TObject *) {}
    void FormKeyPress(TObject *, QChar &) {}
    void FormClose(TObject *, TCloseAction &) {}
    void Button1Click(TObject *) {}
};

class TWrongSignatureForm : public TForm, public Ui::TWrongSignatureForm
{
    Q_OBJECT

public:
    explicit TWrongSignatureForm(QWidget *parent = nullptr)
        : TForm(parent)
    {
        setupUi(this);
        Loaded();
    }

public slots:
    void FormClick(TObject *) {}
    void FormKeyPress(TObject *, QChar &) {}
    void FormClose(TObject *) {}
    void Button1Click(TObject *) {}
};

class TUnknownEventForm : public TForm, public Ui::TUnknownEventForm
{
    Q_OBJECT

public:
    explicit TUnknownEventForm(QWidget *parent = nullptr)
        : TForm(parent)
    {
        setupUi(this);
        Loaded();
    }

public slots:
    void FormClick(TObject *) {}
    void FormKeyPress(TObject *, QChar &) {}
    void FormClose(TObject *, TCloseAction &) {}
    void Button1Click(TObject *) {}
};
