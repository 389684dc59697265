/*
 * A dialog for the first administrator's login, full name and password. Its OK button runs
 * tryAccept instead of accept, so the dialog closes with Accepted only after the checks pass. The
 * caller then reads the trimmed login and name and the untrimmed password through the accessors.
 */
#include "session/screens/IlkYoneticiFormu.h"

#include "ui/AppMessages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

IlkYoneticiFormu::IlkYoneticiFormu(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"IlkYoneticiFormu"_s);
    setWindowTitle(u"İlk Yönetici"_s);
    auto *info = new QLabel(u"Veritabanında henüz kullanıcı yok. Programı yönetecek ilk kullanıcının adını ve "
                            u"şifresini belirleyin."_s);
    info->setWordWrap(true);
    m_login = new QLineEdit;
    m_name = new QLineEdit;
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat = new QLineEdit;
    m_repeat->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(u"Kullanıcı Adı * :"_s, m_login);
    form->addRow(u"Adı Soyadı :"_s, m_name);
    form->addRow(u"Şifre * :"_s, m_password);
    form->addRow(u"Şifre (tekrar) * :"_s, m_repeat);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(u"&Kaydet"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"&Vazgeç"_s);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(info);
    lay->addLayout(form);
    lay->addWidget(buttons);
    setMinimumWidth(400);
    // Accepted goes to tryAccept, not accept, so a bad entry keeps the dialog open. Cancel rejects
    // at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &IlkYoneticiFormu::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString IlkYoneticiFormu::loginName() const
{
    return m_login->text().trimmed();
}

QString IlkYoneticiFormu::fullName() const
{
    return m_name->text().trimmed();
}

// The password is not trimmed, so spaces typed at either end are part of it.
QString IlkYoneticiFormu::password() const
{
    return m_password->text();
}

void IlkYoneticiFormu::tryAccept()
{
    // The checks run in order and stop at the first failure, each with its own warning. The name
    // check uses the trimmed login, so a login of only spaces is refused.
    if (loginName().isEmpty()) {
        AppMessages::warning(u"Kullanıcı adı boş olamaz."_s, QString(), this);
        return;
    }
    // The length is counted in UTF-16 units, so "12345" fails and "123456" passes.
    if (m_password->text().size() < 6) {
        AppMessages::warning(u"Şifre en az 6 karakter olmalıdır."_s, QString(), this);
        return;
    }
    if (m_password->text() != m_repeat->text()) {
        AppMessages::warning(u"Şifreler birbirini tutmuyor."_s, QString(), this);
        return;
    }
    accept();
}
