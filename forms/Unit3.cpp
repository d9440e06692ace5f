#include "forms/Unit3.h"

#include "toolkit/application.h"

bool Unit3::ExitOnClose = true;
TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm3::FormClose(TObject *, TCloseAction &)
{
    if (Unit3::ExitOnClose)
        Application->Terminate();
}
