#include "startup/startup.h"
#include "mainwindow/firstpicture.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char **argv)
{
    return brovixMain(argc, argv, [] { return new MainWindow(); }, FirstPicture::startReading);
}
