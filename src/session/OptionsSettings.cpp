/*
 * Parses the stored GPRS modem port text into a number and reports a screen message when it is not
 * one.
 */
#include "session/OptionsSettings.h"

using namespace Qt::StringLiterals;

std::optional<int> OptionsSettings::gprsModemPortNo(QString *error) const
{
    bool ok = false;
    // Surrounding spaces are ignored: " 3 " gives 3, while "", "abc" and "-1" all give nullopt.
    const int port = gprsModemPortu.trimmed().toInt(&ok);
    if (!ok || port < 0) {
        if (error)
            *error = u"Com port numarası sayı olmalıdır: %1"_s.arg(gprsModemPortu);
        return std::nullopt;
    }
    if (error)
        error->clear();
    return port;
}
