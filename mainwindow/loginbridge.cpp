/*
 * Gives every login callback a harmless default, so calling one before an answer is installed
 * never meets an empty std::function, which would throw.
 */
#include "mainwindow/loginbridge.h"

std::function<bool()> LoginBridge::isLoggedIn;
std::function<QString()> LoginBridge::username;
std::function<bool()> LoginBridge::preferKovastin;
std::function<bool()> LoginBridge::kovastinAtVersionCheck;
std::function<void()> LoginBridge::logout;

namespace {
struct Defaults
{
    // The five functions are defined above in the same file, so they are already constructed when
    // this runs at start-up.
    Defaults() { LoginBridge::reset(); }
} s_defaults;
}

void LoginBridge::reset()
{
    isLoggedIn = [] { return false; };
    username = [] { return QString(); };
    preferKovastin = [] { return false; };
    kovastinAtVersionCheck = [] { return false; };
    logout = [] {};
}
