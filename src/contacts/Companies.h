#pragma once

#include <QString>
#include <QUrl>

class TDataModule1;

// Companies (`firmalar`): the course's business contacts.
namespace Companies {

// Telephone and fax fields take digits only.
bool isPhoneText(const QString &text);
// The address the "Web Sayfası" field opens: only http and https ("www." gets
// "http://"); an empty URL for anything else.
QUrl webAddress(const QString &text);
// Deletes the current company; false with *error when nothing was deleted.
bool removeCurrent(TDataModule1 &dm, QString *error = nullptr);

} // namespace Companies
