#pragma once

#include <QDialog>

class QLineEdit;

// Asked once, while the user table is empty: the first administrator's login.
class IlkYoneticiFormu : public QDialog
{
    Q_OBJECT
public:
    explicit IlkYoneticiFormu(QWidget *parent = nullptr);
    QString loginName() const;
    QString fullName() const;
    QString password() const;

    QLineEdit *m_login;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_repeat;

private:
    void tryAccept();
};
