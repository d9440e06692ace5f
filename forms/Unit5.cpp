#include "forms/Unit5.h"

#include "toolkit/application.h"

bool Unit5::ExitOnClose = true;
TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm4::FormClose(TObject *, TCloseAction &)
{
    if (Unit5::ExitOnClose)
        Application->Terminate();
}
