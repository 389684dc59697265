#include "data/ClientGuard.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <cstring>
#include <mysql.h>
#include <mysql/client_plugin.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char HandlerName[] = "vn7guard";
constexpr char Prefix[] = "vn7guard://";
// Native scramble, ed25519 signature and Kerberos: none lets the server read the password.
constexpr char MarkKey[] = "vn7guard";
constexpr char AllowedMethods[] = "mysql_native_password,client_ed25519,auth_gssapi_client";

extern MARIADB_CONNECTION_PLUGIN g_handler;

void fail(MYSQL *mysql, const char *text)
{
    // The driver shows the library's error text; nothing else reports it from here.
    mysql->net.last_errno = 2000; // CR_UNKNOWN_ERROR
    std::strncpy(mysql->net.last_error, text, sizeof mysql->net.last_error - 1);
    mysql->net.last_error[sizeof mysql->net.last_error - 1] = '\0';
    std::strncpy(mysql->net.sqlstate, "HY000", sizeof mysql->net.sqlstate);
}

MYSQL *guardedConnect(MYSQL *mysql, const char *host, const char *user, const char *passwd, const char *db,
                      unsigned int port, const char *unixSocket, unsigned long clientFlag)
{
    unsigned int localFiles = 0;
    if (mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, AllowedMethods) ||
        mysql_optionsv(mysql, MYSQL_OPT_LOCAL_INFILE, &localFiles)) {
        fail(mysql, "Veritabanı bağlantısının güvenlik ayarları yapılamadı.");
        return nullptr;
    }
    // A CA file alone checks the chain only and lets a server without TLS talk in
    // clear; this flag adds the host name and refuses such a server.
    if (mysql->options.ssl_ca || mysql->options.ssl_capath) {
        my_bool verify = 1;
        if (mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify)) {
            fail(mysql, "Sunucu sertifikası denetimi açılamadı.");
            return nullptr;
        }
    }
    if (mysql_optionsv(mysql, MARIADB_OPT_USERDATA, MarkKey, static_cast<void *>(&g_handler))) {
        fail(mysql, "Veritabanı bağlantısının güvenlik ayarları yapılamadı.");
        return nullptr;
    }
    return mysql->methods->db_connect(mysql, host, user, passwd, db, port, unixSocket, clientFlag);
}

// The library asks the handler before every command; 0 lets the command go its usual way.
int passCommand(MYSQL *, enum_server_command, const char *, size_t, my_bool, void *)
{
    return 0;
}

void closeNothing(MYSQL *) {}

// The library keeps a pointer to this for the life of the process.
MARIADB_CONNECTION_PLUGIN g_handler = {
    .type = MARIADB_CLIENT_CONNECTION_PLUGIN,
    .interface_version = MARIADB_CLIENT_CONNECTION_PLUGIN_INTERFACE_VERSION,
    .name = HandlerName,
    .author = "VelunatNefta7",
    .desc = "Connections that never hand over the password, local files or an unchecked TLS session",
    .version = {1, 0, 0},
    .license = "GPL",
    .mysql_api = nullptr,
    .init = nullptr,
    .deinit = nullptr,
    .options = nullptr,
    .connect = guardedConnect,
    .close = closeNothing,
    .set_optionsv = nullptr,
    .set_connection = passCommand,
    .reconnect = nullptr,
    .reset = nullptr,
};

QString registerHandler()
{
    if (mysql_library_init(0, nullptr, nullptr))
        return u"Veritabanı istemci kitaplığı başlatılamadı."_s;
    MYSQL *probe = mysql_init(nullptr);
    if (!probe)
        return u"Veritabanı istemci kitaplığı başlatılamadı."_s;
    QString error;
    if (!mysql_client_register_plugin(probe, reinterpret_cast<st_mysql_client_plugin *>(&g_handler)) &&
        mysql_client_find_plugin(probe, HandlerName, MARIADB_CLIENT_CONNECTION_PLUGIN) !=
            reinterpret_cast<st_mysql_client_plugin *>(&g_handler))
        error = u"Veritabanı bağlantı koruması kurulamadı: %1"_s.arg(QString::fromUtf8(mysql_error(probe)));
    mysql_close(probe);
    return error;
}

MYSQL *handleOf(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The driver registers the type under the structure's own name.
    if (!v.isValid() || (qstrcmp(v.typeName(), "st_mysql*") != 0 && qstrcmp(v.typeName(), "MYSQL*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(v.constData());
}

// Text the client library would take for something other than a host: a handler
// prefix, a connection string or an option list.
bool isPlainHost(const QString &host)
{
    if (host.isEmpty() || host.contains(u"://"_s))
        return false;
    for (const QChar c : host)
        if (c == u';' || c == u'=' || c == u'/' || c == u'\\' || c.isSpace() || c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

namespace ClientGuard {

QString allowedLoginMethods()
{
    return QString::fromLatin1(AllowedMethods);
}

bool install(QString *error)
{
    // Once per process; the library is shared by every thread.
    static const QString failure = registerHandler();
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

bool configure(QSqlDatabase &db, const QString &host, int port, const QString &caFile, QString *error)
{
    auto refuse = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!install(error))
        return false;
    if (!isPlainHost(host))
        return refuse(u"Geçersiz sunucu adresi: %1"_s.arg(host));
    QString options = db.connectOptions();
    if (!caFile.isEmpty()) {
        // The driver splits its options at ';' and squeezes white space.
        if (caFile.contains(u';') || caFile != caFile.simplified())
            return refuse(u"Sertifika dosyasının yolu kullanılamıyor (noktalı virgül ya da fazla boşluk "
                          u"içeriyor): %1"_s.arg(caFile));
        if (!options.isEmpty())
            options += u';';
        options += u"SSL_CA="_s + caFile;
    }
    db.setHostName(QString::fromLatin1(Prefix) + host);
    db.setPort(port);
    db.setConnectOptions(options);
    return true;
}

QString describe(const QSqlError &error)
{
    QString reason;
    if (error.nativeErrorCode() == u"5010"_s) // CR_PLUGIN_NOT_ALLOWED
        reason = u"Sunucu, şifrenin okunabilir biçimde gönderileceği bir giriş yöntemi istedi; "
                 u"şifre gönderilmedi."_s;
    else if (error.nativeErrorCode() == u"2026"_s) // CR_SSL_CONNECTION_ERROR
        reason = u"Sunucuyla güvenli (TLS) bağlantı kurulamadı ya da sunucunun sertifikası "
                 u"doğrulanamadı; şifre gönderilmedi."_s;
    return reason.isEmpty() ? error.text() : reason + u'\n' + error.text();
}

QString plainHost(const QString &hostName)
{
    const QString prefix = QString::fromLatin1(Prefix);
    return hostName.startsWith(prefix) ? hostName.mid(prefix.size()) : hostName;
}

bool isGuarded(const QSqlDatabase &db)
{
    MYSQL *mysql = handleOf(db);
    if (!mysql)
        return false;
    // The library does not read its method list back; the handler leaves a mark once
    // every setting is made.
    void *mark = nullptr;
    unsigned int localFiles = 1;
    if (mysql_get_optionv(mysql, MARIADB_OPT_USERDATA, const_cast<char *>(MarkKey), &mark) ||
        mysql_get_optionv(mysql, MYSQL_OPT_LOCAL_INFILE, &localFiles))
        return false;
    return mark == &g_handler && localFiles == 0;
}

} // namespace ClientGuard
