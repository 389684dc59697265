/*
 * Answers whether the computer is online. A test override takes priority; otherwise the answer
 * comes from the platform's network-information backend, and then from a scan of the network
 * interfaces. The override lives in one function-local static shared by `setOverride` and
 * `available`.
 */
#include "session/InternetCheck.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace InternetCheck {

namespace {
std::function<bool()> &internetCheckOverride()
{
    static std::function<bool()> answer;
    return answer;
}
} // namespace

void setOverride(std::function<bool()> answer)
{
    internetCheckOverride() = std::move(answer);
}

bool available()
{
    // An empty `std::function` converts to false, so clearing the override returns control to the
    // system checks.
    if (internetCheckOverride())
        return internetCheckOverride()();
    if (QNetworkInformation::loadDefaultBackend()) {
        if (QNetworkInformation *info = QNetworkInformation::instance()) {
            const auto r = info->reachability();
            // `Unknown` falls through to the interface scan instead of counting as offline.
            if (r != QNetworkInformation::Reachability::Unknown)
                return r == QNetworkInformation::Reachability::Online;
        }
    }
    // Without a system service to ask: any running interface other than loopback.
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        // An interface must be both up and running; loopback is excluded because it exists on
        // every machine without a network.
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) &&
            !f.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

} // namespace InternetCheck
