/*
 * Passes brovixMain a factory, so the MainWindow is built only when that is called.
 */
#include "startup/startup.h"
#include "mainwindow/firstpicture.h"
#include "mainwindow/mainwindow.h"
#include "platform/freedmemory.h"

int main(int argc, char **argv)
{
    giveFreedBigBuffersBack();
    return brovixMain(argc, argv, [] { return new MainWindow(); }, FirstPicture::startReading);
}
