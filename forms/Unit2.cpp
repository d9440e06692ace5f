#include "forms/Unit2.h"

#include "toolkit/application.h"

bool Unit2::ExitOnClose = true;
TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm2::FormClose(TObject *, TCloseAction &)
{
    if (Unit2::ExitOnClose)
        Application->Terminate();
}
