#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;

// What every connection of the program to a database server runs with, beyond what
// the Qt driver lets us set. The driver opens the client library's handle and
// connects in one call, so the settings below are made by a small connection
// handler of our own that the client library runs just before it connects; a
// connection is guarded when its host name carries the handler's prefix.
//
// A guarded connection
// - logs in only with methods that never hand the password to the server in a form
//   it can read: no clear text ("mysql_clear_password", "dialog"), no password
//   encrypted with a key the server sends ("sha256_password", "caching_sha2_password");
// - never sends local files, whatever a server asks;
// - with a CA file set (SSL_CA), talks TLS only, and only to a server whose
//   certificate that CA signed for the host name used.
namespace ClientGuard {

// The login methods a guarded connection accepts, as the client library lists them.
QString allowedLoginMethods();

// Makes the handler known to the client library; cheap after the first call. False
// with *error when that failed: then a guarded connection cannot be opened at all.
bool install(QString *error = nullptr);

// Host, port, options and CA file for an unopened connection. The host must be a
// plain name or address: text that the client library would read as anything else
// is refused with *error. Keeps the options already set and adds the CA file.
bool configure(QSqlDatabase &db, const QString &host, int port, const QString &caFile, QString *error);

// The error of a failed open in words a user can act on; the library's text follows.
QString describe(const QSqlError &error);

// The host name as the connection was given it, without the handler's prefix.
QString plainHost(const QString &hostName);

// Whether the open connection runs with the guard's settings (tests, checks).
bool isGuarded(const QSqlDatabase &db);

} // namespace ClientGuard
