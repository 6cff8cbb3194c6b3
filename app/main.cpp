// The program block: set up the application, create both windows, run.
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    plat::Application Application(argc, argv);
    Application.Initialize();
    Application.SetTitle(QStringLiteral("Корвена"));
    Application.CreateForm(Form1);
    Application.CreateForm(Form2);
    return Application.Run();
}
