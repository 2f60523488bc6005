"""A desktop keyring that takes its time: a Secret Service on the session bus
that holds one login token and answers a search for it only after a delay,
as a keyring does while it asks the user for its password.

usage: late_secret_service.py DELAY_SECONDS TOKEN
Prints "ready" once it owns the bus name and "answered" when the delayed
reply goes out.
"""
import sys

import dbus
import dbus.exceptions
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE = "org.freedesktop.Secret.Service"
PROPERTIES = "org.freedesktop.DBus.Properties"
ROOT = "/org/freedesktop/secrets"
COLLECTION = ROOT + "/collection/login"
ITEM = COLLECTION + "/1"
SESSION = ROOT + "/session/1"


def say(line):
    print(line, flush=True)


class Service(dbus.service.Object):
    def __init__(self, bus, delay, token):
        super().__init__(bus, ROOT)
        self.delay = delay
        self.token = token

    @dbus.service.method(SERVICE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, _input):
        if algorithm != "plain":
            raise dbus.exceptions.DBusException(
                "plain only", name="org.freedesktop.DBus.Error.NotSupported")
        return dbus.String("", variant_level=1), dbus.ObjectPath(SESSION)

    @dbus.service.method(SERVICE, in_signature="a{ss}", out_signature="aoao",
                         async_callbacks=("reply", "error"))
    def SearchItems(self, _attributes, reply, error):
        def answer():
            reply(dbus.Array([dbus.ObjectPath(ITEM)], signature="o"), dbus.Array([], signature="o"))
            say("answered")
            return False
        GLib.timeout_add(int(self.delay * 1000), answer)

    @dbus.service.method(SERVICE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        secret = dbus.Struct((session, dbus.ByteArray(b""), dbus.ByteArray(self.token.encode()),
                              dbus.String("text/plain")), signature="oayays")
        return dbus.Dictionary({i: secret for i in items}, signature="o(oayays)")

    @dbus.service.method(SERVICE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        return dbus.Array(objects, signature="o"), dbus.ObjectPath("/")

    @dbus.service.method(SERVICE, in_signature="s", out_signature="o")
    def ReadAlias(self, _name):
        return dbus.ObjectPath(COLLECTION)

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, _interface, name):
        return self.GetAll(SERVICE)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, _interface):
        return dbus.Dictionary({"Collections": dbus.Array([dbus.ObjectPath(COLLECTION)], signature="o")},
                               signature="sv")


def main():
    delay = float(sys.argv[1])
    token = sys.argv[2]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Service(bus, delay, token)
    name = dbus.service.BusName("org.freedesktop.secrets", bus)
    say("ready")
    GLib.MainLoop().run()
    del service, name


if __name__ == "__main__":
    main()
