#include "forms/Unit6.h"

#include "toolkit/application.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm5::FormClose(TObject *, TCloseAction &)
{
    Application->Terminate();
}
