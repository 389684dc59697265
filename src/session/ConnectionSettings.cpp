/*
 * Splits DB_SERVER into host and port without any name lookup. A bracketed IPv6 host may carry a
 * port, a single colon splits host from port, and anything else is a bare host on the default
 * port.
 */
#include "session/ConnectionSettings.h"

using namespace Qt::StringLiterals;

std::optional<ConnectionSettings::Address> ConnectionSettings::splitServer(const QString &dbServer,
                                                                           QString *error)
{
    auto fail = [&] {
        if (error)
            *error = u"Geçersiz sunucu adresi: %1"_s.arg(dbServer);
        return std::nullopt;
    };
    const QString text = dbServer.trimmed();
    Address address;
    QString portText;
    // E.g. "[::1]:3307" gives host "::1" with port 3307, and "[::1]" keeps 3306; "[::1]x" and
    // "[::1]:" fail.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return fail();
        address.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return fail();
            portText = rest.mid(1);
            if (portText.isEmpty())
                return fail();
        }
    } else if (text.count(u':') == 1) {
        // Exactly one colon means host:port; "::1" has two and falls to the bare-host branch.
        const qsizetype colon = text.indexOf(u':');
        address.host = text.left(colon);
        portText = text.mid(colon + 1);
        if (portText.isEmpty())
            return fail();
    } else {
        // No port, or a bare IPv6 address.
        address.host = text;
    }
    if (address.host.isEmpty())
        return fail();
    if (!portText.isEmpty()) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        // toInt accepts a sign, so "+80" is refused explicitly; 0 and values above 65535 fail too.
        if (!ok || port < 1 || port > 65535 || portText.startsWith(u'+') || portText.startsWith(u'-'))
            return fail();
        address.port = port;
    }
    if (error)
        error->clear();
    return address;
}
