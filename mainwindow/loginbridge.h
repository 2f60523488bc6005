#pragma once

#include <functional>

#include <QString>

// What the window chrome asks of the service session's login coordinator.
// The coordinator installs its answers when it is created; until then
// nobody is logged in.
struct LoginBridge
{
    static std::function<bool()> isLoggedIn;
    static std::function<QString()> username;
    static std::function<bool()> preferKovastin;
    // The edition that passed the version check is the China one.
    static std::function<bool()> kovastinAtVersionCheck;
    static std::function<void()> logout;

    // Back to "nobody logged in".
    static void reset();
};
