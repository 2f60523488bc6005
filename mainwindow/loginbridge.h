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
    static std::function<void()> logout;

    // Back to "nobody logged in".
    static void reset();
};
