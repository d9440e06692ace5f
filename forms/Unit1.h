#pragma once

#include "toolkit/forms.h"
#include "ui_Unit1.h"

class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

public slots:
    void Action1Execute(TObject *Sender);
    void Action2Execute(TObject *Sender);
    void FormClick(TObject *Sender);
    void FormKeyPress(TObject *Sender, QChar &Key);
};

extern TForm1 *Form1;
