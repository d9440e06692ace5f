#include "forms/Unit4.h"

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}
